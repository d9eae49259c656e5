/*
 * Checks the alarm window through its single shared instance: which alarms are kept, how they
 * appear in the table and what a click writes to the detail field. AddWarning puts records into a
 * list, UpdateTable copies that list into the table, and the click slot uses the row number to
 * find the record again. The list can therefore be newer than the table, and several tests work in
 * exactly that gap. Because the instance outlives each test, init empties the list, but table
 * rows, detail text and window title carry over. Two tests change the list from a worker thread,
 * while the table is touched on the GUI thread.
 */
#include "tessaran/params/WarningInformationWidget.h"

#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tests/support/RecordBuilders.h"
#include "tests/support/TestWorkDir.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

using namespace tessaran;

namespace {

// Adds alarms from a worker thread; every third text repeats an earlier one.
class AddingThread : public QThread
{
public:
    explicit AddingThread(int count)
        : m_count(count)
    {
    }

protected:
    // Runs on the worker thread and competes with the GUI thread for the widget's list.
    void run() override
    {
        WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
        for (int i = 0; i < m_count; ++i) {
            // For i = 0, 1, 2, 3, 4, 5 the keys are 0, 1, 1, 3, 4, 4, so each group of three
            // yields two different texts.
            const int key = (i % 3 == 2) ? i - 1 : i;
            // Level, device numbers and name differ even where the text repeats. The repeat must
            // be dropped all the same, since the text alone decides.
            widget->AddWarning(10001 + i % 4, i, i + 1, QStringLiteral("设备%1").arg(i), QString(),
                               QStringLiteral("线程告警%1").arg(key));
        }
    }

private:
    int m_count;
};

} // namespace

class TestWarningInformationWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Has to stay ahead of languageChangeRetranslates. Slots run in the order of declaration, and
    // that test changes the title of the shared widget for good.
    void formIsBuilt();
    void duplicateTextIsDropped();
    void clearingRestartsIndices();
    void tableShowsRecords_data();
    void tableShowsRecords();
    void emptyListGivesNoRows();
    void detailTextForClickedRow();
    void detailTextShowsStoredSerialNumber();
    void clickOnVanishedRowChangesNothing();
    void buttonEmitsUpdateWarning();
    void languageChangeRetranslates();
    void setWarningListReplaces();
    void setWarningListFromWorkerRefreshesOnGuiThread();
    void workerAddsWhileGuiRefreshes();

private:
    QTableWidget *Table() const;
    QTextEdit *Detail() const;
};

// Looks the table up by its object name, so renaming it in the form makes this return null.
QTableWidget *TestWarningInformationWidget::Table() const
{
    return WarningInformationWidget::GetInstance()->findChild<QTableWidget *>(QStringLiteral("warningTableWidget"));
}

QTextEdit *TestWarningInformationWidget::Detail() const
{
    return WarningInformationWidget::GetInstance()->findChild<QTextEdit *>(QStringLiteral("warningTextEdit"));
}

// Empties the list and with it the memory of known texts. Rows drawn by the previous test stay in
// the table until it is refreshed.
void TestWarningInformationWidget::init()
{
    WarningInformationWidget::GetInstance()->ClearWarnings();
}

void TestWarningInformationWidget::formIsBuilt()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    QCOMPARE(widget, WarningInformationWidget::GetInstance());
    QVERIFY(!widget->isVisible());
    // Without a parent it is a window of its own, and asking for the instance does not show it.
    QVERIFY(!widget->parent());
    QCOMPARE(widget->objectName(), QStringLiteral("WarningInformationWidget"));
    QCOMPARE(widget->windowTitle(), QStringLiteral("告警信息"));
    QCOMPARE(widget->minimumSize(), QSize(900, 650));
    QTableWidget *table = Table();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 5);
    // The other tests rely on this column order: code, source, cause, level, time.
    const QStringList headers{"警告标识", "警告源", "可能原因", "告警级别", "上报时间"};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(table->horizontalHeaderItem(column)->text(), headers.at(column));
    QCOMPARE(table->columnWidth(2), 500);
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(Detail()->isReadOnly());
    auto *button = widget->findChild<QPushButton *>(QStringLiteral("updatePushButton"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("更新信息"));
}

void TestWarningInformationWidget::duplicateTextIsDropped()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    widget->AddWarning(10003, 1, 2, QStringLiteral("基站1"), QStringLiteral("核心网1"), QStringLiteral("链路不通"));
    // Differs from the first alarm only in its level, the next one only in its devices; both are
    // dropped and the first record stays as it was.
    widget->AddWarning(10004, 1, 2, QStringLiteral("基站1"), QStringLiteral("核心网1"), QStringLiteral("链路不通"));
    widget->AddWarning(10003, 5, 6, QStringLiteral("基站2"), QStringLiteral("核心网2"), QStringLiteral("链路不通"));
    // The trailing blank makes this a different text, as the comparison does not trim.
    widget->AddWarning(10003, 1, 2, QStringLiteral("基站1"), QStringLiteral("核心网1"), QStringLiteral("链路不通 "));
    const QList<AlarmRecord> warnings = widget->Warnings();
    QCOMPARE(widget->WarningCount(), 2);
    QCOMPARE(warnings.at(0).level, 10003);
    QCOMPARE(warnings.at(0).deviceAName, QStringLiteral("基站1"));
    QCOMPARE(warnings.at(1).text, QStringLiteral("链路不通 "));
    // The index is 1 and not 3: dropped alarms use up no number.
    QCOMPARE(warnings.at(1).index, 1);
    // AddWarning is given no time; it stamps the record itself, in the form 2024.01.31 08:05:09.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(warnings.at(0).time).hasMatch());
}

void TestWarningInformationWidget::clearingRestartsIndices()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("甲"));
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("乙"));
    widget->ClearWarnings();
    QCOMPARE(widget->WarningCount(), 0);
    // This text was known before the clearing. That it is accepted now shows that the duplicate
    // check forgets along with the list.
    widget->AddWarning(10002, 0, 0, QString(), QString(), QStringLiteral("乙"));
    QCOMPARE(widget->WarningCount(), 1);
    QCOMPARE(widget->Warnings().first().index, 0);
}

void TestWarningInformationWidget::tableShowsRecords_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("levelName");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("hint") << 10001 << QStringLiteral("一般提示") << QColor(Qt::lightGray);
    QTest::newRow("ordinary") << 10002 << QStringLiteral("普通告警") << QColor(Qt::gray);
    QTest::newRow("important") << 10003 << QStringLiteral("重要告警") << QColor(Qt::yellow);
    QTest::newRow("serious") << 10004 << QStringLiteral("严重告警") << QColor(Qt::red);
    // An empty level name marks the row for which no level cell is expected; the colour is then
    // not looked at.
    QTest::newRow("unknown code") << 42 << QString() << QColor();
}

void TestWarningInformationWidget::tableShowsRecords()
{
    QFETCH(int, level);
    QFETCH(QString, levelName);
    QFETCH(QColor, colour);
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    // Draws an old row first, so the single row expected below proves that UpdateTable rebuilds
    // the table instead of appending to it.
    widget->AddWarning(10001, 1, 2, QStringLiteral("旧"), QString(), QStringLiteral("旧告警"));
    widget->UpdateTable();
    widget->ClearWarnings();
    // The markers %1 and %2 would be replaced if the texts went through chained arg() calls, and
    // the tags would vanish if they were read as markup. Both have to arrive unchanged.
    widget->AddWarning(level, 3, 4, QStringLiteral("调度台%2"), QStringLiteral("<b>服务器</b>"), QStringLiteral("原因%1"));
    widget->UpdateTable();
    QTableWidget *table = Table();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QString::number(level));
    // The colon after A is the full-width one, the colon after B the plain one.
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("A：调度台%2 B:<b>服务器</b>"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("原因%1"));
    // The cell shows the time stored with the record, not the time of drawing.
    QCOMPARE(table->item(0, 4)->text(), widget->Warnings().first().time);
    if (levelName.isEmpty()) {
        // An unknown code leaves the level cell without an item, while the other cells are filled
        // as usual.
        QCOMPARE(table->item(0, 3), nullptr);
        return;
    }
    QCOMPARE(table->item(0, 3)->text(), levelName);
    QCOMPARE(table->item(0, 3)->background().color(), colour);
    // A brush without a pattern can carry the right colour and still paint nothing, so the style
    // is checked too.
    QCOMPARE(table->item(0, 3)->background().style(), Qt::SolidPattern);
}

void TestWarningInformationWidget::emptyListGivesNoRows()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("x"));
    widget->UpdateTable();
    widget->ClearWarnings();
    widget->UpdateTable();
    QCOMPARE(Table()->rowCount(), 0);
}

void TestWarningInformationWidget::detailTextForClickedRow()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("第一条"));
    widget->AddWarning(10004, 7, 0, QStringLiteral("<i>摄像头</i>"), QString(), QStringLiteral("第二条"));
    widget->UpdateTable();
    QTableWidgetItem *item = Table()->item(1, 2);
    QVERIFY(item);
    // Calling the slot by name through the meta object works whatever its access level, and it
    // returns false if the name or the argument type no longer fits.
    QVERIFY(QMetaObject::invokeMethod(widget, "on_warningTableWidget_itemClicked",
                                      Q_ARG(QTableWidgetItem *, item)));
    const QString detail = Detail()->toPlainText();
    // The text closes with a line break, which is cut off below so that split does not yield an
    // empty seventh line.
    QVERIFY(detail.endsWith(QLatin1Char('\n')));
    const QStringList lines = detail.left(detail.size() - 1).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("当前时间：")));
    // The date and time are followed by one more word, whose content is left open.
    QVERIFY(QRegularExpression(QStringLiteral("^当前时间：\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d \\S+$"))
                .match(lines.at(0)).hasMatch());
    // The number counts from 0, so the second alarm shows 1.
    QCOMPARE(lines.at(1), QStringLiteral("当前序号:1"));
    QCOMPARE(lines.at(2), QStringLiteral("告警标识:10004"));
    // Here the name contains tags that are still readable in the plain text, so the detail is not
    // interpreted as HTML.
    QCOMPARE(lines.at(3), QStringLiteral("设备A: 设备号：7 名称：<i>摄像头</i> SN码："));
    QCOMPARE(lines.at(4), QStringLiteral("设备B: 设备号：0 名称： SN码："));
    QCOMPARE(lines.at(5), QStringLiteral("告警内容:第二条"));
}

void TestWarningInformationWidget::detailTextShowsStoredSerialNumber()
{
    // Declared first so that it outlives the database connection, which is closed at the end of
    // the test.
    TestWorkDir workDir;
    QVERIFY(workDir.isValid());
    QVERIFY(DataBaseManager::Connect());
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    UserInfo_t user;
    user.user_id = QStringLiteral("a1b2");
    user.user_projectid = QStringLiteral("1");
    database->SetCurrentUser(user);
    const DeviceRecord device = RecordBuilders::Device(QStringLiteral("device_01_lte"), QStringLiteral("基站1"),
                                                       QStringLiteral("SN-0042"));
    QVERIFY(database->InsertUserDevice(device, user.user_id, user.user_projectid));
    // The number is assigned by the database, so it is asked for rather than assumed.
    const int id = database->GetDeviceIdBySN(device.device_SNcode);
    QVERIFY(id > 0);

    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    // Device A is the stored one. The number id + 1000 belongs to no device inserted here, so the
    // SN part of device B has to stay empty.
    widget->AddWarning(10003, id, id + 1000, device.device_name, QStringLiteral("无"), QStringLiteral("板卡缺失"));
    widget->UpdateTable();
    // Another column than in the previous test; only the row of the clicked item counts.
    QVERIFY(QMetaObject::invokeMethod(widget, "on_warningTableWidget_itemClicked",
                                      Q_ARG(QTableWidgetItem *, Table()->item(0, 4))));
    const QStringList lines = Detail()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.at(3), QStringLiteral("设备A: 设备号：%1 名称：基站1 SN码：SN-0042").arg(id));
    QCOMPARE(lines.at(4), QStringLiteral("设备B: 设备号：%1 名称：无 SN码：").arg(id + 1000));
    QSqlDatabase::database().close();
}

void TestWarningInformationWidget::clickOnVanishedRowChangesNothing()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("a"));
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("b"));
    widget->UpdateTable();
    Detail()->setPlainText(QStringLiteral("原文"));
    // The list is empty now, but the table still has its two rows because UpdateTable is not
    // called. The click on row 1 thus points past the end of the list and must leave the text
    // alone.
    widget->ClearWarnings();
    QVERIFY(QMetaObject::invokeMethod(widget, "on_warningTableWidget_itemClicked",
                                      Q_ARG(QTableWidgetItem *, Table()->item(1, 0))));
    QCOMPARE(Detail()->toPlainText(), QStringLiteral("原文"));
}

void TestWarningInformationWidget::buttonEmitsUpdateWarning()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    QSignalSpy spy(widget, &WarningInformationWidget::UpdateWarning);
    widget->findChild<QPushButton *>(QStringLiteral("updatePushButton"))->click();
    // A count of exactly 1 also rules out that the button is connected twice.
    QCOMPARE(spy.count(), 1);
}

void TestWarningInformationWidget::languageChangeRetranslates()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    // Sent directly, so the texts are already replaced when sendEvent returns. The title 告警信息 seen
    // by formIsBuilt gives way to Form, while the headers keep their wording.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(widget, &change);
    QCOMPARE(widget->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(Table()->horizontalHeaderItem(3)->text(), QStringLiteral("告警级别"));
}

void TestWarningInformationWidget::setWarningListReplaces()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    widget->AddWarning(10001, 0, 0, QString(), QString(), QStringLiteral("旧"));
    Detail()->setPlainText(QStringLiteral("细节"));
    AlarmRecord record;
    record.level = 10002;
    record.text = QStringLiteral("新");
    // The same record twice gives two entries: unlike AddWarning, this call takes the list as it
    // is. On the GUI thread it also redraws the table and clears the detail text at once.
    widget->SetWarningList({record, record});
    QCOMPARE(widget->WarningCount(), 2);
    QCOMPARE(Table()->rowCount(), 2);
    QVERIFY(Detail()->toPlainText().isEmpty());
}

void TestWarningInformationWidget::setWarningListFromWorkerRefreshesOnGuiThread()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    // Brings the table down to no rows, as init has emptied only the list. The later check for 0
    // rows depends on it.
    widget->UpdateTable();
    Detail()->setPlainText(QStringLiteral("细节"));
    AlarmRecord record;
    record.level = 10003;
    record.text = QStringLiteral("线程替换");
    // The thread returned by create belongs to the caller. The scoped pointer deletes it at the
    // end of the test, after wait has seen it finish.
    QScopedPointer<QThread> worker(QThread::create([widget, record]() { widget->SetWarningList({record}); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QCOMPARE(widget->WarningCount(), 1);
    // The list is already replaced, but the table is not: wait blocks without handling events, so
    // the refresh is still queued for this thread. QTRY_COMPARE below runs the event loop and lets
    // it happen.
    QCOMPARE(Table()->rowCount(), 0);
    QTRY_COMPARE(Table()->rowCount(), 1);
    QCOMPARE(Table()->item(0, 2)->text(), QStringLiteral("线程替换"));
    QVERIFY(Detail()->toPlainText().isEmpty());
}

void TestWarningInformationWidget::workerAddsWhileGuiRefreshes()
{
    WarningInformationWidget *widget = WarningInformationWidget::GetInstance();
    const int count = 3000;
    AddingThread worker(count);
    worker.start();
    QTableWidget *table = Table();
    int refreshes = 0;
    // The second condition guarantees one pass even if the worker is done before the loop starts.
    while (!worker.isFinished() || refreshes == 0) {
        widget->UpdateTable();
        ++refreshes;
        // Taken after the refresh, so the list may have grown in the meantime but cannot be
        // shorter than the table. Records are only appended, which is why each shown row must
        // still match the entry at the same position.
        const QList<AlarmRecord> listed = widget->Warnings();
        QVERIFY(listed.size() >= table->rowCount());
        for (int row = 0; row < table->rowCount(); ++row) {
            QCOMPARE(table->item(row, 2)->text(), listed.at(row).text);
            QCOMPARE(listed.at(row).index, row);
        }
    }
    QVERIFY(worker.wait(10000));
    // The worker may have added alarms after the last refresh in the loop, so the table is drawn
    // once more.
    widget->UpdateTable();
    // One alarm in three is a repeat: 3000 - 1000 = 2000 remain.
    const int distinct = count - count / 3;
    QCOMPARE(widget->WarningCount(), distinct);
    QCOMPARE(table->rowCount(), distinct);
    const QList<AlarmRecord> listed = widget->Warnings();
    // The indices have no gaps or repeats, although the list was read and drawn while it grew.
    for (int i = 0; i < listed.size(); ++i)
        QCOMPARE(listed.at(i).index, i);
}

QTEST_MAIN(TestWarningInformationWidget)
#include "tst_warninginformationwidget.moc"
