#pragma once

// The invoice interchange file: Windows-1252 text, every line ended by CR LF,
// a fixed header line, then one invoice per line in 19 fields separated by
// ";" (no quoting, no escaping, no separator after the last field). The
// export writes it; the invoice import reads it back line by line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Core::fakturFile {

// The fields of a data line, numbered as in the header.
enum Field {
    KodeLampiran = 0,       // attachment, 1 or 2
    KodeTransaksi = 1,      // part of attachment 1, one digit or empty
    KodeStatus = 2,         // invoice code, no leading zero
    KodeDokumen = 3,        // document kind (41 written as 4)
    NpwpLawan = 4,          // counterparty's number, 15 digits
    NamaLawan = 5,          // counterparty's name
    KodeCabang = 6,         // branch code, 3 digits or empty
    DigitTahun = 7,         // the two year digits of the serial, or empty
    NoSeri = 8,             // 8-digit serial, or the free number of kinds 2, 3, 42
    TanggalFaktur = 9,      // dd/MM/yyyy
    MasaPajak = 10,         // 1 to 12
    TahunPajak = 11,        // four digits
    Pembetulan = 12,        // the correction the line belongs to
    TanggalTagih = 13,      // dd/MM/yyyy or empty
    TanggalSetorPPN = 14,   // dd/MM/yyyy or empty
    TanggalSetorPPnBM = 15, // dd/MM/yyyy or empty
    JumlahDPP = 16,         // whole rupiah, "-" for a negative amount
    JumlahPPN = 17,
    JumlahPPnBM = 18,
};
inline constexpr int kFieldCount = 19;

// The header line without its CR LF (284 characters, 19 labels).
QString headerLine();

// One data line without its CR LF: the fields joined by ";". Fields are
// written as given; a field holding ";" or a line end cannot be carried
// (see canCarry).
QString joinLine(const QStringList &fields);

// False when a value holds ";", CR or LF, which the file cannot carry.
bool canCarry(QStringView value);

// Appends one line as the file holds it: the fields joined by ";" in
// Windows-1252 bytes, then CR LF. False, with `out` left as it was, when a
// field cannot be carried (canCarry) or holds a character that Windows-1252
// has no byte for (which the file would carry as "?").
bool appendLine(QByteArray &out, const QStringList &fields);
// Appends one field's bytes, as appendLine does (no separator); false, with
// `out` as it was, when the field cannot be carried.
bool appendField(QByteArray &out, QStringView field);

// A data line split at every ";" into its fields, numbered from 0. An empty
// line has no field at all (not one empty field), as the reader of the
// original file format splits it.
QStringList splitLine(const QString &line);

}  // namespace Core::fakturFile
