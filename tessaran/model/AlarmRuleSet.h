#ifndef ALARMRULESET_H
#define ALARMRULESET_H

#include <QList>
#include <QString>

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

#endif
