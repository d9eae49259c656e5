/*
 * Drives the protocol page of a real main window, opened with a student's account, and compares
 * its table with the workbooks it was read from. Each test starts from a fresh copy of the shipped
 * workbooks in a temporary folder. The window reads them while it starts, so a test that changes
 * the files must do so before it calls CreateWindow. After that a test writes the scene's last
 * query, triggers the protocol action and waits while a timer adds the rows one at a time. Widgets
 * are looked up by object name and slots are invoked by name, so renaming either breaks these
 * tests at run time, not at compile time.
 */
#include "common/platform/WorkbookReader.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsView>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

const QString Mac = QStringLiteral("AA:BB:CC:00:11:33");
// Both endings stop at the opening bracket; the tests append the user id and "]" to match the
// whole message.
const QString Loaded = QString::fromUtf8("配置信息加载成功!请愉快的开始实验吧[");
const QString Finished = QString::fromUtf8("配置信息加载完毕![");

// Cell texts of worksheet sheet (from 0) of a shipped protocol workbook.
QList<QStringList> SheetRows(const QString &fileName, int sheet)
{
    // An unreadable workbook or sheet gives an empty list, so callers have to make sure they got
    // rows before comparing anything.
    QList<QStringList> rows;
    WorkbookReader reader;
    if (!reader.Open(QStringLiteral(BREVIK_WORKDIR_SOURCE "/ProtocalData/") + fileName)
        || !reader.SelectSheet(sheet))
        return rows;
    // The reader counts rows and columns from 1 while sheets count from 0. Six cells are taken per
    // row, so index 5 of a list is sheet column 6, the detail text.
    for (int r = 1; r <= reader.RowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 6; ++c)
            cells << reader.CellText(r, c);
        rows << cells;
    }
    return rows;
}

} // namespace

// The protocol data view: the workbooks read at start, the row feed, the detail pane.
class TestProtocolView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shippedWorkbooksLoaded();
    void rowsOfTheQuery_data();
    void rowsOfTheQuery();
    void oneRowPerTickUpToTheShorterSheet();
    void restartAndKindSwitch();
    void detailOfAClickedRow();
    void unreadableWorkbooks_data();
    void unreadableWorkbooks();
    void callSignallingPort();

private:
    void CreateWindow();
    void InstallFixture();
    template<typename T>
    T *Find(const QString &name) const { return m_window->findChild<T *>(name); }
    QTableWidget *Table() const { return Find<QTableWidget>("m_protocolWidget"); }
    QAction *ProtocolAction() const { return Find<QAction>("m_pProtocolAction"); }
    GraphicsScene *Scene() const
    {
        return static_cast<GraphicsScene *>(Find<QGraphicsView>("m_pCenterMasterGraphView")->scene());
    }
    QString RunInfo() const { return Find<QTextBrowser>("textBrowser")->toPlainText(); }
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem *item = Table()->item(row, column);
        return item ? item->text() : QString("<none>");
    }
    void Query(int kind, bool result)
    {
        Scene()->lastQuery = { kind, result, QStringLiteral("8001"), QStringLiteral("10.1.1.2") };
    }

    // Declared first, so it is destroyed last and the lock outlives the other members.
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    QString m_student;
    std::unique_ptr<BoxRecorder> m_boxes;
    MainWindow *m_window = nullptr;
};

void TestProtocolView::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_student = AddUser("s-protocol", QString::fromUtf8("学生丙"), 2, true, Mac);
    QVERIFY(!m_student.isEmpty());
}

void TestProtocolView::init()
{
    // Tests delete, overwrite or replace workbooks, so the folder is emptied each time.
    // QFile::copy also refuses to overwrite an existing file, and the copies below would fail
    // without this.
    QDir(m_dir.filePath("ProtocalData")).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath("ProtocalData")));
    for (const QString &name : QDir(BREVIK_WORKDIR_SOURCE "/ProtocalData").entryList(QDir::Files))
        QVERIFY(QFile::copy(BREVIK_WORKDIR_SOURCE "/ProtocalData/" + name, m_dir.filePath("ProtocalData/" + name)));
    m_boxes = std::make_unique<BoxRecorder>();
    // The three tests named here change the workbooks first and open the window themselves. The
    // match is on the function name, so a renamed test must be renamed here too; otherwise it
    // would get a window before its files are ready and then a second one that replaces the
    // pointer.
    const QByteArray function = QTest::currentTestFunction();
    if (function != "unreadableWorkbooks" && function != "oneRowPerTickUpToTheShorterSheet"
        && function != "detailOfAClickedRow")
        CreateWindow();
}

void TestProtocolView::cleanup()
{
    // The window goes first, while the recorder still exists.
    delete m_window;
    m_window = nullptr;
    m_boxes.reset();
}

void TestProtocolView::CreateWindow()
{
    m_window = new MainWindow(m_student);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Loading goes on after the window is shown. Either ending counts as done, because some tests
    // expect the load to end with an unreadable workbook.
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo().contains(Loaded) || RunInfo().contains(Finished), 10000);
}

// Worksheet 1 of H323.xls: 12 messages from B3, worksheet 2: 9.
void TestProtocolView::InstallFixture()
{
    QProcess python;
    // Writes the fixture workbooks into the test's own folder and waits for the script to end, so
    // that the files are complete before a window reads them.
    python.start("/usr/bin/python3", { BREVIK_SOURCE_DIR "/tests/common/fixtures/make_xls_fixtures.py",
                                       m_dir.filePath("ProtocalData"), "protocol" });
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
}

void TestProtocolView::shippedWorkbooksLoaded()
{
    // The success line must carry this user's id, and the other ending must not appear beside it.
    QVERIFY(RunInfo().contains(Loaded + m_student + "]"));
    QVERIFY(!RunInfo().contains(Finished));
    QVERIFY(ProtocolAction()->isVisible());
    QVERIFY(ProtocolAction()->isEnabled());
    // A student's tools are released by the end of the load.
    QVERIFY(Find<QToolBar>("mainToolBar")->isEnabled());
    QVERIFY(Find<QAction>("m_pSystemCheckAction")->isEnabled());
}

void TestProtocolView::rowsOfTheQuery_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("sheet");
    // The kind picks the workbook and the result picks the sheet: index 0 for a query that
    // succeeded, index 1 for one that failed.
    QTest::newRow("call:tel succeeded") << 1 << true << "H323.xls" << 0;
    QTest::newRow("call:tel failed") << 1 << false << "H323.xls" << 1;
    QTest::newRow("call:mob succeeded") << 2 << true << "Phone.xls" << 0;
    QTest::newRow("call:mob failed") << 2 << false << "Phone.xls" << 1;
    QTest::newRow("ping succeeded") << 3 << true << "PcTcpIp.xls" << 0;
    QTest::newRow("ping failed") << 3 << false << "PcTcpIp.xls" << 1;
}

void TestProtocolView::rowsOfTheQuery()
{
    QFETCH(int, kind);
    QFETCH(bool, result);
    QFETCH(QString, fileName);
    QFETCH(int, sheet);
    const QList<QStringList> rows = SheetRows(fileName, sheet);
    // Without this check an empty list would match an empty table and the test would pass without
    // comparing a row.
    QVERIFY(!rows.isEmpty());
    Query(kind, result);
    ProtocolAction()->trigger();
    QCOMPARE(Find<QStackedWidget>("m_pMainStackedWidget")->currentIndex(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(Table()->rowCount(), rows.size(), 10000);
    // Waits longer than two ticks of 100 ms after the last row, to show that the feed has stopped
    // and does not start over.
    QTest::qWait(250);
    QCOMPARE(Table()->rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        // The first column is compared as stored, since placeholders are replaced only in sheet
        // columns 2 to 5.
        QCOMPARE(Cell(r, 0), rows.at(r).at(0));
        // Indexes 1 to 4 are sheet columns 2 to 5. The sixth column is left out here because the
        // detail pane shows it.
        for (int c = 1; c < 5; ++c) {
            QString expected = rows.at(r).at(c);
            if (kind == 2)
                expected.replace("pelorine_phoneNumber", "10.1.1.2").replace("pelorine_4gNodeB", "10.1.1.2")
                    .replace("pelorine_4gCoreNet", "10.1.1.2");
            else if (kind == 3)
                expected.replace("pelorine_pc1", "8001").replace("pelorine_pc2", "10.1.1.2");
            else
                expected.replace("pelorine_telIp1", "8001").replace("pelorine_telIp2", "10.1.1.2")
                    .replace("pelorine_ngnfe", "8001").replace("pelorine_telNo1", "8001")
                    .replace("pelorine_telNo2", "10.1.1.2");
            QCOMPARE(Cell(r, c), expected);
            // Expected texts are built from the lists above, so a placeholder missing from them
            // would stay in both sides and compare equal; this line catches it.
            QVERIFY(!Cell(r, c).contains("pelorine_"));
        }
    }
}

void TestProtocolView::oneRowPerTickUpToTheShorterSheet()
{
    // The fixture's first sheet has 12 messages and the second 9. The query below succeeds and so
    // shows the first sheet, yet the feed has to end at min(12, 9) = 9 rows.
    InstallFixture();
    CreateWindow();
    QVERIFY(RunInfo().contains(Loaded));
    Query(1, true);
    QElapsedTimer elapsed;
    elapsed.start();
    ProtocolAction()->trigger();
    // The trigger only clears the table and starts the feed; the first row comes with the first
    // tick, not at once.
    QCOMPARE(Table()->rowCount(), 0);
    QTRY_COMPARE(Table()->rowCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(Table()->rowCount(), 9, 10000);
    // Nine ticks of 100 ms at the least (timers may run up to 5 % early).
    QVERIFY2(elapsed.elapsed() >= 9 * 95, qPrintable(QString::number(elapsed.elapsed())));
    // Four more ticks pass, time enough for a tenth row to show up if the feed ran on.
    QTest::qWait(400);
    QCOMPARE(Table()->rowCount(), 9);
    // Read from the used range: B3 is the first message, column H is dropped.
    QCOMPARE(Cell(0, 0), QString("1"));
    QCOMPARE(Cell(8, 0), QString("9"));
    QCOMPARE(Cell(0, 1), QString("8001"));
    QCOMPARE(Cell(0, 3), QString::fromUtf8("H.225.0 成功"));
    // Row 2, column 4 is the third message's content. Both placeholders in one cell are filled,
    // the first with 8001 and the second with 10.1.1.2.
    QCOMPARE(Cell(2, 4), QString("Setup 8001 -> 10.1.1.2 #3"));
}

void TestProtocolView::restartAndKindSwitch()
{
    Query(3, true);
    ProtocolAction()->trigger();
    QTRY_VERIFY(Table()->rowCount() >= 3);
    // A second trigger in the middle of a feed must empty the table at once and begin again at
    // message 1, not carry on from the old position.
    ProtocolAction()->trigger();
    QVERIFY(Table()->rowCount() == 0);
    QTRY_COMPARE(Table()->rowCount(), 1);
    QCOMPARE(Cell(0, 0), QString("1"));
    QTRY_COMPARE(Table()->rowCount(), 2);
    // A query of another kind stops the feed at the next tick.
    Scene()->lastQuery.kind = 0;
    QTest::qWait(300);
    // The count is at most 3: the two rows seen above and room for one tick already on its way.
    // The second wait then shows that it no longer grows.
    const int rows = Table()->rowCount();
    QVERIFY(rows <= 3);
    QTest::qWait(300);
    QCOMPARE(Table()->rowCount(), rows);
    // With no query at all the view stays empty.
    ProtocolAction()->trigger();
    QTest::qWait(300);
    QCOMPARE(Table()->rowCount(), 0);
}

void TestProtocolView::detailOfAClickedRow()
{
    InstallFixture();
    CreateWindow();
    Query(1, false);
    ProtocolAction()->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(Table()->rowCount(), 9, 10000);
    auto *edit = Find<QTextEdit>("m_protocolEdit");
    // Row 2 is the third message, hence the 3 in the text. The detail keeps its pelorine_telNo2,
    // since column 6 is shown without substitution.
    QMetaObject::invokeMethod(m_window, "on_m_protocolWidget_itemClicked", Q_ARG(QTableWidgetItem *, Table()->item(2, 1)));
    QCOMPARE(edit->toPlainText(), QString::fromUtf8("失败 3\nCalled: pelorine_telNo2\nend"));
    // The same row of worksheet 1 once the query succeeded.
    Query(1, true);
    // The table has not been refilled and still holds the failed query's rows. The new text shows
    // that the sheet is chosen from the last query at the moment of the click.
    QMetaObject::invokeMethod(m_window, "on_m_protocolWidget_itemClicked", Q_ARG(QTableWidgetItem *, Table()->item(2, 1)));
    QCOMPARE(edit->toPlainText(), QString::fromUtf8("成功 3\nCalled: pelorine_telNo2\nend"));
    // A clicked row through the table's own signal.
    emit Table()->itemClicked(Table()->item(0, 0));
    QCOMPARE(edit->toPlainText(), QString::fromUtf8("成功 1\nCalled: pelorine_telNo2\nend"));
    // A null item must be ignored and leave the previous detail in place.
    QMetaObject::invokeMethod(m_window, "on_m_protocolWidget_itemClicked", Q_ARG(QTableWidgetItem *, nullptr));
    QCOMPARE(edit->toPlainText(), QString::fromUtf8("成功 1\nCalled: pelorine_telNo2\nend"));
    // With kind 0 there is no sheet to look in, so a click empties the pane.
    Query(0, true);
    emit Table()->itemClicked(Table()->item(0, 0));
    QCOMPARE(edit->toPlainText(), QString());
}

void TestProtocolView::unreadableWorkbooks_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QStringList>("lines");
    // A workbook that exists but cannot be read hides the action; a missing one only its rows.
    QTest::addColumn<bool>("actionShown");
    QTest::newRow("missing workbook") << QStringList{ "Phone.xls" } << QString()
                                      << QStringList{ QString::fromUtf8("协议数据文件 ProtocalData/Phone.xls 不存在") }
                                      << true;
    QTest::newRow("text file named .xls")
        << QStringList() << "SIP.xls"
        << QStringList{ QString::fromUtf8("协议数据文件 ProtocalData/SIP.xls 无法加载: SIP.xls 不是 Excel 工作簿") }
        << false;
    QTest::newRow("no folder") << QStringList{ "PcTcpIp.xls", "H323.xls", "Phone.xls", "SIP.xls" } << QString()
                               << QStringList{ QString::fromUtf8("ProtocalData/PcTcpIp.xls 不存在"),
                                               QString::fromUtf8("ProtocalData/H323.xls 不存在"),
                                               QString::fromUtf8("ProtocalData/Phone.xls 不存在"),
                                               QString::fromUtf8("ProtocalData/SIP.xls 不存在") }
                               << true;
}

void TestProtocolView::unreadableWorkbooks()
{
    QFETCH(QStringList, removed);
    QFETCH(QString, broken);
    QFETCH(QStringList, lines);
    QFETCH(bool, actionShown);
    for (const QString &name : removed)
        QVERIFY(QFile::remove(m_dir.filePath("ProtocalData/" + name)));
    // Four removed names mean all the workbooks, and that case also takes away the folder itself.
    if (removed.size() == 4)
        QVERIFY(QDir(m_dir.filePath("ProtocalData")).removeRecursively());
    if (!broken.isEmpty()) {
        QFile file(m_dir.filePath("ProtocalData/" + broken));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One line of comma-separated text replaces the workbook: the file still exists under its
        // .xls name but cannot be read as one.
        file.write("序号,源地址\n");
    }
    CreateWindow();
    // Exactly one of the two endings is expected. Missing files still end in the success line;
    // only a file that exists but cannot be read leads to the other.
    QCOMPARE(RunInfo().contains(Finished + m_student + "]"), !actionShown);
    QCOMPARE(RunInfo().contains(Loaded + m_student + "]"), actionShown);
    for (const QString &line : lines)
        QVERIFY2(RunInfo().contains(line), qPrintable(RunInfo()));
    QCOMPARE(ProtocolAction()->isVisible(), actionShown);
    QVERIFY(Find<QToolBar>("mainToolBar")->isEnabled());
    // Workbooks that were read still feed the view; a missing one's query shows no rows.
    if (!removed.contains("H323.xls")) {
        Query(1, true);
        // Invoked by name because the action is hidden in the broken case and could not be
        // triggered there.
        QMetaObject::invokeMethod(m_window, "SetProtocol");
        QTRY_VERIFY(Table()->rowCount() >= 1);
    }
    if (removed.contains("Phone.xls")) {
        // Kind 2 reads Phone.xls. Rows left by the query above must be cleared, and three ticks
        // may add none.
        Query(2, true);
        QMetaObject::invokeMethod(m_window, "SetProtocol");
        QTest::qWait(300);
        QCOMPARE(Table()->rowCount(), 0);
    }
}

// Port 1720 is H.225 call signalling; the H.245 address has a port of its own.
void TestProtocolView::callSignallingPort()
{
    for (int sheet = 0; sheet < 2; ++sheet) {
        bool signalling = false;
        for (const QStringList &row : SheetRows("H323.xls", sheet)) {
            const QString &detail = row.at(5);
            // The detail of one message must not name both the H.245 address and port 1720.
            QVERIFY2(!(detail.contains("h245Address") && detail.contains("1720")), qPrintable(detail));
            signalling = signalling || (row.at(3).startsWith("H.225") && detail.contains(QString::fromUtf8("H.225 呼叫信令, 端口 1720")));
        }
        // Each of the two sheets needs at least one H.225 message naming the port. A sheet that
        // could not be read gives no rows and fails here as well.
        QVERIFY(signalling);
    }
}

QTEST_MAIN(TestProtocolView)
#include "tst_protocolview.moc"
