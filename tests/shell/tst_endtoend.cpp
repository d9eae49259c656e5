/*
 * Runs one main window through a whole session against a simulator started as a child process,
 * once for each row of a table of network descriptions. A row adds its own user, lets the child
 * store scene rows, then triggers the window's actions in sequence: synchronise, self-check,
 * start, stop, synchronise again, quit. The two processes exchange UDP datagrams, so progress is
 * followed by polling the window's run information text and the child's output. After the first
 * synchronisation the table's numbers are compared with both the database and the items in the
 * scene.
 */
#include "tests/support/BoxRecorder.h"
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/UdpPorts.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsItemLine.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QAction>
#include <QGraphicsView>
#include <QProcess>
#include <QTextBrowser>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;
using namespace TestDatabase;

namespace {

const QString Mac = QStringLiteral("AA:BB:CC:00:11:33");

} // namespace

// Tessaran's main window against the Brannock stand-in running as its own process: the
// stand-in stores its scene rows, sends its batches when Tessaran announces itself, sends its
// queries once the system runs and ends when the system stops; Harlowen's quit order ends it all.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scenario_data();
    void scenario();

private:
    QString RunInfo() const;

    // Declared first, so destroyed last: the port lock is held until the directory and the
    // recorder below are gone.
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    // Made once and shared by the rows, which is why scenario() clears it before it looks at the
    // boxes of the quit step.
    std::unique_ptr<BoxRecorder> m_boxes;
    MainWindow *m_window = nullptr;
};

void TestEndToEnd::initTestCase()
{
    // A failed check here makes Qt Test skip the scenario rows, so none of them runs without the
    // ports, the directory and the database.
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_boxes = std::make_unique<BoxRecorder>();
}

QString TestEndToEnd::RunInfo() const
{
    // Plain text, so the checks match words without the browser's markup. Needs m_window to be
    // set.
    return m_window->findChild<QTextBrowser *>("textBrowser")->toPlainText();
}

void TestEndToEnd::scenario_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<int>("deviceParts");
    QTest::addColumn<int>("cableParts");
    QTest::addColumn<QStringList>("serialNumbers");
    QTest::addColumn<int>("cables");
    QTest::addColumn<int>("sceneDevices");
    QTest::addColumn<int>("mapConnections");
    QTest::addColumn<int>("alarms");
    QTest::addColumn<bool>("connected");

    // Parts are messages, not rows: here 4 device messages carry 8 serial numbers and 4 cable
    // messages carry 7 cables. Apart from file and user, this row differs from the next in its 5
    // alarms and the failed connection.
    QTest::newRow("IP network with faults")
        << "ip-network-faults.json" << "e2e-faults" << 4 << 4
        << QStringList{"SN-HUB1", "SN-HUB2", "SN-PAD1", "SN-PAD2", "SN-PC1", "SN-PC2", "SN-R1", "SN-V1"} << 7 << 4 << 8
        << 5 << false;
    QTest::newRow("IP network") << "ip-network.json" << "e2e-ip" << 4 << 4
                                << QStringList{"SN-HUB1", "SN-HUB2", "SN-PAD1", "SN-PAD2", "SN-PC1", "SN-PC2", "SN-R1",
                                               "SN-V1"}
                                << 7 << 4 << 8 << 0 << true;
    QTest::newRow("dispatch network") << "dispatch-network.json" << "e2e-dispatch" << 2 << 2
                                      << QStringList{"SN-DD1", "SN-DD2", "SN-MDS1", "SN-MDSSUB1"} << 3 << 4 << 3 << 0
                                      << true;
}

void TestEndToEnd::scenario()
{
    QFETCH(QString, file);
    QFETCH(QString, plainId);
    QFETCH(int, deviceParts);
    QFETCH(int, cableParts);
    QFETCH(QStringList, serialNumbers);
    QFETCH(int, cables);
    QFETCH(int, sceneDevices);
    QFETCH(int, mapConnections);
    QFETCH(int, alarms);
    QFETCH(bool, connected);

    // The returned id, not plainId, is what the child and the window are given; an empty one means
    // the user was not stored.
    const QString storedId = AddUser(plainId, plainId, 2, true, Mac, QStringLiteral("7"));
    QVERIFY(!storedId.isEmpty());

    QProcess sim;
    // The same directory that PrepareDatabase() was given.
    sim.setWorkingDirectory(m_dir.path());
    // With merged channels the reads below also return what the child writes to its error stream,
    // so the failure messages show it too.
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(BRANNOCK_SIM_EXE, {"--scenario", QStringLiteral(BRANNOCK_SCENARIO_DIR "/") + file, "--write-scene",
                                 "--write-project", "--user", storedId, "--send-batches", "--batches-on", "qtOpenCmd",
                                 "--send-queries", "--queries-on", "cmd:start", "--exit-on", "cmd:stop",
                                 "--timeout-ms", "120000"});
    QVERIFY(sim.waitForStarted());
    QByteArray output;
    // Each poll takes just the new bytes, so they are appended and the whole text is searched; a
    // phrase split over two reads is still found. The child must listen before the window is
    // built, because a datagram sent to an unbound port is lost.
    QTRY_VERIFY_WITH_TIMEOUT((output += sim.readAllStandardOutput()).contains("listening on 8788"), 10000);
    QVERIFY2(output.contains("scene rows stored for project 7"), output.constData());

    // One Tessaran process serves one user: the rows share the process's local cache, so the
    // previous row's devices (same serial numbers) are dropped first.
    LocalCache::GetInstance()->ClearLocalData();
    m_window = new MainWindow(storedId);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    auto *scene = static_cast<GraphicsScene *>(m_window->findChild<QGraphicsView *>("m_pCenterMasterGraphView")->scene());
    QAction *centralManagement = m_window->findChild<QAction *>("m_pCenterMasterAction");

    // Tessaran's "qtOpenCmd" makes the stand-in send its batches.
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo().contains(QString::fromUtf8("接收到连线数目:%1").arg(cableParts)), 15000);
    // Checked without waiting: the device parts must have been handled by the time the last cable
    // part is reported.
    QVERIFY(RunInfo().contains(QString::fromUtf8("接收到设备数目:%1").arg(deviceParts)));

    // Synchronise: rows and drawn items.
    centralManagement->trigger();
    // The action stays disabled while the synchronisation runs. Seeing it disabled first gives the
    // wait below its meaning; otherwise that wait would pass at once.
    QVERIFY(!centralManagement->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(centralManagement->isEnabled(), 30000);
    QStringList stored = Column("SELECT device_SNcode FROM tb_common_device WHERE user_id = ? AND project_id = ?",
                                {storedId, "7"});
    // The query has no ORDER BY, so the result is sorted to match the table's lists, which are
    // written in sorted order.
    stored.sort();
    QCOMPARE(stored, serialNumbers);
    QCOMPARE(Column("SELECT COUNT(*) FROM tb_common_device_connection WHERE user_id = ? AND project_id = ?",
                    {storedId, "7"}),
             QStringList{QString::number(cables)});
    QCOMPARE(scene->deviceItems.size(), serialNumbers.size());
    QCOMPARE(scene->lineItems.size(), cables);
    QStringList drawn;
    for (GraphicsItemDevice *item : scene->deviceItems) {
        drawn.append(item->Record().device_SNcode);
        // Being in the list is not enough; the item must also have been added to this scene.
        QVERIFY(item->scene() == scene);
    }
    drawn.sort();
    QCOMPARE(drawn, serialNumbers);
    QCOMPARE(Column("SELECT COUNT(*) FROM SceneDevice WHERE UserId = ? AND ProjectId = ?", {storedId, "7"}),
             QStringList{QString::number(sceneDevices)});
    QCOMPARE(Column("SELECT COUNT(*) FROM MapConnection WHERE UserId = ? AND ProjectId = ?", {storedId, "7"}),
             QStringList{QString::number(mapConnections)});
    QCOMPARE(Column("SELECT COUNT(*) FROM HomeMap WHERE UserId = ? AND ProjectId = ?", {storedId, "7"}),
             QStringList{"1"});

    // Self-check, then start: the stand-in gets "cmd:start" and sends its query.
    m_window->findChild<QAction *>("m_pSystemCheckAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo().contains(QString::fromUtf8("系统自检已完成,自检结果请关注系统告警!")), 60000);
    QCOMPARE(WarningInformationWidget::GetInstance()->WarningCount(), alarms);
    m_window->findChild<QAction *>("m_pSysStartAction")->trigger();
    QVERIFY(scene->started);
    // The length counts a closing null byte: 9 characters of "cmd:start" plus 1 give 10.
    QVERIFY(RunInfo().contains(QString::fromUtf8("系统已开启！发送命令-cmd:start len:10")));
    // The answer to the child's query has to be logged before the stop below, since the child ends
    // on "cmd:stop".
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo().contains(QString::fromUtf8("系统发送信息[长度:")), 15000);

    // Stop: the stand-in gets "cmd:stop" and ends.
    m_window->findChild<QAction *>("m_pSysCloseAction")->trigger();
    QVERIFY(!scene->started);
    QVERIFY(sim.waitForFinished(15000));
    // Collects what the child wrote since the last read; the checks on the commands it received
    // depend on it.
    output += sim.readAllStandardOutput();
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(output.contains("[8788] 127.0.0.1 qtOpenCmd"));
    QVERIFY(output.contains("[8788] 127.0.0.1 cmd:start"));
    QVERIFY2(output.contains(connected ? "\"is_connect\":true" : "\"is_connect\":false"), output.constData());
    QVERIFY(output.contains("[8788] 127.0.0.1 cmd:stop"));

    // A second synchronisation with the same batches keeps the same rows.
    centralManagement->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(centralManagement->isEnabled(), 30000);
    // The child has ended, so this run works from batches received earlier. Adding instead of
    // replacing would turn 8 items into 16.
    QCOMPARE(scene->deviceItems.size(), serialNumbers.size());

    // Harlowen's quit order: the notice, then the program's event loop ends with 0.
    m_boxes->Clear();
    QTimer::singleShot(0, []() {
        SendDatagram(UdpPorts::TessaranControl, CtrlFrameHeader::BuildFrame(CTRL_FRAME_QUIT, 1, 3, CtrlFrameHeader::IntPayload(1)));
    });
    // Ends the loop with 7 if the quit order has no effect, so the test fails instead of hanging.
    QTimer::singleShot(15000, qApp, []() { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("Quillmarsh-调试程序接收指令,即将退出")});
    QCOMPARE(m_boxes->Boxes().first().title, QString::fromUtf8("Quillmarsh-系统调试"));
    QCOMPARE(m_boxes->Boxes().first().autoCloseMs, 3000);

    // The next row builds its own window on the same UDP ports, so this one has to go first.
    delete m_window;
    m_window = nullptr;
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
