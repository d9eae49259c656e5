#pragma once

#include <QList>
#include <QString>
#include <QWizardPage>

#include <memory>
class QTableWidget;

namespace tessaran {

class AlarmRuleSet;
class ParamNode;
class ZoDeviceRecord;
struct AlarmResult;

namespace Ui {
class SecondPage;
}

// Page 1 of the parameter dialog: evaluates the alarm rules of the device type on the
// device's tree when the user asks for it and lists the alarms that fire.
class SecondPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit SecondPage(QWidget *parent = nullptr);
    ~SecondPage() override;

    // Takes name, type and tree (not owned) of the record and reads the rules of its type.
    void SetDevice(ZoDeviceRecord *record);
    void InitUi();
    // The last page of the wizard.
    int nextId() const override;

public slots:
    void RefreshAlarmList();

private:
    void InitAlarmTable(QTableWidget *table);

    Ui::SecondPage *m_pUi;
    QList<AlarmResult *> alarmResults;
    ParamNode *deviceRoot = nullptr;
    QString deviceName;
    QString deviceType;
    std::unique_ptr<AlarmRuleSet> alarmRules;
};

} // namespace tessaran
