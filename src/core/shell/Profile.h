#pragma once

// The taxpayer profile: the single PROFILE row (the taxpayer's own data, the
// signer and the proxy, the numbering and KPS options and the
// centralisation), its checks and its save.
//
// The window keeps its values to itself; the save checks them and writes the
// whole row in one short transaction on the window's connection (a savepoint
// when another window holds one), creating the row when the table has none.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "core/Refusal.h"

#include <QString>

#include <array>
#include <vector>

class ClsKOVAQEL;

namespace Core::profile {

// The window's boxes by their index, and the date box after them.
enum Box : int {
    Npwp = 0, Nama = 1, Nppkp = 2, Alamat = 3, Telepon = 4, Fax = 5, KodePos = 6, Kota = 7, NamaPejabat = 8,
    Usaha = 9, JabatanKuasa = 10, JabatanPejabat = 11, NamaKuasa = 12, Klu = 13, KodeFaktur = 14,
    KodeFakturAngka = 15, Pengukuhan = 16,
};
constexpr int kBoxes = 16;
constexpr int kColumnBoxes = 14;  // boxes 0 to 13 are columns of PROFILE

// The PROFILE column of each of the boxes 0 to 13.
extern const std::array<const char *, kColumnBoxes> kColumns;
// The longest text each box takes (0: no limit).
extern const std::array<int, kBoxes> kMaxLength;

inline const QString kCaption = QStringLiteral("INFORMASI PROFILE");
inline const QString kSaved = QStringLiteral("Data Berhasil Disimpan");
inline const QString kNotSaved = QStringLiteral("Data Gagal Disimpan");
inline const QString kWrongDate = QStringLiteral("Pengisian Tanggal Pengukuhan Salah !");
inline const QString kNpwpLength = QStringLiteral("Pengisian NPWP Harus 15 Digit");
inline const QString kNpwpInvalid = QStringLiteral("NPWP Yang Anda Masukkan Tidak Valid !");

// The row as stored.
struct Stored {
    bool hasRow = false;
    std::array<QString, kColumnBoxes> columns;  // by box index; Null reads as ""
    QString kodeFaktur;                         // KODE_FAKTUR, e.g. "ABCDE-123"
    QString tglPengukuhan;
    QString optNomor;  // numbering digit, then the KPS digit
    int sentral = 0;
};

// What a read of the row came to.
struct Loaded {
    // The rows were counted: `stored.hasRow` says whether there is one (also
    // when a value of it could not be read afterwards).
    bool counted = false;
    Stored stored;
    // What the user is told when the row could not be read, in order: a
    // query that failed tells Core::toldOfRead of its failure, a value that
    // cannot be read its error in a plain box.
    Platform::Messages told;
};
Loaded load(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// The window's values as typed.
struct Draft {
    std::array<QString, kBoxes> boxes;
    QString pengukuhan;  // the date's typed characters, without the mask's literals
    int nomor = 1;       // 0 "Auto", 1 "Manual"
    int kps = 0;         // 0 "Non KPS", 1 "KPS"
    int sentral = 0;     // 0 "Desentralisasi", 1 "Sentralisasi"
};

// The checks of a save in their order; npwpTyped: the number is typed in the
// window (a first profile). The refusal names the box to focus.
Verdict validate(const Draft &draft, bool npwpTyped);

// The check of the date box as shown ("dd/MM/yyyy" with prompt characters):
// a box without any digit is accepted as empty.
Verdict validatePengukuhan(const QString &shown);

// Writes the row, all of it or nothing. A field left empty is stored as an
// empty text, never as Null (the tax-office package reads every column).
// Nothing when stored; otherwise what to tell the user, in order: a query
// that failed tells its failure first, a refused insert of the row the
// library's message for it (Core::toldOfChange), and last "Data Gagal
// Disimpan" (critical, "Konfirmasi") with the error's description when one
// broke the save off.
Platform::Messages save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Draft &draft);

}  // namespace Core::profile
