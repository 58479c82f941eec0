#pragma once

// The counterparty import file: Windows-1252 text, lines ended by CR LF, a
// header line that is never checked, then one counterparty per line in six
// fields separated by ";" (no quoting): taxpayer number, name, address,
// invoice code, telephone, postal code. Further fields are ignored. No part
// of the program writes such a file.

#include <QString>
#include <QStringList>

namespace Core::lawanFile {

// The fields of a data line, in file order.
enum Field { Npwp = 0, Nama = 1, Alamat = 2, KodeFaktur = 3, Telepon = 4, KodePos = 5 };
inline constexpr int kFieldCount = 6;

// What the check of one line says.
struct LineCheck {
    QStringList messages;  // of the rules the line breaks, in rule order; empty: it may be stored
    int missingFields = 0; // of the four checked fields, those the line lacks
};

// The check of one data line: number, name, address and invoice code. A
// field the line lacks is checked as an empty one (and counted).
LineCheck ValidasiBaris(const QStringList &fields);

}  // namespace Core::lawanFile
