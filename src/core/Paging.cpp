/*
 * Turns a record set into pages of list rows, and holds the page arithmetic and the Enter rule of
 * the page-size box. pageCount gives the number of pages that pageRows and pageAfter check page
 * numbers against. pageRows moves the record set to a page and hands each record to the caller's
 * RowMaker together with its overall position. The box's text is read by one of two number
 * readings, and pageSizeOnEnter decides what the box holds next and whether a refusal goes with
 * it.
 */
#include "core/Paging.h"

#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"

#include <algorithm>
#include <cmath>

namespace Core {

QString pageLabel(const QString &base, long page, long pageCount)
{
    // With no pages (an empty record set) only the base text is shown, never "0  dari  0".
    if (pageCount <= 0)
        return base;
    return base + QString::number(page) + QStringLiteral("  dari  ") + QString::number(pageCount);
}

long pageCount(long records, long pageSize)
{
    if (records <= 0 || pageSize <= 0)
        return 0;
    // This rounds up: 60 records in pages of 25 give (60 + 24) / 25 = 3 pages.
    return (records + pageSize - 1) / pageSize;
}

std::vector<ListRow> pageRows(Platform::Recordset &rs, long page, long pageSize, const RowMaker &make)
{
    std::vector<ListRow> rows;
    const long records = rs.RecordCount();
    // A page outside 1 to pageCount gives no rows and leaves the record set where it was.
    if (records <= 0 || page < 1 || page > pageCount(records, pageSize))
        return rows;
    rs.setPageSize(pageSize);
    rs.setAbsolutePage(page);
    // This is the overall number of the page's first record: page 3 with 25 per page gives 51.
    long position = (page - 1) * pageSize + 1;
    // This reserves what is left from that record on, capped at one page: 60 records on page 3
    // give min(25, 60 - 51 + 1) = 10.
    rows.reserve(static_cast<std::size_t>(std::min(pageSize, records - position + 1)));
    // EOF_ ends the loop early on the last, short page.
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
    // Previous on page 1 and Next on the last page give 0, meaning the button does nothing there.
    case PageStep::Previous: return current >= 2 ? current - 1 : 0;
    case PageStep::Next: return current < pageCount ? current + 1 : 0;
    case PageStep::Last: return pageCount;
    }
    return 0;
}

QString fieldText(Platform::Recordset &rs, int index)
{
    const Platform::Value &v = rs.Fields(index).value();
    return Platform::isNull(v) ? QString() : rs.Fields(index).toString();
}

// ------------------------------------------------------------------ the page-size box

namespace {

std::optional<long> wholeNumber(const QString &text)
{
    const std::optional<double> d = Platform::Regional::parseNumber(text);
    // Text that holds no number, or that reads as infinite or NaN, counts as no page size.
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    // Beyond any page size a record set could hold: kept within the range.
    return static_cast<long>(std::llround(std::clamp(*d, -1e15, 1e15)));
}

std::optional<long> leadingNumber(const QString &text)
{
    qsizetype i = 0;
    // Only ordinary blanks are skipped in front; any other leading character leaves no digits, so
    // the result is nothing.
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && Platform::isDigit(text.at(i)))
        ++i, ++digits;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && Platform::isDigit(text.at(i)))
            ++i, ++digits;
    }
    // Digits on either side of the "." count, so ".5" reads as 0.5, while "-" or "." alone gives
    // nothing.
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    // The slice starts at the sign, so " -12.5x" converts "-12.5".
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounded half to even, as the platform rounds; held within a range
    // that any page size lies in.
    return static_cast<long>(std::clamp(std::nearbyint(value), -1e9, 1e9));
}

}  // namespace

std::optional<long> requestedPageSize(const QString &text, PageSizeReading reading)
{
    return reading == PageSizeReading::WholeNumber ? wholeNumber(text) : leadingNumber(text);
}

PageSizeEntry pageSizeOnEnter(const QString &text, PageSizeReading reading)
{
    // An emptied box is reset to the default, with no refusal.
    if (text.isEmpty())
        return {QString::number(kDefaultPageSize), {}};
    const std::optional<long> n = requestedPageSize(text, reading);
    if (n && *n > kMaxPageSize)
        return {QString::number(kMaxPageSize),
                Refusal{kMaxPageSizeText, Platform::mb::Information, QStringLiteral("KONFIRMASI")}};
    // Any other text is kept as typed, including text that holds no number, zero and negatives.
    return {text, {}};
}

}  // namespace Core
