#pragma once

// Private to the data access layer (DataValues.cpp, Connection.cpp,
// Recordset.cpp, CommitBatch.cpp, Transaction.cpp): what its source files
// share. Not to be included from outside src/Platform; the layer's public
// names are in DataAccess.h.

#include "Platform/DataAccess.h"
#include "Platform/SqlRewrite.h"

#include <sqlcipher/sqlite3.h>

#include <string>

namespace Platform::detail {

// Source of the layer's failures.
inline const QString kSource = QStringLiteral("DataAccess");

[[noreturn]] inline void fail(uint32_t number, const QString &text) { throw ComError(number, text, kSource); }

// The failure of an operation on a connection that is closed or missing.
[[noreturn]] inline void failClosedConnection()
{
    fail(hr::ADO_CONNECTION_CLOSED,
         QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this "
                        "context."));
}

using sql::quoteIdent;

// ---------------------------------------------------------------- values (DataValues.cpp)

// The kind of data of a declared column type, and its size in brackets (0 when none).
DataType typeFromDeclared(const QString &decl, int *size);

// A column of the current result row whose storage class is `storage`.
Value storedValue(sqlite3_stmt *st, int i, int storage, DataType type);

Value readColumn(sqlite3_stmt *st, int i, DataType type);

// A stored text as the value of a column of `type`: in a DATE column an ISO
// date ("yyyy-MM-dd") is a QDate and a date-time ("yyyy-MM-dd HH:mm:ss") a
// QDateTime (a QDate at midnight); any other text a QString of its UTF-8.
Value textValue(const char *p, int n, DataType type);

// Storage kind of a value, for columns without a declared type.
DataType typeOfValue(const Value &v);

// Strict equality of two field values (type-aware, so 0 and "" differ).
bool sameValue(const Value &a, const Value &b);

// A value as text in the fixed regional formats; `nullText` for Null.
QString valueText(const Value &v, const QString &nullText);

// ---------------------------------------------------------------- statements

// What the text of a statement gives every record set opened on it: its
// columns as declared (an expression's kind is taken from its first value
// later, per result), its base tables and the statement that is run (the
// text with the rowids of the base tables added, or the text itself).
struct StatementShape {
    std::vector<Recordset::Column> columns;
    std::vector<Recordset::BaseTable> tables;
    QString query;
};

// A prepared statement of the connection's cache, released on scope exit.
class Statement {
public:
    Statement(Connection &con, const QString &sql) : con_(con), st_(con.prepare(sql)) {}
    ~Statement() { con_.release(st_); }
    sqlite3_stmt *get() const { return st_; }
    void bind(const Params &params)
    {
        const int markers = sqlite3_bind_parameter_count(st_);
        if (markers != params.size())
            throw ComError(hr::DB_E_PARAMCOUNT,
                           QStringLiteral("The statement has %1 parameter markers but %2 values were given.")
                               .arg(markers)
                               .arg(params.size()),
                           kSource);
        for (int i = 0; i < params.size(); ++i)
            bindValue(st_, i + 1, params[i]);
    }
    // Steps once: true for a row, false when done.
    bool step()
    {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        con_.raise(sqlite3_reset(st_));
    }

private:
    Connection &con_;
    sqlite3_stmt *st_;
};

}  // namespace Platform::detail
