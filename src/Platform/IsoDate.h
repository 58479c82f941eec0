#pragma once

// A stored date "yyyy-MM-dd" read straight from its bytes, as the data
// access layer reads a DATE column; inline, for readers of many rows.

#include <QDate>

namespace Platform {

// The date of the 10 bytes at `p` whose dashes are in place; invalid when
// a digit is not one or they name no date.
inline QDate isoDate(const char *p)
{
    for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (p[k] < '0' || p[k] > '9')
            return QDate();
    const auto num = [p](int from, int count) {
        int v = 0;
        for (int k = from; k < from + count; ++k)
            v = v * 10 + (p[k] - '0');
        return v;
    };
    return QDate(num(0, 4), num(5, 2), num(8, 2));
}

// Whether the `n` bytes at `p` are 10 with dashes where "yyyy-MM-dd" has them.
inline bool isIsoDateShape(const char *p, int n) { return n == 10 && p[4] == '-' && p[7] == '-'; }

// The date of a stored text of `n` bytes; invalid unless it is "yyyy-MM-dd".
inline QDate isoDate(const char *p, int n) { return isIsoDateShape(p, n) ? isoDate(p) : QDate(); }

}  // namespace Platform
