#pragma once

// The counterparty import file: Windows-1252 text, lines ended by CR LF, a
// header line that is never checked, then one counterparty per line in six
// fields separated by ";" (no quoting): taxpayer number, name, address,
// invoice code, telephone, postal code. Further fields are ignored. No part
// of the program writes such a file.

#include "CLibKOVAQEL/InterchangeFields.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Core::lawanFile {

// The fields of a data line, in file order, are the data library's table
// PartnerFields (LineField, kLineFieldCount), by which its import store names
// them as well.

// What the check of one line says.
struct LineCheck {
    QStringList messages;  // of the rules the line breaks, in rule order; empty: it may be stored
    int missingFields = 0; // of the four checked fields, those the line lacks
};

// The messages of the rules, each named once: the rules' table below and
// the tests use these.
namespace msg {
inline const QString kNpwp15 = QStringLiteral("NPWP lawan transaksi harus 15 digit");
inline const QString kNpwpInvalid = QStringLiteral("NPWP lawan transaksi tidak valid");
inline const QString kNama = QStringLiteral("Nama lawan transaksi harus terisi");
inline const QString kNama50 = QStringLiteral("Nama lawan transaksi tidak boleh lebih dari 50 karakter");
inline const QString kAlamat = QStringLiteral("Alamat lawan transaksi harus terisi");
inline const QString kAlamat255 = QStringLiteral("Alamat lawan transaksi tidak boleh lebih dari 255 karakter");
inline const QString kKode = QStringLiteral("Kode faktur lawan transaksi harus terisi");
inline const QString kKodeSalah = QStringLiteral("Kode faktur lawan transaksi tidak salah");
}  // namespace msg

// One rule: what it checks, the one field it reads, the messages it may add
// (in the order of its tests) and its test of the field's text, which gives
// the message the line breaks it with (one of `messages`), null when the
// line keeps it.
struct LineRule {
    const char *what;
    PartnerFields::LineField field;
    std::vector<const QString *> messages;
    const QString *(*broken)(const QString &text);
};
// The rules in the order they run: number, name, address, invoice code.
const std::vector<LineRule> &lineRules();

// The check of one data line by lineRules. A field the line lacks is checked
// as an empty one (and counted).
LineCheck ValidasiBaris(const QStringList &fields);

}  // namespace Core::lawanFile
