#pragma once

#include <QString>

namespace tessaran {

// The scene's record of the connectivity query it handled last.
struct LastQueryRecord
{
    int kind = 0;          // 0 none/other, 1 "call:tel", 2 "call:mob", 3 "ping:pc-pc"
    bool result = false;   // the connectivity test succeeded
    QString firstText;     // called end's number (calls) or the FE0 address read (pings)
    QString secondText;    // the query's "end_param"
};

} // namespace tessaran
