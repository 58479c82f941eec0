#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace Platform {

// HRESULT-style numbers carried by failures of the platform layers.
namespace hr {
constexpr uint32_t E_FAIL_ = 0x80004005;             // generic failure: a refused change
constexpr uint32_t DB_E_NOTABLE = 0x80040E37;        // table or query does not exist
constexpr uint32_t DB_E_ERRORSINCOMMAND = 0x80040E14; // statement cannot be run as written
constexpr uint32_t DB_E_PARAMCOUNT = 0x80040E10;     // wrong number of parameter values
constexpr uint32_t XACT_E_XTIONEXISTS = 0x8004D013;  // a transaction is already open
constexpr uint32_t XACT_E_NOTRANSACTION = 0x8004D00E; // no transaction is open
constexpr uint32_t ADO_BOF_EOF = 0x800A0BCD;         // no current record
constexpr uint32_t ADO_NOT_FOUND = 0x800A0CC1;       // item not found in the collection
constexpr uint32_t ADO_OBJECT_CLOSED = 0x800A0E78;   // operation not allowed on a closed object
constexpr uint32_t ADO_OBJECT_OPEN = 0x800A0E79;     // operation not allowed on an open object
constexpr uint32_t ADO_NOT_UPDATABLE = 0x800A0CB3;   // the record set cannot change rows
constexpr uint32_t ADO_ARGUMENT = 0x800A0BB9;        // argument out of range or of the wrong kind
constexpr uint32_t ADO_CONNECTION_CLOSED = 0x800A0E7D; // the connection is not open
constexpr uint32_t OBJECT_ERROR_BASE = 0x80040000;    // base of an object's own error numbers
}  // namespace hr

// A failure of a platform operation: number, source and description, as a
// handler shows or tests them.
class ComError : public std::runtime_error {
public:
    ComError(uint32_t number, const QString &description, const QString &source = QString())
        : std::runtime_error(description.toStdString()), number_(number), description_(description),
          source_(source) {}

    uint32_t number() const { return number_; }
    const QString &description() const { return description_; }
    const QString &source() const { return source_; }

private:
    uint32_t number_;
    QString description_;
    QString source_;
};

// Description of any exception that reaches a handler.
QString errorDescription(const std::exception &e);

}  // namespace Platform
