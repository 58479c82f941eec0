/*
 * Helpers that split a record set into fixed-size pages. pageCount sizes the pages, and pageAfter
 * picks the page a navigation step leads to. pageRows moves the record set to one page and turns
 * it into rows through the caller's RowMaker. pageLabel and fieldText format what is shown.
 */
#include "UI/core/lists/Paging.h"

#include "Platform/DataAccess.h"

namespace Core {

QString pageLabel(const QString &base, long page, long pageCount)
{
    if (pageCount <= 0)
        return base;
    // With page 3 and pageCount 7 this gives base + "3  dari  7". A zero or negative count gives
    // the bare base.
    return base + QString::number(page) + QStringLiteral("  dari  ") + QString::number(pageCount);
}

long pageCount(long records, long pageSize)
{
    if (records <= 0 || pageSize <= 0)
        return 0;
    // Rounds up: 25 records in pages of 10 give 3 pages.
    return (records + pageSize - 1) / pageSize;
}

std::vector<ListRow> pageRows(Platform::Recordset &rs, long page, long pageSize, const RowMaker &make)
{
    std::vector<ListRow> rows;
    const long records = rs.RecordCount();
    // A page outside 1..pageCount, or an empty set, gives no rows, and the record set is not
    // repositioned.
    if (records <= 0 || page < 1 || page > pageCount(records, pageSize))
        return rows;
    rs.setPageSize(pageSize);
    rs.setAbsolutePage(page);
    // Page 3 of size 10 starts at record 21. The reserve is capped by what remains, so with 25
    // records it reserves 5.
    long position = (page - 1) * pageSize + 1;
    rows.reserve(static_cast<std::size_t>(std::min(pageSize, records - position + 1)));
    for (long i = 0; i < pageSize && !rs.EOF_(); ++i, ++position) {
        rows.push_back(make(rs, position));
        rs.MoveNext();
    }
    return rows;
}

long pageAfter(PageStep step, long current, long pageCount)
{
    if (pageCount <= 0)
        return 0;
    switch (step) {
    case PageStep::First: return 1;
    // A result of 0 means no move: Previous from page 1, or Next from the last page.
    case PageStep::Previous: return current >= 2 ? current - 1 : 0;
    case PageStep::Next: return current < pageCount ? current + 1 : 0;
    case PageStep::Last: return pageCount;
    }
    return 0;
}

QString fieldText(Platform::Recordset &rs, int index)
{
    const Platform::Value &v = rs.Fields(index).value();
    // A null field gives an empty string rather than the text of the null value.
    return Platform::isNull(v) ? QString() : rs.Fields(index).toString();
}

}  // namespace Core
