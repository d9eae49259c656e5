#pragma once

#include <QList>
#include <QString>

namespace tessaran {

class AlarmRule;

// The alarm rules of one device type, read from "Dunmere/Oxbel/Varto/Spec/ParamConfig.ini".
class AlarmRuleSet
{
public:
    explicit AlarmRuleSet(const QString &deviceType);
    ~AlarmRuleSet();

    QString iniPath;
    QList<AlarmRule *> rules;

private:
    Q_DISABLE_COPY(AlarmRuleSet)
};

} // namespace tessaran
