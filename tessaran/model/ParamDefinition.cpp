/*
 * Turns one "$"-separated text into a parameter definition and owns the condition parsed from its
 * fifth field.
 */
#include "tessaran/model/ParamDefinition.h"

#include "tessaran/model/ParamCondition.h"

namespace tessaran {

ParamDefinition::ParamDefinition() = default;

ParamDefinition::~ParamDefinition()
{
    delete condition;
}

void ParamDefinition::Parse(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char('$'));
    if (fields.size() < 5)
        return;
    name = fields.at(0);
    const QString &kindText = fields.at(1);
    if (kindText == QLatin1String("select"))
        kind = KindSelect;
    else if (kindText == QLatin1String("edit"))
        kind = KindEdit;
    else
        kind = KindOther;
    const QString &valueText = fields.at(2);
    // A "FROM_" expression stays whole as one entry instead of being cut at "|", while "a|b"
    // becomes two entries.
    if (valueText.startsWith(QLatin1String("FROM_")))
        values.append(valueText);
    else
        values = valueText.split(QLatin1Char('|'));
    defaultValue = fields.at(3);
    // Freed first so that a second Parse on the same object does not leak the earlier condition.
    delete condition;
    condition = nullptr;
    if (fields.at(4).trimmed() != QLatin1String("show")) {
        condition = new ParamCondition;
        condition->Parse(fields.at(4));
    }
    if (fields.size() > 5)
        dependents = fields.at(5).split(QLatin1Char('|'));
}

} // namespace tessaran
