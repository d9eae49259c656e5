#include "tessaran/model/AlarmRuleSet.h"

#include "tessaran/model/AlarmRule.h"

#include <QDir>
#include <QSettings>

namespace tessaran {

AlarmRuleSet::AlarmRuleSet(const QString &deviceType)
    : iniPath(QDir::currentPath() + QStringLiteral("/Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"))
{
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.beginGroup(deviceType);
    const int keyCount = settings.childKeys().size();
    const int total = settings.value(QStringLiteral("total_alarm_rule_number")).toString().toInt();
    // A group cannot hold more rules than it has keys; a larger count only adds empty rules.
    const int count = qMin(total, keyCount);
    for (int i = 0; i < count; ++i) {
        auto *rule = new AlarmRule;
        rule->Parse(settings.value(QStringLiteral("alarm_rule[%1]").arg(i)).toString());
        rules.append(rule);
    }
}

AlarmRuleSet::~AlarmRuleSet()
{
    qDeleteAll(rules);
}

} // namespace tessaran
