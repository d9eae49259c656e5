#pragma once

#include "tessaran/model/AlarmResult.h"
#include "tessaran/model/RuleCondition.h"

#include <QList>
#include <QString>

namespace tessaran {

class ParamNode;

// One alarm rule: condition$number$level$source$cause.
class AlarmRule
{
public:
    AlarmRule();
    ~AlarmRule();

    void Parse(const QString &text);
    // Appends the alarms this rule raises on the device tree (the caller owns them).
    void Evaluate(const ParamNode *root, QList<AlarmResult *> *results) const;

    QString number;
    QString level;
    QString source;
    QString cause;
    RuleCondition condition;

private:
    Q_DISABLE_COPY(AlarmRule)
};

} // namespace tessaran
