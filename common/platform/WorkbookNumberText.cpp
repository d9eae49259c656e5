/*
 * Converts a double to text, through an integer for whole numbers and through Qt's shortest format
 * for the rest.
 */
#include "common/platform/WorkbookNumberText.h"

#include <QLocale>

#include <cmath>

QString WorkbookNumberText(double value)
{
    // Every whole number below 2^53 is exact as a double.
    constexpr double ExactIntegerLimit = 9007199254740992.0;
    // Negative zero compares equal to 0.0 and so also gives "0".
    if (value == 0.0)
        return QStringLiteral("0");
    // The range test keeps the cast to qlonglong defined; the 'g' format below could give a large
    // whole number an exponent.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < ExactIntegerLimit)
        return QString::number(static_cast<qlonglong>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
