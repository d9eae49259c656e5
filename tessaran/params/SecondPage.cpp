/*
 * Runs the alarm rules of a device type against the device's parameter tree and shows the results
 * in a table. SetDevice supplies the tree and the rule set, InitUi connects the refresh button,
 * and from then on a click makes RefreshAlarmList replace the previous results and rows. The page
 * owns the results between refreshes.
 */
#include "tessaran/params/SecondPage.h"
#include "ui_SecondPage.h"

#include "tessaran/model/AlarmResult.h"
#include "tessaran/model/AlarmRule.h"
#include "tessaran/model/AlarmRuleSet.h"
#include "tessaran/params/ParamTableStyle.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QWizard>

namespace tessaran {

SecondPage::SecondPage(QWidget *parent)
    : QWizardPage(parent)
    , m_pUi(new Ui::SecondPage)
{
    m_pUi->setupUi(this);
}

SecondPage::~SecondPage()
{
    qDeleteAll(alarmResults);
    delete m_pUi;
}

void SecondPage::SetDevice(ZoDeviceRecord *record)
{
    if (record) {
        deviceName = record->device_name;
        deviceType = record->device_type;
        deviceRoot = record->root;
    }
    // Built even for a null record, from whatever type is already stored.
    alarmRules.reset(new AlarmRuleSet(deviceType));
}

void SecondPage::InitUi()
{
    InitAlarmTable(m_pUi->alarmTable);
    connect(m_pUi->refreshButton, &QPushButton::clicked, this, &SecondPage::RefreshAlarmList);
    setButtonText(QWizard::BackButton, tr("<上一页"));
    setButtonText(QWizard::NextButton, tr("下一页>"));
    setButtonText(QWizard::FinishButton, tr("关 闭"));
    setButtonText(QWizard::CancelButton, tr("取 消"));
}

void SecondPage::InitAlarmTable(QTableWidget *table)
{
    StyleParamTable(table, tr("table"),
                    {tr("告警编号"), tr("告警级别"), tr("上报时间"), tr("告警源"), tr("可能原因")},
                    QStringLiteral("skyblue"));
}

int SecondPage::nextId() const
{
    // QWizard reads -1 as no following page.
    return -1;
}

void SecondPage::RefreshAlarmList()
{
    // Without a tree the previous results and rows stay as they are.
    if (!deviceRoot)
        return;
    // The list holds raw pointers, so the results are deleted before clear() drops them.
    qDeleteAll(alarmResults);
    alarmResults.clear();
    if (alarmRules) {
        for (const AlarmRule *rule : qAsConst(alarmRules->rules)) {
            if (rule)
                rule->Evaluate(deviceRoot, &alarmResults);
        }
    }
    QTableWidget *table = m_pUi->alarmTable;
    table->setRowCount(alarmResults.size());
    for (int i = 0; i < alarmResults.size(); ++i) {
        AlarmResult *alarm = alarmResults.at(i);
        alarm->text.replace(QLatin1String("{DEVICE_NAME}"), deviceName);
        // setItem hands the item to the table, which deletes the one it replaces.
        table->setItem(i, 0, new QTableWidgetItem(alarm->number));
        table->setItem(i, 1, new QTableWidgetItem(alarm->level));
        table->setItem(i, 2, new QTableWidgetItem(alarm->time));
        table->setItem(i, 3, new QTableWidgetItem(alarm->source));
        table->setItem(i, 4, new QTableWidgetItem(alarm->text));
    }
}

} // namespace tessaran
