#pragma once

// The counterparties (table PARTNER_INFO): the statements of the three
// counterparty windows (the reference window, the pick dialog and the quick
// entry), the rows of their paged lists, the checks of their entries and the
// text the pick dialog hands back.
//
// Every value reaches SQL as a bound parameter, the search text too (its
// "%", "_" and "\" escaped, so that it finds exactly what it says). List rows
// are read field by field: a name holding ";" stays whole in its own column.
//
// Statements run through Core::Statements and show nothing: a failure comes
// back for the window to show. The changes (insert, update, delete) say how
// many rows they changed, and why they failed; they open no transaction of
// their own, so they take part in whatever transaction the connection holds.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "core/Paging.h"
#include "core/Refusal.h"

#include <QString>

#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::counterparty {

// ------------------------------------------------------------------ texts

inline const QString kKonfirmasi = QStringLiteral("KONFIRMASI");
inline const QString kInformasi = QStringLiteral("INFORMASI");

// The reference window's number checks (title "KONFIRMASI").
inline const QString kNpwpLength = QStringLiteral("Pengisian NPWP Harus 15 Digit");
inline const QString kNpwpZeroBase = QStringLiteral("Pengisian NPWP Tidak Boleh 000000000");
inline const QString kNpwpZero = QStringLiteral("Pengisian NPWP Tidak Boleh 000000000000000");
inline const QString kNpwpInvalid = QStringLiteral("NPWP Yang Anda Masukkan Tidak Valid !");
// The reference window's other save checks (title "INFORMASI").
inline const QString kNameMissing = QStringLiteral("Nama Lawan Transaksi Belum Terisi");
inline const QString kLettersShort = QStringLiteral("Kode Faktur harus 5 Digit");
inline const QString kOfficeMissing = QStringLiteral("Kode KPP Belum Terisi");
inline const QString kOfficeShort = QStringLiteral("Kode KPP Maksimum 3 Digit");
inline const QString kDuplicate = QStringLiteral("Data sudah pernah direkam sebelumnya");
// The reference window's commands (title "KONFIRMASI").
inline const QString kAskDelete = QStringLiteral("Apakah Data Akan Dihapus ?");
inline const QString kDeleted = QStringLiteral("Data Telah Berhasil Dihapus");
inline const QString kUpdated = QStringLiteral("Data Telah Berhasil Diupdate");
inline const QString kSavedAskNext = QStringLiteral("Data Telah Berhasil Disimpan, Akan Rekam Baru ?");
// A change that stored nothing without an error: the row to update or delete
// is no longer there under its number (changed or deleted meanwhile), or the
// database let the insert go without a row.
inline const QString kNotSaved = QStringLiteral("Data Gagal Disimpan");
inline const QString kUpdateLost =
    QStringLiteral("Data Gagal Diupdate, Data Lawan Transaksi Tersebut Telah Diubah Atau Dihapus");
// A deletion of several rows of which some were not deleted.
QString deletedCount(int deleted, int notDeleted);

// The quick entry.
inline const QString kQuickCaption = QStringLiteral("INPUT LAWAN TRANSAKSI");
inline const QString kQuickNameMissing = QStringLiteral("Nama Pemotong/Pemungut Belum Diisi, Silahkan Cek Kembali");
inline const QString kQuickLettersLength = QStringLiteral("Kode faktur lawan transaksi harus 5 digit");
inline const QString kQuickDuplicate = QStringLiteral("Data Tersebut Sudah Ada, Silahkan Masukkan Data Lain");
inline const QString kQuickSaved = QStringLiteral("Data Berhasil Disimpan");

// ------------------------------------------------------------------ lists

// The list's sort columns (its column numbers).
enum SortColumn : int { ByNumber = 2, ByName = 3 };

constexpr long kListPageSize = 14;  // the reference window
constexpr long kPickPageSize = 10;  // the pick dialog

// The record sets the lists page through; a query that fails gives its
// failure, of which the window that goes on to read the rows tells
// Core::toldOfRead.
//
// All counterparties ordered by number (ByNumber) or by name (ByName),
// ascending or descending.
Platform::Result<Platform::RecordsetPtr> queryAll(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, int sortColumn,
                                                  bool descending);
// All counterparties in the database's own order.
Platform::Result<Platform::RecordsetPtr> queryUnordered(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// The counterparties whose name contains `text` (letter case aside, as the
// database's LIKE compares), in the database's own order or by name
// ascending. An empty text gives every counterparty.
enum class SearchOrder { Unordered, ByName };
Platform::Result<Platform::RecordsetPtr> searchByName(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                      const QString &text, SearchOrder order);
// The LIKE pattern "%text%" with "\" as the escape character: "%", "_" and
// "\" of the text stand for themselves.
QString containsPattern(const QString &text);

// The rows of a page of the reference window's list: "No. Urut" (position
// from 1 across all pages), "NPWP" (formatted), "Nama Wajib Pajak", "Kode
// Faktur" (as stored); the key is the number as stored.
std::vector<ListRow> listPage(Platform::Recordset &rs, long page);
// The rows of a page of the pick dialog: "No. Urut", "N.P.W.P" (formatted),
// "Nama Lawan Transaksi"; the key is the number as stored.
std::vector<ListRow> pickPage(Platform::Recordset &rs, long page);

// What the reference window lists, read a page at a time: every
// counterparty in the order queryAll gives, or (nameContains set) those whose
// name contains the text in the database's own order, as searchByName gives
// them unordered.
struct ListQuery {
    int sortColumn = ByNumber;
    bool descending = false;
    std::optional<QString> nameContains;
};
// How many rows the list holds; the failure of the count for the window to
// show.
Platform::Result<long> listCount(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const ListQuery &q);
// The rows of page `page` (from 1) of the list as listPage makes them, the
// page's rows alone read in the list's order; none beyond the last row. The
// failure of the statement, or of reading a row, for the window to show.
Platform::Result<std::vector<ListRow>> readListPage(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                    const ListQuery &q, long page);

// What the pick dialog hands back: the number, ";" and the name. The number
// holds no ";", so the text splits unambiguously at its first ";" (the name
// may hold further ones).
QString handBack(const QString &number, const QString &name);
struct Choice {
    QString number;
    QString name;
};
// The hand-back split at its first ";"; a text without one is a number alone.
Choice splitHandBack(const QString &text);

// ------------------------------------------------------------------ one counterparty

// One row as stored; the optional columns are empty when Null.
struct Stored {
    QString number;
    QString name;  // Null reads as ""
    std::optional<QString> address;
    std::optional<QString> postalCode;
    std::optional<QString> telephone;
    std::optional<QString> invoiceCode;
};

// The first row whose number is `number`; nothing when there is none. The
// query's failure for the window to show.
Platform::Result<std::optional<Stored>> load(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                             const QString &number);

// The values a change writes.
struct Values {
    QString number;
    QString name;
    QString address;
    QString postalCode;
    QString telephone;
    QString invoiceCode;
};

// What became of one insert, update or delete.
struct Change {
    // What kind of outcome the change had.
    enum Kind {
        Stored,  // it changed at least one row
        NoRow,   // it ran but changed no row
        Failed,  // the database refused it
    };
    Kind kind = Failed;
    long long rows = 0;
    // What to tell the user when nothing was stored: the statement's failure
    // as Core::Statements::execute gives it (a change the database refused:
    // "Data tersebut tidak bisa diubah ...", error icon, "Konfirmasi"; any
    // other failure its description in a plain box); for NoRow the text the
    // caller's command gives (kNotSaved, kUpdateLost).
    Verdict report;
    bool stored() const { return kind == Stored; }
};

// Inserts a row naming the six columns of `v` (the other two keep their defaults).
Change insert(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Values &v);
// Sets the six columns of the rows whose number is `oldNumber`.
Change update(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Values &v, const QString &oldNumber);
// Deletes the rows whose number is `number`.
Change remove(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &number);

// ------------------------------------------------------------------ the reference window's entry

// The entry's fields, by the index the refusals name.
enum EntryField : int { Number = 0, Name = 1, Address = 2, PostalCode = 3, Telephone = 4, Letters = 5, OfficeCode = 6 };

// The entry as typed; `number` is the digits of the number box alone.
struct Draft {
    QString number;
    QString name;
    QString address;
    QString postalCode;
    QString telephone;
    QString letters;     // the invoice code's five letters
    QString officeCode;  // the tax office's three digits
};

// The check when the number box is left: 15 digits, not nine zeros first, a
// valid number.
Verdict checkNumberOnLeave(const QString &digits);
// The number check of a save: 15 digits, not fifteen zeros, a valid number.
Verdict checkNumberForSave(const QString &digits);
// The checks of a save that need no database, in their order: the number,
// the name, the letters, the office code.
Verdict validate(const Draft &d);
// The duplicate check of a save: another row with the same number. While
// editing (`editedNumber` set), the rows of the edited number do not count.
// What the user is told, in order: nothing when the number is free; the
// refusal (kDuplicate, the focus on the number); or, when the rows cannot
// be read, Core::toldOfRead of the query's failure.
Platform::Messages checkDuplicate(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                  const QString &number, const std::optional<QString> &editedNumber);

// The stored invoice code: the letters, "-" and the office code when there
// are exactly five letters, else empty.
QString invoiceCode(const QString &letters, const QString &officeCode);
// The tax office code within a number: its digits 10 to 12; empty unless the
// number has 15 digits.
QString officeCodeOf(const QString &number);
// The values a save writes: the invoice code composed, "-" for an empty address.
Values valuesOf(const Draft &d);

// ------------------------------------------------------------------ key rules

enum class KeyRule {
    Digits,    // digits, Backspace and Enter
    Capitals,  // letters turned to capitals, Backspace and Enter
    QuickText, // the quick entry's name and address: no character of 33-43, 58-64, 91-96, 123-127
};
// The key as the rule lets it through: 0 when it is refused, else the key,
// a small letter of the Capitals rule as its capital.
int filterKey(KeyRule rule, int keyAscii);

// ------------------------------------------------------------------ the quick entry

// The quick entry's boxes, by the index the refusals name.
enum QuickField : int { QuickName = 0, QuickAddress = 1, QuickLetters = 2, QuickOffice = 3, QuickNumber = 4 };

struct QuickDraft {
    QString number;  // the handed number: 15 digits
    QString name;
    QString address;
    QString letters;
    QString officeCode;
};

// The checks of the quick entry's save: a number of 15 digits, a name, and
// five letters of an invoice code when both code boxes hold text.
Verdict validateQuick(const QuickDraft &d);
// The invoice code the quick entry stores: letters, "-" and office code when
// both boxes hold text and the letters are not blank; else empty.
QString quickInvoiceCode(const QString &letters, const QString &officeCode);
// Whether a row with this number, name and address (as typed) exists. The
// query's failure, of which the user is told Core::toldOfRead.
Platform::Result<bool> quickDuplicate(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QuickDraft &d);
// Inserts the quick entry's row: number, name, address ("-" when empty) and
// invoice code; the other columns keep their defaults.
Change insertQuick(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QuickDraft &d);

}  // namespace Core::counterparty
