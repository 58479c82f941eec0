#pragma once

// The checks of one data line of the invoice interchange file before the
// invoice import lists it as valid or stores it (FakturFile.h gives the
// fields). The rules are one table (lineRules): every rule runs for every
// line, in the table's order, and adds its one message when the line breaks
// it; an empty list means the line may be imported.
//
// A field the line lacks, or one that cannot be read as the rule needs it,
// makes the rule's test count as met: its message is added, the tests under
// it are made, and of alternatives the first is taken. So an empty line
// gets one message of every rule but the name rule's second.
//
// Numbers follow one grammar: the whole-number fields (attachment,
// transaction kind, status, document kind, month, year, correction) are
// digits only ("3,4" is no month); the amounts are digits with an optional
// sign, "." between groups of three and "," before the decimals.

#include "Platform/Period.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Core::importChecks {

// What the check takes of the import window besides the line.
struct LineContext {
    Platform::MonthOfYear taxMonth{1, 2005};  // the chosen tax month and year
    std::optional<int> correction;  // the chosen correction; empty when its box cannot be read
    bool kps = false;               // the taxpayer is a KPS (gOptKPS not 0)
};

// The messages of the rules, each named once: the rules' table below and
// the tests use these.
namespace msg {
inline const QString kLampiran = QStringLiteral("Kode lampiran harus diisi 1 atau 2");
inline const QString kTransaksi = QStringLiteral("Kode transaksi harus diisi 1 atau 2 untuk lampiran 1");
inline const QString kStatus = QStringLiteral("Kode status harus diisi 1 - 9");
inline const QString kPengganti = QStringLiteral("Faktur pajak pengganti hanya bisa direkam melalui perekaman manual");
inline const QString kDokumen = QStringLiteral("Kode dokumen harus diisi 1 - 4");
inline const QString kNpwp = QStringLiteral("NPWP lawan transaksi yang anda inputkan tidak valid");
inline const QString kNama = QStringLiteral("Nama lawan transaksi harus terisi");
inline const QString kNama60 = QStringLiteral("Panjang nama lawan transaksi maksimal 60 karakter");
inline const QString kCabang = QStringLiteral("Kode Cabang Belum Terisi");
inline const QString kCabang3 = QStringLiteral("Kode Cabang Harus 3 Digit");
inline const QString kDigit = QStringLiteral("Digit tahun harus terisi 2 digit");
inline const QString kDigitTahun = QStringLiteral("Digit tahun tidak sesuai dengan tahun pelaporan pajak");
inline const QString kDigitPengganti = QStringLiteral("Digit tahun faktur pajak pengganti tidak sesuai ketentuan");
inline const QString kSeriKhusus = QStringLiteral("No seri faktur untuk faktur pajak khusus maksimal 30 karakter");
inline const QString kSeri42 = QStringLiteral("No seri faktur maksimal 30 karakter");
inline const QString kRetur30 = QStringLiteral("No nota retur maksimal 30 karakter");
inline const QString kReturKosong = QStringLiteral("No nota retur tidak boleh dikosongkan");
inline const QString kSeri8 =
    QStringLiteral("No seri faktur untuk faktur pajak standar, batal, retur dan pengganti harus 8 karakter");
inline const QString kTglFaktur = QStringLiteral("Tanggal faktur pajak tidak valid");
inline const QString kTglMasa = QStringLiteral("Tanggal faktur pajak tidak sesuai dengan masa pelaporan pajak");
inline const QString kMasa = QStringLiteral("Masa pajak anda salah, inputkan 1 - 12");
inline const QString kMasaBeda = QStringLiteral("Masa pajak anda tidak sesuai dengan masa pelaporan pajak");
inline const QString kTahunNumerik = QStringLiteral("Tahun pajak harus numerik dan 4 digit");
inline const QString kTahun4 = QStringLiteral("Tahun pajak anda salah, tahun pajak harus 4 digit");
inline const QString kTahunBeda = QStringLiteral("Tahun pajak anda tidak sesuai dengan tahun pelaporan pajak");
inline const QString kPembNumerik = QStringLiteral("kode pembetulan harus numerik ");
inline const QString kPemb2 = QStringLiteral("Maksimal pembetulan 2 digit");
inline const QString kPembBeda =
    QStringLiteral("kode pembetulan anda tidak sesuai dengan kode pembetulan pelaporan pajak");
inline const QString kTagih = QStringLiteral("Tanggal tagih tidak valid");
inline const QString kTagihSebelum = QStringLiteral("Tanggal tagih tidak boleh sebelum tanggal faktur dibuat");
inline const QString kDppNumerik = QStringLiteral("Jumlah DPP harus numerik ");
inline const QString kDppBatal = QStringLiteral("Jumlah DPP untuk faktur batal harus 0");
inline const QString kPpnNumerik = QStringLiteral("Jumlah PPN harus numerik ");
inline const QString kPpnBatal = QStringLiteral("Jumlah PPN untuk faktur batal harus 0");
inline const QString kSetorPpn = QStringLiteral("Tanggal setor ppn tidak valid");
inline const QString kSetorPpnSebelum = QStringLiteral("Tanggal setor ppn tidak boleh sebelum tanggal faktur dibuat");
inline const QString kPpnbmNumerik = QStringLiteral("Jumlah PPn BM harus numerik ");
inline const QString kPpnbmBatal = QStringLiteral("Jumlah PPn BM untuk faktur batal harus 0");
inline const QString kSetorPpnbm = QStringLiteral("Tanggal setor PPn BM tidak valid");
inline const QString kSetorPpnbmSebelum =
    QStringLiteral("Tanggal setor PPn BM tidak boleh sebelum tanggal faktur dibuat");
}  // namespace msg

// A data line as the rules read it (ImportChecks.cpp).
class Line;

// One rule: what it checks, the messages it may add (in the order of its
// tests) and its test, which gives the one message the line breaks it with
// (one of `messages`), null when the line keeps it.
struct LineRule {
    const char *what;
    std::vector<const QString *> messages;
    const QString *(*broken)(const Line &line, const LineContext &context);
};
// The rules in the order they run.
const std::vector<LineRule> &lineRules();

// The messages of the rules the line breaks, in rule order (lineRules).
// Reads fields 0 to 18 and nothing beyond; reads nothing from the database.
QStringList ValidasiBaris(const QStringList &fields, const LineContext &context);

// The messages as the window lists them: joined by ";".
QString joined(const QStringList &messages);

// A whole number written as digits only (no sign, no blanks, no
// separators); empty otherwise, also when it does not fit a double.
std::optional<double> wholeNumber(const QString &text);
// An amount: an optional sign, digits (groups of three separated by "."
// after the first group of one to three), and "," with decimals; empty
// otherwise.
std::optional<double> amount(const QString &text);

}  // namespace Core::importChecks
