#pragma once

// The invoice list ("DAFTAR FAKTUR LAMPIRAN KOVA QEL"): the taxpayer's
// invoices and other documents of DAT_FAKTUR, normally those of one tax
// period and correction, a page at a time.
//
// The search criteria become one statement whose values are all bound. The
// database pages it: each page fill counts the rows of the statement (for the
// labels) and reads only the rows of the page (LIMIT/OFFSET), so that a page
// costs the same in a period of ten thousand invoices as in one of a hundred
// thousand, and always shows what the database holds at that moment.
//
// A page's rows are read field by field into InvoiceRow; the window shows
// their texts (listRow) and its commands act on the InvoiceRow values, never
// on texts taken apart again. The deletion across corrections is in
// InvoiceListDelete.h.

#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/DataAccessFwd.h"
#include "Platform/Outcome.h"
#include "Platform/Period.h"
#include "core/Paging.h"
#include "core/Refusal.h"
#include "core/entry/Entry.h"

#include <QDate>
#include <QtCore/qnamespace.h>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::invoiceList {

// ------------------------------------------------------------------ texts

inline const QString kCaption = QStringLiteral("DAFTAR FAKTUR LAMPIRAN KOVA QEL");
inline const QString kPageLabelBase = QStringLiteral("Halaman : ");
inline const QString kCountLabelBase = QStringLiteral("Total Record :");
inline const QString kDeletedMark = QStringLiteral("#Deleted#");
// The title of the boxes that tell what a command did or refused.
inline const QString kNoticeTitle = QStringLiteral("Konfirmasi");
// The title of the question before a deletion.
inline const QString kDeleteQuestionTitle = QStringLiteral("KONFIRMASI");
inline const QString kInformasi = QStringLiteral("INFORMASI");
inline const QString kTaxKind = QStringLiteral("132");

inline const QString kPickToEdit = QStringLiteral("Pilih Data Yang Akan Diubah");
inline const QString kCannotEdit = QStringLiteral("Data tersebut tidak bisa diubah karena sudah pernah dihapus / diganti !");
// The refusal of an edit of a replacement's own-period row.
QString replacementRowRefused(const QString &shownNumber);

// The entries of the document-kind criterion ("Jenis Dokumen"), kinds 1 to 5.
inline const QStringList kKindEntries = {QStringLiteral("FP Standar"), QStringLiteral("Nota Retur"),
                                         QStringLiteral("FP Khusus"), QStringLiteral("Faktur Batal"),
                                         QStringLiteral("FP Pengganti")};
// The entries of the attachment criterion ("Jenis lampiran"): blank, 1, 2.
inline const QStringList kAttachmentEntries = {QString(), QStringLiteral("Lampiran 1"), QStringLiteral("Lampiran 2")};

constexpr long kHelpContext = 1500;

// The entries of the invoice-code criterion ("Jenis Faktur"): the
// descriptions of REF_KODE_FAKTUR in the table's stored order, whose k-th row
// holds the code "0k"; the failure when the table cannot be read.
Platform::Result<QStringList> invoiceCodeNames(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// ------------------------------------------------------------------ criteria

// The ticked criteria and their values; an empty one is not ticked.
struct Criteria {
    QString npwp;                      // the signed-in taxpayer, always
    std::optional<Platform::Period> period;      // box 0: the tax period ("Masa Pajak")
    std::optional<int> kind;           // box 1: the entry's position from 1 (the first digit of the kind)
    std::optional<QDate> invoiceDate;  // box 2
    std::optional<QString> name;       // box 3: the counterparty's name contains it
    std::optional<QString> number;     // box 4: the number contains it
    std::optional<int> invoiceCode;    // box 5: the entry's position from 1, the code "0k"
    std::optional<int> attachment;     // box 6: the entry's position from 0 (-1: none chosen)
};

// The list's columns, numbered from 1 as the commands name them (the list
// view's column k - 1). kColumns gives each its caption, width, alignment,
// sort key and text; the window, the order clause and listRow walk it.
enum Column : int {
    ColNo = 1,
    ColPartner,
    ColName,
    ColAttachment,
    ColInvoiceCode,
    ColKind,
    ColNumber,
    ColReplaced,
    ColDate,
    ColDPP,
    ColPeriod,
    ColCorrection,
    ColNote,
    ColFlagMod,   // hidden
    ColOwnCorr,   // hidden
};
constexpr int kColumnCount = ColOwnCorr;

struct InvoiceRow;

// One column of the list.
struct ColumnRow {
    Column column;                   // its number: the row's place in kColumns, from 1
    const char *caption;
    int width;                       // twips
    bool hidden;
    Qt::Alignment alignment;         // of its texts; none: the list's own
    Qt::Alignment captionAlignment;  // of its caption; none: the header's own
    const char *orderKey;            // what a click on its header sorts by; null: a click does not sort
    const char *thenKey;             // sorted next, in the same direction; null: none
    QString (*text)(const InvoiceRow &r);
};
extern const std::array<ColumnRow, kColumnCount> kColumns;
// The column of number `column` (from 1); null for any other number.
const ColumnRow *columnRow(int column);

// The order chosen by a column click; column 0 is none.
struct Order {
    int column = 0;
    bool descending = false;
};
// Whether a click on the header of the column sorts by it.
bool sortable(int column);
// A header click: a sortable column becomes the order and the one direction
// of all columns flips; "No." keeps the order. True when the statement is to
// run again (sortable columns and "No."), false for any other column.
bool clickColumn(Order &order, int column);

// The whole list statement (every row, in the chosen order).
FakturRules::SqlFilter listStatement(const Criteria &c, const Order &o);
// The number of rows of the list statement.
FakturRules::SqlFilter countStatement(const Criteria &c);
// The rows of page `page` (from 1) of pages of `pageSize` rows.
FakturRules::SqlFilter pageStatement(const Criteria &c, const Order &o, long page, long pageSize);

// Whether the list is cleared instead of queried: the chosen correction lies
// beyond the latest correction of the period's return and beyond the highest
// correction of its invoice rows.
bool beyondLatest(const Criteria &c, int maxReturnCorr, int maxInvoiceCorr);

// ------------------------------------------------------------------ rows

// One row of the list as read from the database, with the correction the
// page was filled for.
struct InvoiceRow {
    long position = 0;  // in the whole result, from 1
    QString partner;    // NPWP_PARTNER
    QString partnerName;
    QString attachmentName;   // NM_LAMP
    QString invoiceCodeName;  // KETERANGAN
    QString kindName;         // NM_DOC
    QString branch;           // KodeCabang
    QString serial;           // NoSeriFaktur
    QString invoiceCode;      // KodeJnsFaktur
    QString replaced;         // NoFPDiganti
    QString invoiceDate;      // TglFaktur, "dd/MM/yyyy"
    qint64 dpp = 0;
    int kind = 0;  // JnsDokumen
    int month = 0;
    int year = 0;
    int ownCorr = 0;    // KdPmbtln: the correction of the version
    int shownCorr = 0;  // "Pembetulan": the correction the command works in
    int sptFlag = 0;
    int flagSN = 0;
    int flagMod = 0;

    bool isMarker() const { return sptFlag != 0; }
    bool isReplacementOwnRow() const { return flagMod == 2; }
};

// The number as the list shows it: the stored number for the free-number
// kinds (2, 3, 42, 52), else invoice code "." branch "-" serial "@@.@@@@@@@@".
QString numberText(const InvoiceRow &r);
// The replaced-document number: 16 characters as "@@@.@@@-@@.@@@@@@@@",
// anything else as stored.
QString replacedText(const QString &stored);
// The row's FakturKey: the number key (the serial alone for the free-number
// kinds, else branch and serial), the stored kind and the counterparty,
// joined by ";".
QString fakturKey(const InvoiceRow &r);
// The texts of kColumns and the key.
ListRow listRow(const InvoiceRow &r);

// The fields of the list statement, in its select order. Each has its
// expression and the InvoiceRow member it fills in one table,
// kSelectFields, which the statement and the row readers walk.
enum SelectField : int {
    FieldPartner,
    FieldName,
    FieldBranch,
    FieldSerial,
    FieldDate,
    FieldReplaced,
    FieldCode,
    FieldKind,
    FieldMonth,
    FieldYear,
    FieldCorr,
    FieldDPP,
    FieldSPTFlag,
    FieldFlagSN,
    FieldFlagMod,
    FieldAttachment,
    FieldDoc,
    FieldCodeName,
};
constexpr int kSelectFieldCount = FieldCodeName + 1;

// The InvoiceRow member a field of the statement fills, and what it holds:
// a text (a date as the list shows it), a small whole number or an amount.
struct RowMember {
    enum Kind { Text, Date, Number, Amount } kind;
    QString InvoiceRow::*text = nullptr;   // Text, Date
    int InvoiceRow::*number = nullptr;     // Number
    qint64 InvoiceRow::*amount = nullptr;  // Amount
};
constexpr RowMember textIn(QString InvoiceRow::*m) { return {RowMember::Text, m, nullptr, nullptr}; }
constexpr RowMember dateIn(QString InvoiceRow::*m) { return {RowMember::Date, m, nullptr, nullptr}; }
constexpr RowMember numberIn(int InvoiceRow::*m) { return {RowMember::Number, nullptr, m, nullptr}; }
constexpr RowMember amountIn(qint64 InvoiceRow::*m) { return {RowMember::Amount, nullptr, nullptr, m}; }

// A field of the statement: its expression and the member its value fills.
struct SelectFieldRow {
    SelectField field;  // its place in kSelectFields
    const char *expression;
    RowMember member;
};

inline constexpr std::array<SelectFieldRow, kSelectFieldCount> kSelectFields = {{
    {FieldPartner, "a.NPWP_PARTNER", textIn(&InvoiceRow::partner)},
    {FieldName, "a.Nama_Partner", textIn(&InvoiceRow::partnerName)},
    {FieldBranch, "a.KodeCabang", textIn(&InvoiceRow::branch)},
    {FieldSerial, "a.NoSeriFaktur", textIn(&InvoiceRow::serial)},
    {FieldDate, "a.TglFaktur", dateIn(&InvoiceRow::invoiceDate)},
    {FieldReplaced, "a.NoFPDiganti", textIn(&InvoiceRow::replaced)},
    {FieldCode, "a.KodeJnsFaktur", textIn(&InvoiceRow::invoiceCode)},
    {FieldKind, "a.JnsDokumen", numberIn(&InvoiceRow::kind)},
    {FieldMonth, "a.MsPjk", numberIn(&InvoiceRow::month)},
    {FieldYear, "a.ThPjk", numberIn(&InvoiceRow::year)},
    {FieldCorr, "a.KdPmbtln", numberIn(&InvoiceRow::ownCorr)},
    {FieldDPP, "a.JmlDPP", amountIn(&InvoiceRow::dpp)},
    {FieldSPTFlag, "a.SPTFlag", numberIn(&InvoiceRow::sptFlag)},
    {FieldFlagSN, "a.FlagSN", numberIn(&InvoiceRow::flagSN)},
    {FieldFlagMod, "a.FlagMod", numberIn(&InvoiceRow::flagMod)},
    {FieldAttachment, "b.NM_LAMP", textIn(&InvoiceRow::attachmentName)},
    {FieldDoc, "c.NM_DOC", textIn(&InvoiceRow::kindName)},
    {FieldCodeName, "d.KETERANGAN", textIn(&InvoiceRow::invoiceCodeName)},
}};

constexpr bool inPlace(const std::array<SelectFieldRow, kSelectFieldCount> &fields)
{
    for (int i = 0; i < kSelectFieldCount; ++i) {
        const SelectFieldRow &f = fields[static_cast<std::size_t>(i)];
        if (f.field != i || (f.member.text == nullptr) + (f.member.number == nullptr) + (f.member.amount == nullptr) != 2)
            return false;
    }
    return true;
}
static_assert(inPlace(kSelectFields), "each field stands at the place its name gives and fills one member");
// "SELECT " and the fields' expressions joined by ", " (made once): the
// statement's select list, for the benchmark's raw statement too.
const QString &selectList();

// One page as the database holds it now.
struct Page {
    long records = 0;   // rows of the whole statement
    long page = 0;      // the page read (0 without rows)
    long pageSize = kDefaultPageSize;
    std::vector<InvoiceRow> rows;
    long pageCount() const { return Core::pageCount(records, pageSize); }
};
// Counts the rows and reads page `page`; a page beyond the last (rows
// deleted meanwhile) reads the last one. The failure of a statement or of
// reading a row is handed back (the window shows it).
Platform::Result<Page> readPage(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Criteria &c,
                                const Order &o, long page, long pageSize);

// "Total Record :", a blank and the count "#,##0".
QString countLabel(long records);
// "Halaman : ", the page, "  dari  " and the page count.
QString pageLabel(long page, long pageCount);

// ------------------------------------------------------------------ the page-size box

// What a page size below 1 is refused with (a plain box); the pages keep the
// size they had.
inline const QString kPageSizeRefused = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// The box is read by its leading number (Core::PageSizeReading::LeadingNumber).
constexpr PageSizeReading kPageSizeReading = PageSizeReading::LeadingNumber;

// ------------------------------------------------------------------ the buttons

// "&Baru", "&Ubah", "&Hapus ".
struct Buttons {
    bool add = true;
    bool edit = false;
    bool remove = false;
    bool operator==(const Buttons &o) const { return add == o.add && edit == o.edit && remove == o.remove; }
};
// The count rule: none ticked New; one Edit and Delete; more Delete alone;
// a negative count changes nothing.
Buttons countRule(Buttons current, int ticked);
// The correction rule: with a correction chosen, all three on the latest
// correction of the period's return and none on any other; without one
// they stay.
Buttons correctionRule(Buttons current, std::optional<int> corr, int maxCorr);
// Both, the correction rule last (so that a correction older than the
// latest never gets a command), and Edit and Delete off while the rows shown
// are not those of the criteria (the period or correction changed since).
Buttons buttonsFor(Buttons current, int ticked, std::optional<int> corr, int maxCorr, bool rowsCurrent);

// ------------------------------------------------------------------ new and edit

// What "&Baru" hands to the entry dialog; nothing without a correction.
std::optional<entry::HandOver> newEntry(const QDate &period, const QString &corrText);

// What "&Ubah" hands over for the first ticked row (null: none ticked), or
// why it refuses (also the failure of reading the latest correction). Only a current version (FlagSN 0) in a correction not
// older than the latest of its period's return is handed over: a marker, a
// superseded version and a row of an older correction are refused, so that a
// reported correction never changes in place.
Platform::Result<entry::HandOver> decideEdit(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                             const QString &npwp, const InvoiceRow *firstTicked);

}  // namespace Core::invoiceList
