/*
 * Splits one condition item into object, parameter and accepted value, then tests texts against
 * the values held.
 */
#include "tessaran/model/ParamCondition.h"

namespace tessaran {

ParamCondition::ParamCondition() = default;

ParamCondition::~ParamCondition() = default;

void ParamCondition::Parse(const QString &text)
{
    // Splitting on "=" first keeps colons in the value away from the name split: "a:b=c:d" gives
    // object "a", parameter "b" and value "c:d".
    const QStringList sides = text.split(QLatin1Char('='));
    if (sides.size() >= 2)
        values.append(sides.at(1));
    const QStringList names = sides.at(0).split(QLatin1Char(':'));
    if (names.size() >= 2) {
        object = names.at(0);
        parameter = names.at(1);
    } else {
        object = QStringLiteral("this");
        parameter = names.at(0);
    }
}

bool ParamCondition::Contains(const QString &value) const
{
    // Trimming happens only for the comparison; the stored values keep their spaces.
    const QString wanted = value.trimmed();
    for (const QString &candidate : values) {
        if (candidate.trimmed() == wanted)
            return true;
    }
    return false;
}

void ParamCondition::CopyFrom(const ParamCondition &other)
{
    object = other.object;
    parameter = other.parameter;
    values.append(other.values);
}

} // namespace tessaran
