/*
 * Shows the alarm list of AlarmStore as a table with a detail text for the clicked row. The widget
 * keeps no list of its own: the calls that change alarms go straight to the store, and its
 * WarningsReplaced signal leads to RefreshView, which rebuilds the table. Row n of the table
 * stands for entry n of the list, and a click uses that index to fetch the record again. The level
 * code picks both the name and the colour of the level cell.
 */
#include "tessaran/params/WarningInformationWidget.h"
#include "ui_WarningInformationWidget.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/model/AlarmStore.h"

#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidgetItem>

namespace tessaran {

namespace {

const char *const HeaderStyle =
    "QHeaderView::section{background:lightgray;border:1px solid #E0DDDC;"
    "border-bottom:1px solid #E0DDDC;padding-left:0px;}";
// %1 takes the thickness rule: a height for the horizontal bar, a width for the vertical one.
const char *const ScrollBarStyle =
    "QScrollBar{background:transparent; %1}QScrollBar::handle{background:lightgray; "
    "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
    "QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{background:transparent;}";

// An unknown level gives an invalid colour. UpdateTable asks LevelName first, which knows the same
// four codes, and builds no coloured cell for other levels.
QColor LevelColor(int level)
{
    switch (level) {
    case WarningInformationWidget::LevelHint:
        return QColor(Qt::lightGray);
    case WarningInformationWidget::LevelOrdinary:
        return QColor(Qt::gray);
    case WarningInformationWidget::LevelImportant:
        return QColor(Qt::yellow);
    case WarningInformationWidget::LevelSerious:
        return QColor(Qt::red);
    default:
        return QColor();
    }
}

} // namespace

WarningInformationWidget *WarningInformationWidget::GetInstance()
{
    // Created on the first call, so that call has to come from the GUI thread once the
    // QApplication exists.
    static WarningInformationWidget *const instance = new WarningInformationWidget;
    return instance;
}

WarningInformationWidget::WarningInformationWidget(QWidget *parent)
    : QWidget(parent)
    , m_pUi(new Ui::WarningInformationWidget)
    , m_pDataBase(nullptr)
    , m_pAlarms(AlarmStore::GetInstance())
{
    m_pUi->setupUi(this);
    setWindowTitle(tr("告警信息"));
    setMinimumSize(900, 650);
    SetupTable();
    m_pUi->warningTextEdit->setReadOnly(true);
    m_pDataBase = DataBaseOperation::GetInstance();
    // The default connection type queues the call when the signal is emitted in another thread, so
    // the table is still rebuilt in the window's own thread.
    connect(m_pAlarms, &AlarmStore::WarningsReplaced, this, &WarningInformationWidget::RefreshView);
}

WarningInformationWidget::~WarningInformationWidget()
{
    delete m_pUi;
}

void WarningInformationWidget::SetupTable()
{
    QTableWidget *table = m_pUi->warningTableWidget;
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The last section takes up the space left over, so the 150 set for column 4 below is not a
    // fixed width.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setShowGrid(true);
    table->setFrameShape(QFrame::StyledPanel);
    table->horizontalHeader()->setFixedHeight(35);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Widths in the order UpdateTable fills the columns: level code, devices, text, level name,
    // time.
    const int widths[] = {70, 150, 500, 70, 150};
    for (int column = 0; column < 5; ++column)
        table->setColumnWidth(column, widths[column]);
    table->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);"));
    table->horizontalHeader()->setStyleSheet(QLatin1String(HeaderStyle));
    table->horizontalScrollBar()->setStyleSheet(
        QString::fromLatin1(ScrollBarStyle).arg(QLatin1String("height:10px;")));
    table->verticalScrollBar()->setStyleSheet(
        QString::fromLatin1(ScrollBarStyle).arg(QLatin1String("width: 10px;")));
}

void WarningInformationWidget::AddWarning(int level, int deviceAId, int deviceBId,
                                          const QString &deviceAName, const QString &deviceBName,
                                          const QString &text)
{
    m_pAlarms->AddWarning(level, deviceAId, deviceBId, deviceAName, deviceBName, text);
}

void WarningInformationWidget::ClearWarnings()
{
    m_pAlarms->ClearWarnings();
}

int WarningInformationWidget::WarningCount() const
{
    return m_pAlarms->WarningCount();
}

QList<AlarmRecord> WarningInformationWidget::Warnings() const
{
    return m_pAlarms->Warnings();
}

QString WarningInformationWidget::LevelName(int level) const
{
    switch (level) {
    case LevelHint:
        return tr("一般提示");
    case LevelOrdinary:
        return tr("普通告警");
    case LevelImportant:
        return tr("重要告警");
    case LevelSerious:
        return tr("严重告警");
    default:
        return QString();
    }
}

void WarningInformationWidget::UpdateTable()
{
    // One copy serves the whole rebuild, so the row count and the rows agree even if another
    // thread changes the list meanwhile.
    const QList<AlarmRecord> warnings = Warnings();
    QTableWidget *table = m_pUi->warningTableWidget;
    if (table->rowCount() > 0) {
        table->clearContents();
        table->setRowCount(0);
    }
    table->setRowCount(warnings.size());
    for (int row = 0; row < warnings.size(); ++row) {
        const AlarmRecord &record = warnings.at(row);
        table->setItem(row, 0, new QTableWidgetItem(QString::number(record.level)));
        // The two-string arg fills both places in one pass, so a "%2" inside the first device name
        // stays plain text.
        table->setItem(row, 1, new QTableWidgetItem(
                                   tr("A：%1 B:%2").arg(record.deviceAName, record.deviceBName)));
        table->setItem(row, 2, new QTableWidgetItem(record.text));
        const QString levelName = LevelName(record.level);
        // An unknown level, say 10005, leaves column 3 without an item; its number still stands in
        // column 0.
        if (!levelName.isEmpty()) {
            auto *levelItem = new QTableWidgetItem(levelName);
            levelItem->setBackground(QBrush(LevelColor(record.level), Qt::SolidPattern));
            table->setItem(row, 3, levelItem);
        }
        table->setItem(row, 4, new QTableWidgetItem(record.time));
    }
}

void WarningInformationWidget::SetWarningList(const QList<AlarmRecord> &warnings)
{
    m_pAlarms->SetWarnings(warnings);
}

void WarningInformationWidget::RefreshView()
{
    // The detail text belongs to a row of the former list, and that row may now hold another
    // alarm.
    m_pUi->warningTextEdit->clear();
    UpdateTable();
}

bool WarningInformationWidget::event(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        m_pUi->retranslateUi(this);
    return QWidget::event(e);
}

// setupUi connects this slot through its name, on_<object>_<signal>; after a rename it would no
// longer be called, with no compile error.
void WarningInformationWidget::on_warningTableWidget_itemClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    const QList<AlarmRecord> warnings = m_pAlarms->Warnings();
    // The list may have become shorter since the table was built, so the clicked row need not
    // exist any more.
    if (row < 0 || row >= warnings.size())
        return;
    const AlarmRecord record = warnings.at(row);
    // This is the time of the click; the alarm's own time stands in column 4 of the table.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss ddd"));
    // Without a database object the SN codes stay empty and the rest of the details is still
    // shown.
    const QString deviceASN = m_pDataBase ? m_pDataBase->GetDeviceSN(record.deviceAId) : QString();
    const QString deviceBSN = m_pDataBase ? m_pDataBase->GetDeviceSN(record.deviceBId) : QString();
    QString detail;
    detail += tr("当前时间：") + now + QLatin1Char('\n');
    // The index counts from 0, so the top row is shown as number 0.
    detail += tr("当前序号:%1").arg(row) + QLatin1Char('\n');
    detail += tr("告警标识:%1").arg(record.level) + QLatin1Char('\n');
    detail += tr("设备A: 设备号：%1 名称：%2 SN码：%3")
                  .arg(QString::number(record.deviceAId), record.deviceAName, deviceASN)
              + QLatin1Char('\n');
    detail += tr("设备B: 设备号：%1 名称：%2 SN码：%3")
                  .arg(QString::number(record.deviceBId), record.deviceBName, deviceBSN)
              + QLatin1Char('\n');
    detail += tr("告警内容:%1").arg(record.text) + QLatin1Char('\n');
    // Set as plain text, so markup characters in an alarm or a device name appear as they are.
    m_pUi->warningTextEdit->setPlainText(detail);
}

// Also connected by name. It only passes the request on as a signal; the table changes when the
// store reports a replaced list.
void WarningInformationWidget::on_updatePushButton_clicked()
{
    emit UpdateWarning();
}

} // namespace tessaran
