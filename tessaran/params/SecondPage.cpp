#include "SecondPage.h"
#include "ui_SecondPage.h"

#include "AlarmResult.h"
#include "AlarmRule.h"
#include "AlarmRuleSet.h"
#include "ZoDeviceRecord.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QWizard>

namespace {

const QString ScrollBarStyle = QStringLiteral(
    "QScrollBar{background:transparent; height:10px;}QScrollBar::handle{background:lightgray; "
    "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}");

} // namespace

SecondPage::SecondPage(QWidget *parent)
    : QWizardPage(parent)
    , ui(new Ui::SecondPage)
{
    ui->setupUi(this);
}

SecondPage::~SecondPage()
{
    qDeleteAll(alarmResults);
    delete ui;
}

void SecondPage::SetDevice(ZoDeviceRecord *record)
{
    if (record) {
        deviceName = record->device_name;
        deviceType = record->device_type;
        deviceRoot = record->root;
    }
    alarmRules.reset(new AlarmRuleSet(deviceType));
}

void SecondPage::InitUi()
{
    InitAlarmTable(ui->alarmTable);
    connect(ui->refreshButton, &QPushButton::clicked, this, &SecondPage::RefreshAlarmList);
    setButtonText(QWizard::BackButton, tr("<上一页"));
    setButtonText(QWizard::NextButton, tr("下一页>"));
    setButtonText(QWizard::FinishButton, tr("关 闭"));
    setButtonText(QWizard::CancelButton, tr("取 消"));
}

void SecondPage::InitAlarmTable(QTableWidget *table)
{
    table->setWindowTitle(tr("table"));
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({tr("告警编号"), tr("告警级别"), tr("上报时间"), tr("告警源"), tr("可能原因")});
    table->setColumnWidth(0, 200);
    table->setColumnWidth(1, 280);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setFixedHeight(35);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    table->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background:skyblue;border:1px solid #E0DDDC;"
        "border-bottom:1px solid #E0DDDC;padding-left:0px;}"));
    table->horizontalScrollBar()->setStyleSheet(ScrollBarStyle);
    table->verticalScrollBar()->setStyleSheet(
        QString(ScrollBarStyle).replace(QLatin1String("height:10px;"), QLatin1String("width: 10px;")));
    table->setContextMenuPolicy(Qt::CustomContextMenu);
}

int SecondPage::nextId() const
{
    return -1;
}

void SecondPage::RefreshAlarmList()
{
    if (!deviceRoot)
        return;
    qDeleteAll(alarmResults);
    alarmResults.clear();
    if (alarmRules) {
        for (const AlarmRule *rule : qAsConst(alarmRules->rules)) {
            if (rule)
                rule->Evaluate(deviceRoot, &alarmResults);
        }
    }
    QTableWidget *table = ui->alarmTable;
    table->setRowCount(alarmResults.size());
    for (int i = 0; i < alarmResults.size(); ++i) {
        AlarmResult *alarm = alarmResults.at(i);
        alarm->text.replace(QLatin1String("{DEVICE_NAME}"), deviceName);
        table->setItem(i, 0, new QTableWidgetItem(alarm->number));
        table->setItem(i, 1, new QTableWidgetItem(alarm->level));
        table->setItem(i, 2, new QTableWidgetItem(alarm->time));
        table->setItem(i, 3, new QTableWidgetItem(alarm->source));
        table->setItem(i, 4, new QTableWidgetItem(alarm->text));
    }
}
