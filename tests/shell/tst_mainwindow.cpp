/*
 * Exercises the complete main window from outside: it finds widgets by object name, triggers
 * actions and sends datagrams to the window's UDP ports. Results are read from the run information
 * text, the scene, the recorded message boxes and two catchers bound to the ports of the peer
 * programs. init() sets up recorder and catchers before a window exists, because the window
 * already sends and shows things while it is built. CreateWindow() then waits until the receiving
 * side works and clears away what the start produced, so a test sees its own effects. Files in the
 * working directory outlive a window, so tests that depend on one set or remove it themselves.
 */
#include "common/PeerText.h"
#include "tessaran/shell/AppTranslator.h"
#include "tests/support/BoxRecorder.h"
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/UdpPorts.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QSettings>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUdpSocket>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

const QString Mac = QStringLiteral("AA:BB:CC:00:11:22");

// Install messages and the window's own commands end with a null byte on the wire. Chat texts are
// sent without it.
QByteArray Raw(const QString &text)
{
    return text.toUtf8() + QByteArray(1, '\0');
}

// An empty device list will do, because the window's counter goes by message parts and not by the
// devices inside them.
QString DeviceMessage(int id, const QString &metaData = QStringLiteral("{\"devices\":[]}"))
{
    return QStringLiteral("{\"dataType\":\"deviceInfo\",\"id\":%1,\"metaData\":%2}").arg(id).arg(metaData);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void userTypes_data();
    void userTypes();
    void controlFrames_data();
    void controlFrames();
    void quitFrameOfOtherLength();
    void deviceBatches();
    void cableMessageNamingDevices();
    void connectivityQueryAnswered();
    void queryWithoutTimeIgnored();
    void queriesAndBatchesGoFirst();
    void chatText();
    void runInfoEscapesPeerText();
    void runInfoKeepsAtMostFiveThousandLines();
    void runInfoCutsLongDatagrams();
    void busyPortExplained();
    void centralManagementWithoutBatch();
    void systemStartNeedsSelfCheck();
    void systemStopSendsStop();
    void startAfterSelfCheck();
    void centralManagementStopsARunningSystem();
    void modes_data();
    void modes();
    void pointerModes();
    void parameterDialogToggle();
    void quitCancelled();
    void quitConfirmed();
    void zoomAndReset();
    void scenePreview();
    void routeShow();
    void routeShowLoopsUntilResize();
    void routeShowEndingByItself();
    void routeShowWithoutPath();
    void pathBlinking();
    void themeCycle();
    void transparency_data();
    void transparency();
    void statusBarToggle();
    void clockAndTimes();
    void languageSwitch();
    void dockToggle();

private:
    MainWindow *Window() const { return m_window; }
    // A missing child gives null after a warning with its name. Callers use the result directly,
    // so the warning shows which name was wrong.
    template<typename T>
    T *Find(const QString &name) const
    {
        T *child = m_window->findChild<T *>(name);
        if (!child)
            qWarning() << "no child" << name;
        return child;
    }
    QAction *Action(const QString &name) const { return Find<QAction>(name); }
    // Looked up afresh on each call, since themeCycle() replaces the window within a test. The
    // cast is unchecked and relies on the view holding a GraphicsScene.
    GraphicsScene *Scene() const
    {
        return static_cast<GraphicsScene *>(Find<QGraphicsView>("m_pCenterMasterGraphView")->scene());
    }
    QString RunInfo() const { return Find<QTextBrowser>("textBrowser")->toPlainText(); }
    int RunInfoCount(const QString &text) const { return RunInfo().count(text); }
    void CreateWindow(const QString &userId);
    void SetPath(int segments);

    // Declared first and therefore destroyed last, after the catchers that use the locked ports.
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    QString m_student;
    QString m_teacher;
    QString m_admin;
    QString m_oddType;
    std::unique_ptr<UdpCatcher> m_brannock;
    std::unique_ptr<UdpCatcher> m_harlowen;
    std::unique_ptr<BoxRecorder> m_boxes;
    // The boxes shown while the window was built.
    QList<MessageBoxRequest> m_startBoxes;
    // Set by CreateWindow() or by the test itself and deleted in cleanup(). The helpers above
    // dereference it, so they need a window to exist.
    MainWindow *m_window = nullptr;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    // The third argument is the user type that userTypes() tells apart: 0 administrator, 1
    // teacher, 2 student. Type 7 stands for a value with no meaning to the window. The users are
    // added once and shared by the tests.
    m_student = AddUser("s-main", QString::fromUtf8("学生甲"), 2, true, Mac);
    m_teacher = AddUser("t-main", QString::fromUtf8("教师乙"), 1, true, Mac);
    m_admin = AddUser("a-main", "admin", 0, true, Mac);
    m_oddType = AddUser("x-main", "odd", 7, true, Mac);
    QVERIFY(!m_student.isEmpty() && !m_teacher.isEmpty() && !m_admin.isEmpty() && !m_oddType.isEmpty());
    // languageSwitch() needs the translations in place.
    QVERIFY(InstallTranslations());
}

void TestMainWindow::init()
{
    // The recorder and both catchers must exist before the window does: building it shows a notice
    // box and sends "qtOpenCmd".
    m_boxes = std::make_unique<BoxRecorder>();
    m_brannock = std::make_unique<UdpCatcher>(UdpPorts::Brannock);
    m_harlowen = std::make_unique<UdpCatcher>(UdpPorts::HarlowenFrames);
    QVERIFY(m_brannock->Bound());
    QVERIFY(m_harlowen->Bound());
    // These three functions build the window themselves, as they need another user, a prepared
    // file or an occupied port first. The name is wrapped in QByteArray so that the text is
    // compared and not the pointer.
    const char *function = QTest::currentTestFunction();
    if (QByteArray(function) != "userTypes" && QByteArray(function) != "transparency"
        && QByteArray(function) != "busyPortExplained")
        CreateWindow(m_student);
}

void TestMainWindow::CreateWindow(const QString &userId)
{
    m_window = new MainWindow(userId);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_brannock->WaitFor("qtOpenCmd"));
    // The receive threads are up once a datagram to each port comes through.
    const QByteArray heartbeat = CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, QByteArray(256, '\0'));
    bool ready = false;
    // A datagram that arrives before its port is bound is lost, so all three probes are sent again
    // on each attempt until each has shown its effect.
    for (int attempt = 0; attempt < 50 && !ready; ++attempt) {
        SendDatagram(UdpPorts::TessaranControl, heartbeat);
        SendDatagram(UdpPorts::TessaranInstall, Raw("{\"probe\":1}"));
        SendDatagram(UdpPorts::TessaranChat, "chat-probe");
        QTest::qWait(50);
        // One sign for each port: an acknowledgement at the Harlowen catcher, the install text and
        // the chat text in the run information.
        ready = !m_harlowen->Collect(50).isEmpty() && RunInfo().contains("{\"probe\":1}")
                && RunInfo().contains("chat-probe");
    }
    QVERIFY(ready);
    // Several heartbeats may have been sent, and their late acknowledgements would otherwise be
    // counted by controlFrames(), which compares the complete list of answers.
    m_harlowen->Collect(200);
    // The start's boxes are put aside before the recorder is cleared; startState() and userTypes()
    // look at them.
    m_startBoxes = m_boxes->Boxes();
    m_boxes->Clear();
}

void TestMainWindow::cleanup()
{
    // The window goes first, while catchers and recorder still exist to take whatever it does on
    // the way out. Deleting null is harmless when a test failed before building one.
    delete m_window;
    m_window = nullptr;
    m_brannock.reset();
    m_harlowen.reset();
    m_boxes.reset();
    // The style sheet belongs to the application and not to the window, so it would carry over
    // into the next test.
    qApp->setStyleSheet(QString());
}

// Builds a route of four points per segment. Segment 0 runs from (100,100) over (160,100) and
// (160,200) to (300,200), and segment 1 begins at x = 300. The route show makes one marker of each
// group of four, so 3 segments give 12 points and 3 markers.
void TestMainWindow::SetPath(int segments)
{
    QList<QPointF> points;
    for (int i = 0; i < segments; ++i) {
        const double x = 100.0 + 200.0 * i;
        points << QPointF(x, 100) << QPointF(x + 60, 100) << QPointF(x + 60, 200) << QPointF(x + 200, 200);
    }
    Scene()->pathPoints = points;
}

void TestMainWindow::startState()
{
    // Even the very first datagram carries the closing null byte.
    QCOMPARE(m_brannock->Seen().first(), Raw("qtOpenCmd"));
    QCOMPARE(Window()->windowTitle(), QString("Q_V"));
    QCOMPARE(Find<QStackedWidget>("m_pMainStackedWidget")->currentIndex(), 1);
    auto *dock = Find<QDockWidget>("m_pStatusDockWidget");
    QVERIFY(dock->isVisible());
    QCOMPARE(dock->width(), 450);
    QVERIFY(!Find<QWidget>("groupBox")->isVisible());
    QVERIFY(!Find<QWidget>("sendMessageButton")->isVisible());
    QCOMPARE(Window()->statusBar()->currentMessage(), QString::fromUtf8("[User Id: s-main / User Name: 学生甲]"));
    // After start-up the tools are usable again.
    QVERIFY(Action("m_pCenterMasterAction")->isEnabled());
    QVERIFY(Action("m_pSystemCheckAction")->isEnabled());
    QVERIFY(Find<QToolBar>("mainToolBar")->isEnabled());
    // A student has no mirroring and no score export.
    QVERIFY(!Action("m_pMirrorAction")->isVisible());
    QVERIFY(!Action("m_exportScoreAction")->isVisible());
    QVERIFY(Action("m_pReportAction")->isVisible());
    QVERIFY(RunInfo().contains(QString::fromUtf8("小主人,系统全力加载云数据中,请稍后丫[") + m_student + "]..."));
    // The only box of the start is the notice that closes itself after a second.
    QCOMPARE(m_startBoxes.size(), 1);
    const MessageBoxRequest notice = m_startBoxes.first();
    QCOMPARE(notice.title, QString::fromUtf8("温馨提示"));
    QCOMPARE(notice.text, QString::fromUtf8("加载云数据，请耐心等待..."));
    QCOMPARE(notice.autoCloseMs, 1000);
    QCOMPARE(notice.buttons, QMessageBox::StandardButtons(QMessageBox::NoButton));
    // The notice has no parent window.
    QVERIFY(!notice.parent);
    QCOMPARE(notice.styleSheet, QString("background-color: #222222;color: #BBBBBB;font-family: \"Segoe UI\""));
    QCOMPARE(Find<QToolBar>("mainToolBar")->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

void TestMainWindow::userTypes_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("typeBox");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("scoreExport");

    // Just the student type loses mirroring and score export. A type the window does not know, or
    // an id that is not in the database, keeps both but brings up an error box.
    QTest::newRow("administrator") << "admin" << false << true << true;
    QTest::newRow("teacher") << "teacher" << false << true << true;
    QTest::newRow("type 7") << "odd" << true << true << true;
    QTest::newRow("unknown id") << "unknown" << true << true << true;
}

void TestMainWindow::userTypes()
{
    QFETCH(QString, which);
    QFETCH(bool, typeBox);
    QFETCH(bool, mirror);
    QFETCH(bool, scoreExport);
    // "ffff" is an id that initTestCase() did not store, so the type lookup finds no user.
    const QString id = which == "admin" ? m_admin : which == "teacher" ? m_teacher : which == "odd" ? m_oddType
                                                                                                     : QString("ffff");
    CreateWindow(id);
    const QString text = QString::fromUtf8("获取用户类型错误，请确认数据库状态正常");
    QList<MessageBoxRequest> typeBoxes;
    // The start also shows the loading notice, so the boxes are filtered by text before they are
    // counted. qAsConst keeps the loop from detaching the list.
    for (const MessageBoxRequest &request : qAsConst(m_startBoxes)) {
        if (request.text == text)
            typeBoxes.append(request);
    }
    QCOMPARE(typeBoxes.size(), typeBox ? 1 : 0);
    if (typeBox) {
        QCOMPARE(typeBoxes.first().title, QString::fromUtf8("提示"));
        QCOMPARE(typeBoxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(typeBoxes.first().buttonTexts.value(QMessageBox::Ok), QString::fromUtf8("确定"));
    }
    QCOMPARE(Action("m_pMirrorAction")->isVisible(), mirror);
    QCOMPARE(Action("m_exportScoreAction")->isVisible(), scoreExport);
}

void TestMainWindow::controlFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("acknowledged");

    const QByteArray user = CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, CtrlFrameHeader::UserPayload("abc", "alice"));
    QByteArray wrongLength = CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, CtrlFrameHeader::IntPayload(1));
    // Byte 8 is the lowest byte of the little-endian length field, which covers header and
    // payload. This frame has 20 + 4 = 24 bytes but now claims 28, so it must be ignored.
    wrongLength[8] = 28;
    QTest::newRow("user frame") << user << true;
    QTest::newRow("all-zero payload") << CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, QByteArray(256, '\0')) << true;
    QTest::newRow("length field says 28") << wrongLength << false;
    // Well formed, but of a type that gets no acknowledgement.
    QTest::newRow("state frame") << CtrlFrameHeader::BuildFrame(CTRL_FRAME_STATE, 0, 0, CtrlFrameHeader::IntPayload(1)) << false;
    QTest::newRow("unknown type") << CtrlFrameHeader::BuildFrame(0x2000, 1, 3, CtrlFrameHeader::IntPayload(1)) << false;
}

void TestMainWindow::controlFrames()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, acknowledged);
    SendDatagram(UdpPorts::TessaranControl, frame);
    // The complete answer, 24 bytes: "COMM" followed by five little-endian 32-bit numbers. The
    // second of them, 0x18, is the frame's own length of 24.
    const QByteArray ack = QByteArray::fromHex("434f4d4d0100000018000000020000000300000001000000");
    // Collects for a fixed time instead of stopping at the first answer, so both a missing and a
    // doubled acknowledgement are noticed.
    const QList<QByteArray> answers = m_harlowen->Collect(500);
    QCOMPARE(answers, acknowledged ? QList<QByteArray>{ack} : QList<QByteArray>{});
}

void TestMainWindow::quitFrameOfOtherLength()
{
    // A quit frame whose length field does not match is no quit order: the window keeps running
    // and still answers the heartbeat.
    QByteArray quit = CtrlFrameHeader::BuildFrame(CTRL_FRAME_QUIT, 1, 3, CtrlFrameHeader::IntPayload(1));
    // The frame is 24 bytes long and now claims 40.
    quit[8] = 40;
    SendDatagram(UdpPorts::TessaranControl, quit);
    // Sent after the quit frame to the same port, so its acknowledgement shows that the window got
    // past that frame. A genuine quit order would also have shown a box.
    SendDatagram(UdpPorts::TessaranControl, CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, QByteArray(256, '\0')));
    QVERIFY(m_harlowen->WaitFor("COMM"));
    QVERIFY(m_boxes->Boxes().isEmpty());
}

void TestMainWindow::deviceBatches()
{
    for (int id : {3, 3, 3, 4, 2})
        SendDatagram(UdpPorts::TessaranInstall, Raw(DeviceMessage(id)));
    // Sent last as a marker: once it is displayed, the batch messages before it have been handled
    // and the counts can be checked without a fixed delay.
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"marker\":1}"));
    QTRY_VERIFY(RunInfo().contains("{\"marker\":1}"));
    const QString info = RunInfo();
    // LastId is the value from before the message, hence -1 for the first part and 3 for the next
    // two. The part with id 4 still shows LastId 3 while its count falls back to 1.
    QVERIFY(info.contains(QString::fromUtf8("接收到设备数目:1 [currId:3-LastId:-1]")));
    QVERIFY(info.contains(QString::fromUtf8("接收到设备数目:2 [currId:3-LastId:3]")));
    QVERIFY(info.contains(QString::fromUtf8("接收到设备数目:3 [currId:3-LastId:3]")));
    QVERIFY(info.contains(QString::fromUtf8("接收到设备数目:1 [currId:4-LastId:3]")));
    // Five messages but four lines: id 2 is lower than 4 and is not reported as a part.
    QCOMPARE(info.count(QString::fromUtf8("接收到设备数目:")), 4);
    const QByteArray text = DeviceMessage(3).toUtf8();
    // The logged length leaves out the closing null byte, as text.size() does here.
    QVERIFY(info.contains(QString::fromUtf8("系统接收[127.0.0.1]信息长度:%1,内容：").arg(text.size()) + DeviceMessage(3)));

    // After a reset, id 0 starts a new batch; -1 is stale.
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"resetCountId\":1}"));
    SendDatagram(UdpPorts::TessaranInstall, Raw(DeviceMessage(0)));
    SendDatagram(UdpPorts::TessaranInstall, Raw(DeviceMessage(-1)));
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"marker\":2}"));
    QTRY_VERIFY(RunInfo().contains("{\"marker\":2}"));
    QVERIFY(RunInfo().contains(QString::fromUtf8("接收到设备数目:1 [currId:0-LastId:-1]")));
    // The four lines from before plus one for id 0; the message with id -1 adds none.
    QCOMPARE(RunInfo().count(QString::fromUtf8("接收到设备数目:")), 5);
}

void TestMainWindow::cableMessageNamingDevices()
{
    // One datagram is offered to both kinds of batch. The cable batch collects it, while the
    // device batch finds its own name in the note but another dataType and reports a wrong
    // message, so both lines appear.
    const QString message = "{\"dataType\":\"lineInfo\",\"id\":2,\"metaData\":{\"lans\":[],\"note\":\"deviceInfo\"}}";
    SendDatagram(UdpPorts::TessaranInstall, Raw(message));
    QTRY_VERIFY(RunInfo().contains(QString::fromUtf8("接收到连线数目:1 [currId:2-lastId:-1]")));
    QVERIFY(RunInfo().contains(QString::fromUtf8("请注意，接收U3D仿真程序发送的安装信息有误==") + message + "=="));
}

void TestMainWindow::connectivityQueryAnswered()
{
    // No device has the serial number "nobody", so the answer must be negative. The time is
    // expected back unchanged.
    const QString query = "{\"connection_type\":\"ping:pc-pc\",\"end_param\":\"10.0.0.2\",\"start_SN\":\"nobody\","
                          "\"bak_up\":\"\",\"time\":\"2024-01-01 10:00:00\"}";
    SendDatagram(UdpPorts::TessaranInstall, Raw(query));
    QVERIFY(m_brannock->WaitFor("is_connect"));
    const QByteArray reply = m_brannock->Seen().last();
    // The reply ends with a null byte, which has to be cut off before the JSON is parsed. The
    // logged length does not count it either.
    QVERIFY(reply.endsWith('\0'));
    const QJsonObject object = QJsonDocument::fromJson(reply.left(reply.size() - 1)).object();
    QCOMPARE(object.value("is_connect").toBool(), false);
    QCOMPARE(object.value("time").toString(), QString("2024-01-01 10:00:00"));
    QTRY_VERIFY(RunInfo().contains(QString::fromUtf8("系统发送信息[长度:%1]: ").arg(reply.size() - 1)));
    QVERIFY(RunInfo().contains(QString::fromUtf8(" 对方IP :127.0.0.1")));
}

void TestMainWindow::queryWithoutTimeIgnored()
{
    // Without a "time" member the text is not treated as a query. The marker after it shows that
    // it was handled, so the silence checked below means no answer and not a late one.
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"connection_type\":\"ping:pc-pc\",\"start_SN\":\"x\"}"));
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"marker\":3}"));
    QTRY_VERIFY(RunInfo().contains("{\"marker\":3}"));
    QVERIFY(m_brannock->Collect(300).isEmpty());
    QCOMPARE(RunInfoCount(QString::fromUtf8("系统发送信息")), 0);
}

void TestMainWindow::queriesAndBatchesGoFirst()
{
    // Texts wait while the window is busy: the query and the batch part are handled before
    // the other texts that came in ahead of them.
    for (int i = 0; i < 100; ++i)
        SendDatagram(UdpPorts::TessaranInstall, Raw(QStringLiteral("{\"other\":%1}").arg(i)));
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"connection_type\":\"ping:pc-pc\",\"end_param\":\"10.0.0.2\",\"start_SN\":\"x\","
                                  "\"bak_up\":\"\",\"time\":\"t-first\"}"));
    SendDatagram(UdpPorts::TessaranInstall, Raw(DeviceMessage(9)));
    // Blocks this thread on purpose, so that the receive threads can pile up texts while the
    // window handles none. QTest::qWait() would run the event loop and let the first texts through
    // one by one.
    QThread::msleep(1000);
    QVERIFY(m_brannock->WaitFor("t-first"));
    QTRY_VERIFY(RunInfo().contains("{\"other\":99}"));
    const QString info = RunInfo();
    const int firstOther = info.indexOf("{\"other\":0}");
    // Positions in the log give the order of handling: the query and the batch part were sent
    // after 100 other texts but must appear above the first of them.
    QVERIFY(info.indexOf(QString::fromUtf8("系统发送信息")) < firstOther);
    QVERIFY(info.indexOf(QString::fromUtf8("接收到设备数目:1 [currId:9")) < firstOther);
}

void TestMainWindow::chatText()
{
    // Sent without a closing null byte. The log puts the sender's address on a line of its own
    // above the text.
    SendDatagram(UdpPorts::TessaranChat, QByteArray("0123456789"));
    QTRY_VERIFY(RunInfo().contains(QString::fromUtf8("来自：127.0.0.1\n0123456789")));
}

void TestMainWindow::runInfoEscapesPeerText()
{
    SendDatagram(UdpPorts::TessaranInstall, Raw("<b>bold</b><font color=red>&amp;"));
    // The plain text contains the tags literally only if they were escaped on the way in. Read as
    // markup, they would vanish and leave just "bold" and an ampersand.
    QTRY_VERIFY(RunInfo().contains("<b>bold</b><font color=red>&amp;"));
    // The window's own markup still colours: the red error lines of the batches are red.
    Window()->ShowRunInfo("<font color=#ff0000>red line</font>");
    QVERIFY(Find<QTextBrowser>("textBrowser")->toHtml().contains("#ff0000"));
    QVERIFY(RunInfo().contains("red line"));
    QVERIFY(!RunInfo().contains("<font color=#ff0000>"));
}

void TestMainWindow::runInfoKeepsAtMostFiveThousandLines()
{
    // 200 lines beyond the limit force the oldest out. The numbers start at 0, so the newest line
    // is the limit plus 199.
    for (int i = 0; i < MainWindow::RunInfoLineLimit + 200; ++i)
        Window()->ShowRunInfo(QStringLiteral("line %1").arg(i));
    const QString info = RunInfo();
    QVERIFY(Find<QTextBrowser>("textBrowser")->document()->blockCount() <= MainWindow::RunInfoLineLimit);
    QVERIFY(info.contains(QStringLiteral("line %1").arg(MainWindow::RunInfoLineLimit + 199)));
    QVERIFY(!info.contains(QStringLiteral("]: line 0\n")));
}

void TestMainWindow::runInfoCutsLongDatagrams()
{
    // The bracketed number is the full length without the null byte. With 2488 further letters it
    // comes to 3000, which makes the excerpt 512 characters long. The B's begin exactly at the
    // cut, so a single one in the log would mean it was made too late.
    const QByteArray text = QByteArray(PeerText::ExcerptLength, 'A') + QByteArray(2488, 'B');
    SendDatagram(UdpPorts::TessaranInstall, Raw(text));
    QTRY_VERIFY(RunInfo().contains(QStringLiteral(" …[3000]")));
    QVERIFY(RunInfo().contains(QString(PeerText::ExcerptLength, 'A')));
    QVERIFY(!RunInfo().contains(QLatin1Char('B')));
}

void TestMainWindow::busyPortExplained()
{
    // Another program holds Brannock's port to Tessaran: the user is told, Brannock is not
    // invited to send batches nobody would hear.
    QUdpSocket holder;
    // The port has to be taken before the window is built, because the window binds it on the way
    // up.
    QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), UdpPorts::TessaranInstall));
    // Built directly: CreateWindow() waits for "qtOpenCmd", the very message that must not be sent
    // here.
    m_window = new MainWindow(m_student);
    const QString info = RunInfo();
    QVERIFY2(info.contains(QStringLiteral("8791")), qPrintable(info));
    QVERIFY(info.contains(QString::fromUtf8("另一个本程序的实例或其测试正在占用该端口")));
    QVERIFY(!m_brannock->WaitFor("qtOpenCmd", 500));
}

void TestMainWindow::centralManagementWithoutBatch()
{
    // Cable batches alone are not enough.
    SendDatagram(UdpPorts::TessaranInstall, Raw("{\"dataType\":\"lineInfo\",\"id\":1,\"metaData\":{\"lans\":[]}}"));
    QTRY_VERIFY(RunInfo().contains(QString::fromUtf8("接收到连线数目:1")));
    Action("m_pCenterMasterAction")->trigger();
    // The refusal is logged during trigger() itself. No synchronisation has begun, so there is
    // none that would enable the tools again later; they must still be enabled now.
    QVERIFY(RunInfo().contains(QString::fromUtf8("请确认U3D仿真程序已安装更新设备并保存!devSize：0")));
    QVERIFY(Action("m_pCenterMasterAction")->isEnabled());
    QVERIFY(Find<QToolBar>("mainToolBar")->isEnabled());
}

void TestMainWindow::systemStartNeedsSelfCheck()
{
    Action("m_pSysStartAction")->trigger();
    const QString text = QString::fromUtf8("系统启动运行失败!请先运行系统自检!");
    QVERIFY(RunInfo().contains(text));
    // The same text goes to the log and to a box that closes itself after a second and has no
    // buttons.
    QCOMPARE(m_boxes->Texts(), QStringList{text});
    QCOMPARE(m_boxes->Boxes().first().autoCloseMs, 1000);
    QCOMPARE(m_boxes->Boxes().first().buttons, QMessageBox::StandardButtons(QMessageBox::NoButton));
    QVERIFY(!Scene()->started);
    // A refused start must not reach Brannock either, so the catcher has to stay empty.
    QVERIFY(m_brannock->Collect(300).isEmpty());
}

void TestMainWindow::systemStopSendsStop()
{
    // Stopping does not depend on a running system: nothing was started here, and the command goes
    // out on both presses.
    Action("m_pSysCloseAction")->trigger();
    QVERIFY(m_brannock->WaitFor("cmd:stop"));
    QCOMPARE(m_brannock->Seen().last(), Raw("cmd:stop"));
    // 8 characters plus the null byte give 9.
    QVERIFY(RunInfo().contains(QString::fromUtf8("系统已停止！发送命令-cmd:stop len:9")));
    Action("m_pSysCloseAction")->trigger();
    QVERIFY(m_brannock->WaitFor("cmd:stop"));
}

void TestMainWindow::startAfterSelfCheck()
{
    Action("m_pSystemCheckAction")->trigger();
    // The toolbar is locked as soon as the check begins and is released with the line that reports
    // its end.
    QVERIFY(!Find<QToolBar>("mainToolBar")->isEnabled());
    // The line comes when the check has finished, not when it starts.
    QVERIFY(!RunInfo().contains(QString::fromUtf8("系统自检已完成")));
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo().contains(QString::fromUtf8("系统自检已完成,自检结果请关注系统告警!")), 30000);
    QVERIFY(Find<QToolBar>("mainToolBar")->isEnabled());

    Action("m_pSysStartAction")->trigger();
    QVERIFY(Scene()->started);
    QVERIFY(m_brannock->WaitFor("cmd:start"));
    QCOMPARE(m_brannock->Seen().last(), Raw("cmd:start"));
    QVERIFY(RunInfo().contains(QString::fromUtf8("系统已开启！发送命令-cmd:start len:10")));
    // Without camera states the start writes this line to the log instead of sending a second
    // message.
    QVERIFY(RunInfo().contains(QString::fromUtf8("OK,无摄像头终端自检信息~")));
    QVERIFY(Find<QWidget>("deviceGroupBox")->styleSheet().contains("rgb(0,213,0)"));

    // With camera states the start also sends them, compact.
    Scene()->cameraStates = QJsonObject{{"cam-1", 1}, {"cam-2", 0}};
    Action("m_pSysStartAction")->trigger();
    QVERIFY(m_brannock->WaitFor("cmd:start"));
    QVERIFY(m_brannock->WaitFor("cam-1"));
    // QJsonObject keeps its keys sorted, so the compact text is predictable and can be compared
    // byte by byte. It has 21 characters, the length logged below, again without the null byte.
    QCOMPARE(m_brannock->Seen().last(), Raw("{\"cam-1\":1,\"cam-2\":0}"));
    QVERIFY(RunInfo().contains(QString::fromUtf8("系统发送信息[Length:21]: {\"cam-1\":1,\"cam-2\":0}")));
}

void TestMainWindow::centralManagementStopsARunningSystem()
{
    // The system has to be really running before the synchronisation, and a start is accepted only
    // after a finished self-check.
    Action("m_pSystemCheckAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo().contains(QString::fromUtf8("系统自检已完成")), 30000);
    Action("m_pSysStartAction")->trigger();
    QVERIFY(m_brannock->WaitFor("cmd:start"));

    // One device part is needed, otherwise the synchronisation would be refused as in
    // centralManagementWithoutBatch().
    SendDatagram(UdpPorts::TessaranInstall, Raw(DeviceMessage(1)));
    QTRY_VERIFY(RunInfo().contains(QString::fromUtf8("接收到设备数目:1")));
    Action("m_pCenterMasterAction")->trigger();
    QVERIFY(RunInfo().contains(QString::fromUtf8("务必确保系统安装软件发送数据完成")));
    // The running system is stopped as part of the synchronisation, with the same command as the
    // stop action.
    QVERIFY(m_brannock->WaitFor("cmd:stop"));
    QVERIFY(!Scene()->started);
    // Waits for the end of the synchronisation, so that the refused start below comes from the
    // missing self-check and not from unfinished work.
    QTRY_VERIFY_WITH_TIMEOUT(Action("m_pCenterMasterAction")->isEnabled(), 30000);
    // A new synchronisation needs a new self-check before the system starts.
    m_boxes->Clear();
    Action("m_pSysStartAction")->trigger();
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("系统启动运行失败!请先运行系统自检!")});
    QVERIFY(!Scene()->started);
}

void TestMainWindow::modes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("networkMode");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("line");

    QTest::newRow("topology") << "m_pConnectionModeAction" << false
                              << QString::fromUtf8("已切换到拓扑模式，此模式仅供测试所用!")
                              << QString::fromUtf8("系统已切换成拓扑模式!");
    QTest::newRow("network") << "m_pNetModeAction" << true << QString::fromUtf8("已切换到全网模式!")
                             << QString::fromUtf8("系统已切换成全网模式!");
}

void TestMainWindow::modes()
{
    QFETCH(QString, action);
    QFETCH(bool, networkMode);
    QFETCH(QString, box);
    QFETCH(QString, line);
    // Triggered twice to show that the action sets the mode and does not toggle it: checkMode is
    // the same after both presses, and box and log line come each time.
    for (int i = 0; i < 2; ++i) {
        Action(action)->trigger();
        QCOMPARE(Scene()->checkMode, networkMode);
    }
    QCOMPARE(m_boxes->Texts(), QStringList({box, box}));
    const MessageBoxRequest request = m_boxes->Boxes().first();
    QCOMPARE(request.title, QString::fromUtf8("提示"));
    QCOMPARE(request.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(request.buttonTexts.value(QMessageBox::Ok), QString::fromUtf8("确定"));
    QCOMPARE(RunInfoCount(line), 2);
}

void TestMainWindow::pointerModes()
{
    auto *view = Find<QGraphicsView>("m_pCenterMasterGraphView");
    QCOMPARE(view->dragMode(), QGraphicsView::ScrollHandDrag);
    Action("m_pOneChoseModeAction")->trigger();
    QCOMPARE(view->dragMode(), QGraphicsView::RubberBandDrag);
    QVERIFY(RunInfo().contains(QString::fromUtf8("已切换成选择模式!具备多选图元功能!")));
    Action("m_pDragModeAction")->trigger();
    QCOMPARE(view->dragMode(), QGraphicsView::ScrollHandDrag);
    QVERIFY(RunInfo().contains(QString::fromUtf8("已切换成拖拽模式!具备拖拽图元功能!")));
}

void TestMainWindow::parameterDialogToggle()
{
    // The first press opens the parameter window and the second closes it.
    Action("m_pParamDlgCloseAction")->trigger();
    Action("m_pParamDlgCloseAction")->trigger();
    const QString info = RunInfo();
    const int opened = info.indexOf(QString::fromUtf8("所选设备配置窗口已打开!"));
    const int closed = info.indexOf(QString::fromUtf8("所选设备配置窗口关闭完成!"));
    // indexOf() gives -1 for a missing text, so the opening line must be found before the two
    // positions are compared.
    QVERIFY(opened >= 0);
    QVERIFY(closed > opened);
}

void TestMainWindow::quitCancelled()
{
    // Opened first, so that the test can see whether asking to quit closes it.
    Action("m_pParamDlgCloseAction")->trigger();
    Action("m_pQuitAction")->trigger();
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("你确定退出该软件？")});
    const MessageBoxRequest question = m_boxes->Boxes().first();
    QCOMPARE(question.title, QString::fromUtf8("提示"));
    QCOMPARE(question.buttons, QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
    // Cancel is the default, so a careless Enter does not end the program.
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    QCOMPARE(question.buttonTexts.value(QMessageBox::Ok), QString::fromUtf8("确定"));
    QCOMPARE(question.buttonTexts.value(QMessageBox::Cancel), QString::fromUtf8("取消"));
    // The parameter window is closed even though the question was answered with no; the window
    // itself stays.
    QCOMPARE(RunInfoCount(QString::fromUtf8("所选设备配置窗口关闭完成!")), 1);
    // The flag is false now: the next toggle opens.
    Action("m_pParamDlgCloseAction")->trigger();
    // One line from the first press and one from this press. Had the flag still been true, this
    // press would have closed the window instead.
    QCOMPARE(RunInfoCount(QString::fromUtf8("所选设备配置窗口已打开!")), 2);
    QVERIFY(Window()->isVisible());
}

void TestMainWindow::quitConfirmed()
{
    // The old recorder must be gone before the new one takes the boxes over.
    m_boxes.reset();
    m_boxes = std::make_unique<BoxRecorder>([](const MessageBoxRequest &) { return QMessageBox::Ok; });
    // The program's event loop (as in main) ends with 0.
    QTimer::singleShot(0, Action("m_pQuitAction"), &QAction::trigger);
    // Ends the loop with 7 if the confirmed quit does not, so the comparison with 0 fails instead
    // of waiting forever.
    QTimer::singleShot(10000, qApp, []() { QCoreApplication::exit(7); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("你确定退出该软件？")});
}

void TestMainWindow::zoomAndReset()
{
    auto *view = Find<QGraphicsView>("m_pCenterMasterGraphView");
    auto *slider = Find<QSlider>("m_pZoomSlider");
    QCOMPARE(slider->value(), 0);
    // The slider stands at 0 but the view is not scaled yet: the scale follows changes of the
    // slider, not its initial value.
    QVERIFY(view->transform().isIdentity());
    slider->setValue(50);
    QCOMPARE(view->transform().m11(), 1.0);
    slider->setValue(99);
    // The scale fits 2^((value - 50) / 100): 50 gives 1, 99 gives 2^0.49 = 1.40444 and 0 gives
    // 2^-0.5 = 0.707107.
    QVERIFY(qAbs(view->transform().m11() - 1.40444) < 1e-4);
    Find<QToolButton>("m_pZoomOutIcon")->click();
    QCOMPARE(slider->value(), 98);
    Find<QToolButton>("zoomInIcon")->click();
    Find<QToolButton>("zoomInIcon")->click();
    // 98 goes up to 99 with the first click, and the second has no effect because 99 is the upper
    // end.
    QCOMPARE(slider->value(), 99);
    slider->setValue(0);
    QVERIFY(qAbs(view->transform().m11() - 0.707107) < 1e-5);
    Action("m_pPositionResetAction")->trigger();
    QCOMPARE(slider->value(), 50);
    QCOMPARE(view->transform().m11(), 1.0);
    QVERIFY(RunInfo().contains(QString::fromUtf8("设备位置已重置!")));
    QVERIFY(Action("m_pCenterMasterAction")->isEnabled());
}

void TestMainWindow::scenePreview()
{
    // Clears pictures that were there before, so the preview has exactly the three made below.
    QDir("Resource/scenePicture").removeRecursively();
    QVERIFY(QDir().mkpath("Resource/scenePicture"));
    // The widths serve as names: they tell which picture is on display.
    for (int width : {10, 20, 30}) {
        QImage image(width, 5, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(QStringLiteral("Resource/scenePicture/p%1.png").arg(width)));
    }
    QList<int> widths;
    // Four presses for three pictures: the action shows the next one each time and returns to the
    // first after the last.
    for (int i = 0; i < 4; ++i) {
        Action("m_scenePreviewAction")->trigger();
        widths << Find<QLabel>("m_pLabelScenePicture")->pixmap(Qt::ReturnByValue).width();
    }
    // The page is built when the preview is first opened.
    auto *label = Find<QLabel>("m_pLabelScenePicture");
    auto shownWidth = [label]() { return label->pixmap(Qt::ReturnByValue).width(); };
    QCOMPARE(widths, QList<int>({10, 20, 30, 10}));
    QCOMPARE(Find<QStackedWidget>("m_pMainStackedWidget")->currentIndex(), 3);
    auto *last = Find<QPushButton>("m_pSceneLast");
    auto *next = Find<QPushButton>("m_pSceneNext");
    // After the four presses the first picture is shown. Unlike the action, the buttons do not
    // wrap: going back stays at 10 and disables the button, and the far end does the same to the
    // other.
    last->click();
    QCOMPARE(shownWidth(), 10);
    QVERIFY(!last->isEnabled());
    next->click();
    next->click();
    QCOMPARE(shownWidth(), 30);
    QVERIFY(!next->isEnabled());
    QVERIFY(last->isEnabled());
    last->click();
    QCOMPARE(shownWidth(), 20);
    QVERIFY(next->isEnabled());
}

void TestMainWindow::routeShow()
{
    Action("m_pDynamicRouteAction_1")->trigger();
    QCOMPARE(RunInfoCount(QString::fromUtf8("请确认系统已经开启!")), 1);

    // Sets the flag directly; the self-check and the start command are of no interest here.
    Scene()->SetStarted(true);
    SetPath(3);
    QWidget *page = Find<QWidget>("page");
    Action("m_pDynamicRouteAction_1")->trigger();
    // One label for each of the 3 segments, run one after another at 2000 ms each, which makes the
    // 6000 ms below.
    QCOMPARE(page->findChildren<QLabel *>().size(), 3);
    auto *group = page->findChild<QSequentialAnimationGroup *>();
    QVERIFY(group);
    QCOMPARE(group->duration(), 6000);
    QCOMPARE(group->loopCount(), 1);
    QCOMPARE(Action("m_pDynamicRouteAction_1")->text(), QString::fromUtf8("停止仿真"));
    // The system must not be stopped during a show, so the stop action is disabled until the show
    // ends.
    QVERIFY(!Action("m_pSysCloseAction")->isEnabled());
    QVERIFY(RunInfo().contains(QString::fromUtf8("正在进行动态路由仿真...")));

    // While a show runs, the same action ends it.
    Action("m_pDynamicRouteAction_1")->trigger();
    QCOMPARE(RunInfoCount(QString::fromUtf8("通讯效果仿真成功停止!")), 1);
    QCOMPARE(Action("m_pDynamicRouteAction_1")->text(), QString::fromUtf8("单次仿真"));
    QVERIFY(Action("m_pSysCloseAction")->isEnabled());
    // The labels and the animation go only while events are processed, so their disappearance is
    // waited for.
    QTRY_COMPARE(page->findChildren<QLabel *>().size(), 0);
    QTRY_VERIFY(!page->findChild<QSequentialAnimationGroup *>());
}

void TestMainWindow::routeShowLoopsUntilResize()
{
    Scene()->SetStarted(true);
    SetPath(2);
    Action("m_pDynamicRouteAction_2")->trigger();
    auto *group = Find<QWidget>("page")->findChild<QSequentialAnimationGroup *>();
    QVERIFY(group);
    // For a Qt animation, -1 means that it repeats until it is stopped; the single show above has
    // 1.
    QCOMPARE(group->loopCount(), -1);
    QVERIFY(RunInfo().contains(QString::fromUtf8("正在进行动态路由循环仿真...")));
    QCOMPARE(Action("m_pDynamicRouteAction_2")->text(), QString::fromUtf8("停止仿真"));
    // The marker paths belong to the old window size, and the resize has to end the show in the
    // same way as the stop action.
    Window()->resize(Window()->width() - 40, Window()->height() - 40);
    QTRY_COMPARE(RunInfoCount(QString::fromUtf8("通讯效果仿真成功停止!")), 1);
    QVERIFY(Action("m_pSysCloseAction")->isEnabled());
    QCOMPARE(Action("m_pDynamicRouteAction_2")->text(), QString::fromUtf8("循环仿真"));
}

void TestMainWindow::routeShowEndingByItself()
{
    Scene()->SetStarted(true);
    SetPath(1);
    Action("m_pDynamicRouteAction_1")->trigger();
    QVERIFY(!Action("m_pSysCloseAction")->isEnabled());
    // One marker runs 2000 ms; then the show has ended and the stop action is usable again.
    QTRY_VERIFY_WITH_TIMEOUT(Action("m_pSysCloseAction")->isEnabled(), 10000);
    // Ending by itself leaves the same single log line as being stopped by hand.
    QCOMPARE(RunInfoCount(QString::fromUtf8("通讯效果仿真成功停止!")), 1);
    // The next press starts a new show instead of stopping a finished one.
    Action("m_pDynamicRouteAction_1")->trigger();
    // The text shows that a new show has begun. It is still running when cleanup() deletes the
    // window.
    QCOMPARE(Action("m_pDynamicRouteAction_1")->text(), QString::fromUtf8("停止仿真"));
}

void TestMainWindow::routeShowWithoutPath()
{
    Scene()->SetStarted(true);
    // The system counts as started but there is no route. The show must refuse with its own
    // message and leave texts and stop action as they were.
    Scene()->pathPoints.clear();
    Action("m_pDynamicRouteAction_2")->trigger();
    QVERIFY(RunInfo().contains(QString::fromUtf8("请确认系统已经运行!")));
    QCOMPARE(Action("m_pDynamicRouteAction_2")->text(), QString::fromUtf8("循环仿真"));
    QVERIFY(Action("m_pSysCloseAction")->isEnabled());
    Action("m_pDynamicRouteAction_1")->trigger();
    QCOMPARE(Action("m_pDynamicRouteAction_1")->text(), QString::fromUtf8("单次仿真"));
}

void TestMainWindow::pathBlinking()
{
    Action("m_pStopBlinkAction")->trigger();
    QCOMPARE(RunInfoCount(QString::fromUtf8("请确认系统已经开启!")), 1);
    // Blinking needs a displayed route, so the flag is set here instead of running a route query.
    Scene()->pathShown = true;
    Action("m_pStopBlinkAction")->trigger();
    QCOMPARE(Action("m_pStopBlinkAction")->text(), QString::fromUtf8("停止动态"));
    // The timer and the action's text must change together, on starting as well as on stopping.
    QVERIFY(Scene()->blinkTimer->isActive());
    Action("m_pStopBlinkAction")->trigger();
    QCOMPARE(Action("m_pStopBlinkAction")->text(), QString::fromUtf8("动态路由"));
    QVERIFY(!Scene()->blinkTimer->isActive());
}

void TestMainWindow::themeCycle()
{
    // Start: nothing saved, so the default light look.
    QVERIFY(qApp->styleSheet().contains("Light, default"));
    Action("m_pThemeChangeAction")->trigger();
    // From the default the cycle goes to the first sheet in the sorted list, a dark one. Its
    // position 1 is saved, and the scene gets theme 1, the index for dark looks.
    QVERIFY(RunInfo().contains(QString::fromUtf8("主题切换成功:[styleSheet_dark_1.qss]")));
    QVERIFY(qApp->styleSheet().contains("Dark, blue"));
    QCOMPARE(Scene()->themeIndex, 1);
    QFile saved("./Resource/themeSave/themeData.txt");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("1\n"));
    saved.close();
    Window()->ShowRunInfo("plain after dark");
    // Text logged after the change must be white to be readable on the dark background.
    QVERIFY(Find<QTextBrowser>("textBrowser")->toHtml().contains("#ffffff"));
    QCOMPARE(Find<QLabel>("label_3")->styleSheet(), QString("color:white"));

    // A restart restores the dark look, and the scene starts dark.
    delete m_window;
    m_window = nullptr;
    // The old catcher has already seen "qtOpenCmd" from the first window, so a new one is used for
    // the restart. It is released first because both bind the same port.
    m_brannock.reset();
    m_brannock = std::make_unique<UdpCatcher>(UdpPorts::Brannock);
    CreateWindow(m_student);
    QVERIFY(qApp->styleSheet().contains("Dark, blue"));
    QCOMPARE(Scene()->themeIndex, 1);
    // The saved look would otherwise be restored in the windows of the following tests.
    QFile::remove("./Resource/themeSave/themeData.txt");
}

void TestMainWindow::transparency_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("slider");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<double>("opacity");

    // The opacity is 0.7 plus the slider value in hundredths: 30 gives 1.0, 12 gives 0.82 and 0
    // gives 0.7. A missing value or one above 30 becomes 30 and is written back, whereas a text
    // that is no number counts as 0 and leaves the file unchanged.
    QTest::newRow("missing") << false << QByteArray() << 30 << QByteArray("30\n") << 1.0;
    QTest::newRow("45") << true << QByteArray("45\n") << 30 << QByteArray("30\n") << 1.0;
    QTest::newRow("12") << true << QByteArray("12\n") << 12 << QByteArray("12\n") << 0.82;
    QTest::newRow("no number") << true << QByteArray("abc\n") << 0 << QByteArray("abc\n") << 0.7;
    QTest::newRow("0") << true << QByteArray("0\n") << 0 << QByteArray("0\n") << 0.7;
}

void TestMainWindow::transparency()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(int, slider);
    QFETCH(QByteArray, after);
    QFETCH(double, opacity);

    // Windows of earlier tests write this file as well, so it is removed and prepared before the
    // window reads it.
    QFile::remove("Resource/transBkCount.dat");
    if (present)
        QVERIFY(m_dir.writeFile("Resource/transBkCount.dat", content));
    CreateWindow(m_student);
    QCOMPARE(Find<QSlider>("horizontalSlider")->value(), slider);
    QCOMPARE(Find<QSlider>("horizontalSlider")->maximum(), 30);
    QFile file("Resource/transBkCount.dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), after);
    QVERIFY(qAbs(Window()->windowOpacity() - opacity) < 0.01);
    Find<QSlider>("horizontalSlider")->setValue(20);
    QVERIFY(qAbs(Window()->windowOpacity() - 0.9) < 0.01);
    // Closed and opened again so that the second read starts at the beginning and sees the new
    // content.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("20\n"));
}

void TestMainWindow::statusBarToggle()
{
    QVERIFY(Window()->statusBar()->isVisible());
    Action("m_pStatusShow")->trigger();
    QVERIFY(!Window()->statusBar()->isVisible());
    Action("m_pStatusShow")->trigger();
    QVERIFY(Window()->statusBar()->isVisible());
}

void TestMainWindow::clockAndTimes()
{
    auto *current = Find<QLabel>("m_pLabelCurrTime");
    // The time labels show "0" until the clock first updates them, so the format is checked only
    // after that.
    QTRY_VERIFY(current->text() != "0");
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(current->text()).hasMatch());
    QTRY_VERIFY(Find<QLabel>("m_pLabelTotalSecond")->text() != "0");
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(Find<QLabel>("m_pLabelTotalSecond")->text()).hasMatch());
    QLabel *status = nullptr;
    // The label is found by its opening bracket among the labels of the status bar.
    for (QLabel *label : Window()->statusBar()->findChildren<QLabel *>()) {
        if (label->text().startsWith('['))
            status = label;
    }
    QVERIFY(status);
    // Date and time, then a duration whose parts may have one digit or more.
    const QRegularExpression shape("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d / \\d+:\\d+:\\d+\\]$");
    QTRY_VERIFY2(shape.match(status->text()).hasMatch(), qPrintable(status->text()));
}

void TestMainWindow::languageSwitch()
{
    // Starts from a known language, whatever the configuration file held before.
    SetModConfig("Language/Current", "ZH_CN");
    Action("ShowChinese")->trigger();
    QTest::qWait(50);
    QCOMPARE(Action("m_pSysStartAction")->text(), QString::fromUtf8("系统开启"));

    Action("ShowEnglish")->trigger();
    QTRY_COMPARE(Action("m_pSysStartAction")->text(), QString("Start"));
    // Read as a property, which works on a plain QWidget pointer.
    QCOMPARE(Find<QWidget>("groupBox_5")->property("title").toString(), QString("Run log"));
    QCOMPARE(Window()->windowTitle(), QString("Q_V"));
    // A new QSettings object reads the choice from the configuration file, where the next start
    // would find it.
    QCOMPARE(QSettings("InitParam/modConfig.ini", QSettings::IniFormat).value("Language/Current").toString(),
             QString("EN_US"));
    // Texts set by the code survive the switch.
    Scene()->pathShown = true;
    Action("m_pStopBlinkAction")->trigger();
    QCOMPARE(Action("m_pStopBlinkAction")->text(), QString("Stop blink"));
    Action("ShowChinese")->trigger();
    QTRY_COMPARE(Action("m_pSysStartAction")->text(), QString::fromUtf8("系统开启"));
    // The running state's text is translated, and not the text the action has at rest. Ending in
    // Chinese also leaves the configuration that way for later tests.
    QCOMPARE(Action("m_pStopBlinkAction")->text(), QString::fromUtf8("停止动态"));
    QCOMPARE(QSettings("InitParam/modConfig.ini", QSettings::IniFormat).value("Language/Current").toString(),
             QString("ZH_CN"));
}

void TestMainWindow::dockToggle()
{
    auto *dock = Find<QDockWidget>("m_pStatusDockWidget");
    Action("m_pInfoAction")->trigger();
    QVERIFY(!dock->isVisible());
    // Two different actions work on the same dock: one has hidden it, and the other brings it
    // back.
    Action("m_pStateInfoAction")->trigger();
    QVERIFY(dock->isVisible());
}

// Supplies a QApplication but does not run its event loop, so quitConfirmed() can call exec()
// itself.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
