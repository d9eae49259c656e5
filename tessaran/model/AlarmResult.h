#pragma once

#include <QString>

namespace tessaran {

// One alarm raised by a rule; owned by whoever asked for the evaluation.
struct AlarmResult
{
    QString number;
    QString level;
    QString source;
    QString time;
    QString text;
};

} // namespace tessaran
