#pragma once

// Paged lists: a static record set shown a page at a time in a list view.
// The rows of a page are made here as texts, read field by field from the
// record set, so that the window only puts them into its list. The page-size
// box of such a list and what Enter in it does are here too.

#include "Platform/DataAccessFwd.h"
#include "core/Refusal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Core {

// One row of a list: the texts of its columns, left to right, and the key
// that the window's commands act on (not shown).
struct ListRow {
    QStringList texts;
    QString key;
};

// Makes the row of the record set's current record; `position` counts the
// records from 1 across all pages.
using RowMaker = std::function<ListRow(Platform::Recordset &rs, long position)>;

// The base text of a page label: "Halaman :" followed by six blanks.
inline const QString kPageLabelBase = QStringLiteral("Halaman :      ");

// The page label: the base text, the page number, "  dari  " and the page
// count; the base text alone when there is no page.
QString pageLabel(const QString &base, long page, long pageCount);

// Pages of `pageSize` records: how many a record set of `records` has.
long pageCount(long records, long pageSize);

// The rows of page `page` (from 1) of pages of `pageSize` records: at most
// `pageSize` rows, fewer on the last page, none for an empty record set.
// The record set is moved to the page and left after its last row read.
std::vector<ListRow> pageRows(Platform::Recordset &rs, long page, long pageSize, const RowMaker &make);

// The page a page button leads to, or 0 when the button does nothing there.
enum class PageStep { First, Previous, Next, Last };
long pageAfter(PageStep step, long current, long pageCount);

// The text of a field of the current record; Null gives the empty text.
QString fieldText(Platform::Recordset &rs, int index);

// ------------------------------------------------------------------ the page-size box

// What the box holds at first and when it was emptied, and the most it takes
// on Enter.
constexpr long kDefaultPageSize = 25;
constexpr long kMaxPageSize = 10000;
inline const QString kMaxPageSizeText = QStringLiteral("Maksimum View Data Sebanyak 10000");

// How a list reads the number in its box.
enum class PageSizeReading {
    // The whole text a number as the regional settings write it (the
    // attachment views), rounded half away from zero.
    WholeNumber,
    // Its leading number: blanks, a sign, digits and a "." fraction (the
    // invoice list), rounded half to even.
    LeadingNumber,
};

// The page size the box's text asks for; nothing when it holds no number.
std::optional<long> requestedPageSize(const QString &text, PageSizeReading reading);

// Enter in the box: an empty box becomes "25"; a number above 10000 is
// refused with "Maksimum View Data Sebanyak 10000" (information icon,
// "KONFIRMASI") and becomes "10000". `text` is what the box holds next.
struct PageSizeEntry {
    QString text;
    Verdict refusal;
};
PageSizeEntry pageSizeOnEnter(const QString &text, PageSizeReading reading);

}  // namespace Core
