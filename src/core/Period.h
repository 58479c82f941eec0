#pragma once

// The tax period a return, a list or a transfer works on: the month and
// year of the period and the correction of its return ("Pembetulan ke").

namespace Core {

struct Period {
    int month = 0;  // 1 to 12
    int year = 0;
    int corr = 0;   // correction number, 0 or more
};

}  // namespace Core
