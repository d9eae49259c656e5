/*
 * Turns one '$'-separated rule text into a condition and alarm texts, then tests the condition
 * against a device tree and appends the alarms it raises.
 */
#include "tessaran/model/AlarmRule.h"

#include "tessaran/model/ParamNode.h"

#include <QDateTime>

namespace tessaran {

namespace {

const QString ValueMark = QStringLiteral("{VALUE}");

QString CurrentTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ddd"));
}

} // namespace

AlarmRule::AlarmRule() = default;

AlarmRule::~AlarmRule() = default;

void AlarmRule::Parse(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char('$'));
    // A text with fewer than five fields leaves the rule as it was; fields past the fifth are
    // ignored.
    if (fields.size() < 5)
        return;
    condition.Parse(fields.at(0));
    number = fields.at(1);
    level = fields.at(2);
    source = fields.at(3);
    cause = fields.at(4);
}

void AlarmRule::Evaluate(const ParamNode *root, QList<AlarmResult *> *results) const
{
    if (!root || !results)
        return;
    QStringList values;
    if (!condition.Evaluate(QString(), root, &values))
        return;
    if (values.isEmpty()) {
        results->append(new AlarmResult{number, level, source, CurrentTime(), cause});
        return;
    }
    // One alarm per value: the cause "T={VALUE}" with the values 5 and 7 gives "T=5" and "T=7".
    for (const QString &value : qAsConst(values)) {
        QString text = cause;
        text.replace(ValueMark, value);
        results->append(new AlarmResult{number, level, source, CurrentTime(), text});
    }
}

} // namespace tessaran
