#pragma once

// The two attachment views of the return open for work: the invoices of
// attachment 1 (part A, transaction kind 1; part B, kind 2) and of attachment
// 2, each a paged list, and the totals of the attachment sheet as the last
// posting stored them. The views only read.
//
// A list's pages are positioned and counted with the record set's own page
// size, so that the page label and the rows always agree: the page-size box
// changes the page size only when the list is opened (at load and on Enter
// in the box). Every value of a row is read by its field, so a ";" inside a
// name or number stays in its own column.
//
// Failing steps follow the program's convention: the work goes on with the
// next step, and the failure's description is told in a plain box; the
// window shows what a call told, in order, before it shows what it read.

#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Period.h"
#include "core/Paging.h"
#include "core/Refusal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::attachmentViews {

// ------------------------------------------------------------------ texts

inline const QString kCaption1 = QStringLiteral("SPT KOVA QEL 1 - D.9.0.71.06");
inline const QString kCaption2 = QStringLiteral("SPT KOVA QEL 2 - D.9.0.71.07");
inline const QString kRecordCountBase = QStringLiteral("Total Record :");

// The list's column headers, left to right (the same for the three lists).
extern const QStringList kColumns;
constexpr double kNumberColumnWidth = 500;  // "No.", twips
constexpr double kColumnWidth = 1440;       // every other column

// ------------------------------------------------------------------ the return

// The return a view shows is the taxpayer's number (15 digits) and the
// period, taken when the view loads.

// "<month name> <year>" (Indonesian month names).
QString periodText(const Platform::Period &p);

// ------------------------------------------------------------------ the lists

// Lamp1A: attachment 1, transaction kind 1; Lamp1B: attachment 1, kind 2;
// Lamp2: attachment 2, every transaction kind.
using Listing = FakturRules::AttachmentList;

// All columns of the invoices of the listing that belong to the period's
// correction (FakturRules::attachmentInvoices, as the print reads them).
// A query that fails fails as the library gives it.
Platform::Result<Platform::RecordsetPtr> queryInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                       Listing which, const QString &npwp, const Platform::Period &p);

// The number column: for the numbered kinds (FakturRules::isNumberedKind)
// KodeJnsFaktur "." KodeCabang "-" serial, the serial as "@@.@@@@@@@@" when
// it is ten characters without its surrounding blanks; for the free-number
// kinds (2, 3, 42, 52) NoSeriFaktur as stored.
QString invoiceNumberText(int kind, const QString &code, const QString &branch, const QString &serial);

// The eleven column texts of the current invoice, at `position` (from 1)
// in the whole result. A document kind that is empty or not a number is
// told as a type mismatch (at the end of `told`) and leaves the number
// column empty.
ListRow invoiceRow(Platform::Recordset &rs, long position, Platform::Messages &told);

// ------------------------------------------------------------------ page size

// A page-size box is read as a whole number (Core::PageSizeReading::WholeNumber).
constexpr PageSizeReading kPageSizeReading = PageSizeReading::WholeNumber;

// ------------------------------------------------------------------ one list

// One paged list: its record set and the page shown.
class InvoicePages {
public:
    // Takes a new result as the list's record set. With rows: page 1, pages
    // of the box's page size (a size the record set refuses is told and its
    // own size of 10 stays). Without rows, or a query that failed (told, and
    // then an unopened record set): false, the page number kept; `resetBox`
    // then says that the box goes back to "25".
    struct Opened {
        bool hasRows = false;
        bool resetBox = false;
        Platform::Messages told;  // in order
    };
    Opened open(const Platform::Result<Platform::RecordsetPtr> &rs, const QString &boxText);

    // What the list shows of its page. `shown` false: the list stays empty
    // and its labels as they are (a list without rows when it was opened,
    // or without rows now).
    struct Page {
        bool shown = false;
        std::vector<ListRow> rows;
        QString recordLabel;  // "Total Record : 1.234"
        QString pageLabel;    // "Halaman :      2  dari  5"
        Platform::Messages told;  // what failed on the way, in order
    };
    // Reads the list's query again and makes the rows of the current page;
    // a page that the rows no longer reach becomes the last page. Lets
    // pending events through after every 1000th row.
    Page fill();

    // Moves to the page a page button leads to; false when the button does
    // nothing there (before any rows, on the first page going back, on the
    // last going on).
    bool step(PageStep step);

    // Lets the record set go (the window closes).
    void close();

    long page() const { return page_; }
    long pageSize() const;
    bool busy() const { return busy_; }
    Platform::RecordsetPtr recordset() const { return rs_; }

private:
    Platform::RecordsetPtr rs_;
    long page_ = 0;  // 0 until a result with rows was opened
    bool busy_ = false;
};

// ------------------------------------------------------------------ totals

enum class Sheet { Lamp1, Lamp2 };

// The total boxes of a sheet: the FormRecord field each box index shows.
const std::vector<QString> &totalFields(Sheet sheet);

// The texts of the total boxes, by box index, "#,##0;(#,##0)"; a Null field
// gives the empty text, a field that cannot be read nullopt (told; the box
// keeps its text). No texts at all when the period has no such sheet, or its
// query or FormRecord failed (told).
struct Totals {
    std::optional<std::vector<std::optional<QString>>> texts;
    Platform::Messages told;  // in order
};
Totals totals(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, Sheet sheet, const QString &npwp,
              const Platform::Period &p);

}  // namespace Core::attachmentViews
