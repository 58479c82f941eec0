#pragma once

// The tax period a return, a list, a print or a transfer works on, as plain
// values every layer can name: a month of a year, a period (that month and
// the correction of its return, "Pembetulan ke") and a taxpayer's return of
// a period.

#include <QString>

namespace Platform {

// A month of a year, with no correction: every correction of that month.
struct MonthOfYear {
    int month = 0;  // 1 to 12
    int year = 0;
};

struct Period {
    int month = 0;  // 1 to 12
    int year = 0;
    int corr = 0;   // correction number, 0 or more

    MonthOfYear monthOfYear() const { return {month, year}; }
};

// The return of one taxpayer for one period.
struct ReturnKey {
    QString npwp;  // taxpayer number, 15 digits
    Period period;
};

}  // namespace Platform
