// The experiment report: the page of a small project against a golden file, the same page
// in a real web view, and the report run's file and current-user handling.

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ReportThread.h"
#include "tessaran/score/ScoreEngine.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

using namespace tessaran;

using namespace ScoreFixture;

namespace {

const QString Project = QStringLiteral("default_projecId_0001");
const QString Pc = QStringLiteral("terminal_03_pc");
const QString Hub = QStringLiteral("device_03_hub");
const QString Pad = QStringLiteral("terminal_05_pad");

// Rule keys are slash-separated paths, while the fixture writes node paths with dots. The [^/]+
// part accepts any node name, so the reference's VLAN node "1" and the student's "a" and "b" fall
// under one rule. The PC's weights add up to 6.
const QByteArray Rules = R"({
  "terminal_03_pc": {
    "硬件配置/网卡0/FE0/IP地址": {"type": 0, "weight": 2, "isShow": 1},
    "硬件配置/网卡0/FE0/子网掩码": {"type": 0, "weight": 1, "isShow": 1},
    "硬件配置/网卡0/FE0/网关": {"type": 0, "weight": 1, "isShow": 0},
    "硬件配置/网卡0/FE1/IP地址": {"type": 0, "weight": 2, "isShow": 1}
  },
  "device_03_hub": {
    "VLAN配置/[^/]+/VLAN ID": {"type": 3, "weight": 1, "isShow": 1, "regular": "FROM_VALUE_LIST{DEV.VLAN配置.*:VLAN ID}"}
  },
  "terminal_05_pad": {
    "GK参数设置/GK地址": {"type": 0, "weight": 1, "isShow": 1}
  }
})";
// The four parts add up to 5, and the parameters count twice.
const QByteArray Weights = R"({"参数": 2, "设备": 1, "连线": 1, "业务": 1})";
const QByteArray Work = R"([{"id": 5, "weight": 1, "data": [{"deviceType": "terminal_03_pc"},
    {"deviceType": "device_03_hub"}, {"deviceType": "terminal_03_pc"}]}])";

// Shortens PortText for slot 0 and the first port of a type: "FE" gives the port name "FE0".
QString Port(const QString &type, const QString &name, const QString &board, const QString &portType)
{
    return PortText(type, name, board, 0, portType, portType + QStringLiteral("0"));
}

// A file that can't be opened reads as an empty text, so callers must check for that where it
// matters.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class ReportPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageMatchesTheGoldenFile();
    void pageLoadsInTheWebView();
    void runRestoresTheCurrentUser();
    void runKeepsTheDataScopeMeanwhile();
    void runWithoutResourceFolderStillFinishes();
    void emptyProjectsGiveACompletePage();
    void appendixRowsAndDegrees();
    void appendixListsTheTestPart();
    void linkDescriptionDropsAnEmptyBoard();

private:
    void AddProject();
    // The caller owns the returned thread, which has already finished.
    ReportThread *RunReport(bool showDetail);

    TestWorkDir *dir = nullptr;
    ScoreEngine *engine = nullptr;
    // Both ids are kept in the enciphered form in which the rows are stored, not as the plain
    // "t001" and "s001".
    QString teacher;
    QString student;
    UserInfo_t login;
};

// The order counts: the database is opened before ids are enciphered and users are added, and the
// rule files are written before the engine is constructed.
void ReportPageTest::init()
{
    dir = new TestWorkDir;
    QVERIFY(OpenDatabase(*dir, QStringLiteral("report")));
    QVERIFY(WriteRules(*dir, Rules, Weights, Work));
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    teacher = database->CipherText(true, QStringLiteral("t001"));
    student = database->CipherText(true, QStringLiteral("s001"));
    QVERIFY(!teacher.isEmpty() && !student.isEmpty());
    QVERIFY(AddUser(teacher, QStringLiteral("老师"), Project, 1));
    // The ampersand and quotes in the name check that the report escapes text for HTML.
    QVERIFY(AddUser(student, QStringLiteral("学生&'甲'"), Project, 2));
    // Read back from the database, so it needs the teacher's row added above.
    login = database->GetUserInfo(teacher);
    engine = new ScoreEngine;
}

void ReportPageTest::cleanup()
{
    delete engine;
    engine = nullptr;
    delete dir;
    dir = nullptr;
}

// Stores a reference of three devices and two cables, and a student project that differs in known
// places, from which the expected score follows. A failed QVERIFY leaves just this helper, and the
// calling test still goes on.
void ReportPageTest::AddProject()
{
    const int p1 = AddDevice(teacher, Project, Pc, QStringLiteral("P1"), QStringLiteral("电脑1"),
                             {{QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("IP地址"), QStringLiteral("10.0.0.1")},
                              {QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("子网掩码"), QStringLiteral("255.255.255.0")},
                              {QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("网关"), QStringLiteral("10.0.0.254")},
                              {QStringLiteral("硬件配置.网卡0.FE1"), QStringLiteral("IP地址"), QStringLiteral("10.1.0.1")}});
    const int h1 = AddDevice(teacher, Project, Hub, QStringLiteral("H1"), QStringLiteral("交换机1"),
                             {{QStringLiteral("VLAN配置.1"), QStringLiteral("VLAN ID"), QStringLiteral("20")}});
    // The student installs no such device, so it supplies the "not installed" case. Its name holds
    // angle brackets to test escaping.
    const int pad = AddDevice(teacher, Project, Pad, QStringLiteral("PAD1"), QStringLiteral("会议终端<1>"),
                              {{QStringLiteral("GK参数设置"), QStringLiteral("GK地址"), QStringLiteral("10.0.0.9")}});
    AddConnection(teacher, Project, p1, h1, 3, Port(Pc, QStringLiteral("电脑1"), QStringLiteral("网卡0"), QStringLiteral("FE")),
                  Port(Hub, QStringLiteral("交换机1"), QStringLiteral("HUB0"), QStringLiteral("GE")));
    AddConnection(teacher, Project, pad, h1, 3, Port(Pad, QStringLiteral("会议终端<1>"), QStringLiteral("网卡0"), QStringLiteral("FE")),
                  Port(Hub, QStringLiteral("交换机1"), QStringLiteral("HUB0"), QStringLiteral("GE")));
    QVERIFY(AddScene(teacher, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(),
                     {{Pc, QStringLiteral("电脑1"), QStringLiteral("P1"), QString()},
                      {Hub, QStringLiteral("交换机1"), QStringLiteral("H1"), QString()},
                      {Pad, QStringLiteral("会议终端<1>"), QStringLiteral("PAD1"), QString()}}));

    // One of four parameters is right: the address matches, the mask differs, and the gateway and
    // the second port are absent. By weight that is 2 of 6. The tags in the name must show up as
    // text in the report.
    const int s1 = AddDevice(student, Project, Pc, QStringLiteral("S1"), QStringLiteral("电脑<b>1</b>"),
                             {{QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("IP地址"), QStringLiteral("10.0.0.1")},
                              {QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("子网掩码"), QStringLiteral("255.255.0.0")}});
    // Serial number, name and VLAN node names all differ from the reference switch; only type and
    // connections relate the two. The reference value 20 stands second, so the list rule has to
    // look past the 10.
    const int h9 = AddDevice(student, Project, Hub, QStringLiteral("H9"), QStringLiteral("交换机9"),
                             {{QStringLiteral("VLAN配置.a"), QStringLiteral("VLAN ID"), QStringLiteral("10")},
                              {QStringLiteral("VLAN配置.b"), QStringLiteral("VLAN ID"), QStringLiteral("20")}});
    AddConnection(student, Project, s1, h9, 3, Port(Pc, QStringLiteral("电脑<b>1</b>"), QStringLiteral("网卡0"), QStringLiteral("FE")),
                  Port(Hub, QStringLiteral("交换机9"), QStringLiteral("HUB0"), QStringLiteral("GE")));
    QVERIFY(AddScene(student, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(),
                     {{Pc, QStringLiteral("电脑<b>1</b>"), QStringLiteral("S1"), QString()},
                      {Hub, QStringLiteral("交换机9"), QStringLiteral("H9"), QString()}}));
    // The result is stored ready-made with score 1 and the ids just created, so no path is
    // compared in these tests.
    QVERIFY(AddWorkData(student, QStringLiteral(R"([{"date": "05-06 07:08:09", "deviceRouteID": [%1, %2],
        "id": 5, "score": 1, "weight": 1}])").arg(s1).arg(h9)));
}

// Logs in the teacher, points the engine at the student's project and runs the report to its end.
// Rows must be stored beforehand, because Init and the run read them.
ReportThread *ReportPageTest::RunReport(bool showDetail)
{
    DataBaseOperation::GetInstance()->SetCurrentUser(login);
    UserInfo_t scored;
    scored.user_id = student;
    scored.user_projectid = Project;
    engine->Init(teacher, scored);
    auto *thread = new ReportThread(teacher, Project);
    thread->SetEngine(engine, showDetail);
    // Connected before start, so a very short run can't finish unobserved.
    QSignalSpy finished(thread, &QThread::finished);
    thread->start();
    // The spy's wait runs an event loop, which lets signals queued to this thread arrive while the
    // report is made. A timeout just prints a warning.
    if (!finished.wait(30000))
        qWarning("report run did not finish");
    // Blocks until the thread has really ended, so callers may read its results without locking
    // and delete it.
    thread->wait();
    return thread;
}

void ReportPageTest::pageMatchesTheGoldenFile()
{
    AddProject();
    std::unique_ptr<ReportThread> thread(RunReport(true));
    QString page = ReadText(ReportThread::ReportFile);
    // The file on disk and the page kept in memory must be the same text.
    QCOMPARE(page, thread->Html());
    // The resource folder lies in a temporary place that changes per run, so its path is replaced
    // by a fixed mark. Dropping the first character leaves the leading slash in the page:
    // "/tmp/a/Resource" is searched as "tmp/a/Resource".
    const QString resource = QDir::current().absoluteFilePath(QStringLiteral("Resource")).mid(1);
    page.replace(resource, QStringLiteral("@RESOURCE@"));
    // SCORE_GOLDEN_DIR must be defined by the build as a string literal, since it is joined to the
    // file name at compile time.
    const QString golden = ReadText(QStringLiteral(SCORE_GOLDEN_DIR "/report.html"));
    // Reports a missing golden file as such, and not as a difference in the page.
    QVERIFY(!golden.isEmpty());
    // Only the golden text is trimmed: an editor's final newline is accepted there, but white
    // space at the ends of the page still fails.
    QCOMPARE(page, golden.trimmed());
    QCOMPARE(thread->ScoredUserId(), student);
}

// Loads the written file in a web view and checks the parsed document, which shows broken markup
// or escaping that a text comparison can't judge.
void ReportPageTest::pageLoadsInTheWebView()
{
    AddProject();
    std::unique_ptr<ReportThread> thread(RunReport(true));
    QWebView view;
    QSignalSpy loaded(&view, &QWebView::loadFinished);
    const QUrl url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(ReportThread::ReportFile));
    QVERIFY(url.toString().startsWith(QLatin1String("file:///")));
    view.load(url);
    QVERIFY(loaded.wait(20000));
    // loadFinished also fires on failure; its argument tells whether the page was loaded.
    QVERIFY(loaded.first().first().toBool());
    const QWebElement document = view.page()->mainFrame()->documentElement();
    const QString userLine = document.findFirst(QStringLiteral("h4")).toPlainText();
    // The figure agrees with averages over the three reference devices. Parameters: (2/6 + 1 + 0)
    // / 3 = 0.444, counted twice; devices: 2/3; cables: 1 of 2; connectivity: 1. That is (0.889 +
    // 0.667 + 0.5 + 1) / 5 = 0.611. U+2003 is the character the browser makes of &emsp;.
    QVERIFY2(userLine.contains(QStringLiteral("成绩:") + QChar(0x2003) + QStringLiteral("61.1")), qPrintable(userLine));
    // The rendered text equals the stored name only if it was escaped exactly once.
    QVERIFY(document.toPlainText().contains(QStringLiteral("学生&'甲'")));
    // Four section tables, the connectivity table, the appendix with its test table and seven
    // tables of the details.
    QCOMPARE(document.findAll(QStringLiteral("table")).count(), 4 + 1 + 2 + 7);
    // 100002 is the anchor number of the student's PC S1, the target of its link to the details.
    QVERIFY(!document.findFirst(QStringLiteral("div[id='100002']")).isNull());
    QCOMPARE(document.findFirst(QStringLiteral("td[id='1']")).toPlainText(), QStringLiteral("0"));
    // A bold element could come from the PC's name if its tags reached the page unescaped. The
    // check also requires that the report itself uses no b tags.
    QVERIFY(document.findFirst(QStringLiteral("b")).isNull());
}

void ReportPageTest::runKeepsTheDataScopeMeanwhile()
{
    // The student has nothing installed: the run says so from the report thread, in the
    // middle of the matching, where the scope is read.
    QStringList scopes;
    QThread *gui = QThread::currentThread();
    // The direct connection runs the lambda in the thread that emits. A queued one would run it in
    // the GUI thread, where the condition is never true and nothing would be recorded.
    connect(engine, &ScoreEngine::RunInfo, this, [&scopes, gui](const QString &) {
        if (QThread::currentThread() != gui)
            scopes << DataBaseOperation::GetInstance()->CurrentUser().user_id;
    }, Qt::DirectConnection);
    std::unique_ptr<ReportThread> thread(RunReport(false));
    // Expects exactly one message from the report thread, with the teacher still the current user
    // although the student is being scored. The list is read after RunReport has waited for the
    // thread, so the two threads don't touch it at once.
    QCOMPARE(scopes, QStringList{teacher});
    QCOMPARE(thread->ScoredUserId(), student);
}

void ReportPageTest::runRestoresTheCurrentUser()
{
    AddProject();
    std::unique_ptr<ReportThread> thread(RunReport(false));
    // RunReport logged in the teacher, and after the run that must still be the current user.
    QCOMPARE(DataBaseOperation::GetInstance()->CurrentUser().user_id, teacher);
    // An unreadable file yields empty bytes, which fail the check below. Raw bytes are used
    // because decoding could hide a byte order mark in front of the style tag.
    const QByteArray bytes = [] {
        QFile file(ReportThread::ReportFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(bytes.startsWith("<style>"));
}

void ReportPageTest::runWithoutResourceFolderStillFinishes()
{
    AddProject();
    // Must succeed, or the report could still be written and the test would prove nothing.
    QVERIFY(QDir(QStringLiteral("Resource")).removeRecursively());
    std::unique_ptr<ReportThread> thread(RunReport(false));
    QVERIFY(thread->isFinished());
    QVERIFY(!QFile::exists(ReportThread::ReportFile));
    // The page is complete in memory even though it couldn't be saved, so a failed write doesn't
    // discard the result.
    QVERIFY(thread->Html().startsWith(QLatin1String("<style>")));
    QCOMPARE(DataBaseOperation::GetInstance()->CurrentUser().user_id, teacher);
}

// Neither user has devices, cables or scenes. The ratios then have nothing to divide by, and the
// total must still print as 0.0.
void ReportPageTest::emptyProjectsGiveACompletePage()
{
    std::unique_ptr<ReportThread> thread(RunReport(true));
    const QString page = thread->Html();
    QVERIFY(page.contains(QStringLiteral("<p color='red'>未进行连通性测试</p>")));
    QVERIFY(page.contains(QStringLiteral("成绩:&emsp;0.0</font>")));
    // Tables without rows keep their six headings but get no body at all.
    QCOMPARE(page.count(QStringLiteral("<tbody>")), 0);
    QCOMPARE(page.count(QStringLiteral("<thead>")), 6);
    QVERIFY(page.endsWith(QStringLiteral("</table><br></body> </html>")));
}

void ReportPageTest::appendixListsTheTestPart()
{
    // Passed, not passed, and a template the reference holds no router for (not listed).
    QVERIFY(WriteRules(*dir, Rules, Weights, R"([{"id": 5, "weight": 1, "data": [{"deviceType": "terminal_03_pc"},
        {"deviceType": "device_03_hub"}, {"deviceType": "terminal_03_pc"}]},
        {"id": 6, "weight": 2, "data": [{"deviceType": "terminal_03_pc"}, {"deviceType": "device_03_hub"},
        {"deviceType": "device_03_hub"}, {"deviceType": "terminal_03_pc"}]},
        {"id": 7, "weight": 3, "data": [{"deviceType": "terminal_03_pc"}, {"deviceType": "device_08_route"},
        {"deviceType": "terminal_03_pc"}]}])"));
    // The engine made in init was built with the earlier template file, so a new one is needed to
    // pick up the rules just written.
    delete engine;
    engine = new ScoreEngine;
    AddProject();
    std::unique_ptr<ReportThread> thread(RunReport(false));
    const QString page = thread->Html();
    // The stored score of 1 is shown as 100.0 %, together with the date text from the stored row.
    QVERIFY(page.contains(QStringLiteral("<tr><td>5</td><td>电脑 --- 交换机 --- 电脑</td><td>1</td>"
                                         "<td>通过，得分 100.0 %（05-06 07:08:09）</td></tr>")));
    // The reference has a single switch and this template names two, yet it is listed: having the
    // type is enough, not the number.
    QVERIFY(page.contains(QStringLiteral("<tr><td>6</td><td>电脑 --- 交换机 --- 交换机 --- 电脑</td><td>2</td>"
                                         "<td>未通过</td></tr>")));
    QVERIFY(!page.contains(QStringLiteral("<tr><td>7</td>")));
}

// Builds the appendix directly from threads that are never started, using the matches left in the
// engine by a finished run.
void ReportPageTest::appendixRowsAndDegrees()
{
    AddProject();
    std::unique_ptr<ReportThread> thread(RunReport(false));
    const QMap<ScoreEntry, ScoreEntry> matches = engine->Matches();
    // A copy of the entry, but score is a pointer shared with the engine's own entry. Setting the
    // total below therefore changes what BuildDeviceAppendix prints.
    ScoreEntry hub = matches.value(matches.firstKey());
    QCOMPARE(hub.sNumber, QStringLiteral("H9"));
    // Four decimals tell the two formats apart: with details the degree is rounded to 85.3,
    // without them it is 85.32.
    hub.score->total = 0.8532f;
    ReportThread detailed(teacher, Project);
    detailed.SetEngine(engine, true);
    QVERIFY(detailed.BuildDeviceAppendix().contains(QStringLiteral("<td>匹配度: 85.3 %<br><a href='#100001'>查看详情</a>")));
    ReportThread plain(teacher, Project);
    plain.SetEngine(engine, false);
    const QString appendix = plain.BuildDeviceAppendix();
    QVERIFY(appendix.contains(QStringLiteral("<td id='1'>0</td>")));
    QVERIFY(appendix.contains(QStringLiteral("<td>匹配度: 85.32 %</tr></tbody>")));
    // The reference's conference terminal has no partner, so it gets a row with degree 0.
    QVERIFY(appendix.contains(QStringLiteral("<td>未安装</td><td>匹配度: 0.00 %")));
    QVERIFY(!appendix.contains(QStringLiteral("查看详情")));
    QCOMPARE(engine->LookupText(QStringLiteral("H9")), QStringLiteral("100001"));
    QCOMPARE(engine->LookupText(QStringLiteral("S1")), QStringLiteral("100002"));
    // An unknown serial number gives the same anchor as the first device, so the returned text
    // can't be used to test whether a device exists.
    QCOMPARE(engine->LookupText(QStringLiteral("gone")), QStringLiteral("100001"));
}

// An empty board drops its whole segment, the slot number included, while the other end shows
// HUB0(0). The angle brackets in the device name must come out escaped, but the line break between
// the ends stays real markup.
void ReportPageTest::linkDescriptionDropsAnEmptyBoard()
{
    ScoreLink link;
    link.connection.id = 1;
    // Set by hand because a default link counts as unconnected, which the last check relies on.
    link.unconnected = false;
    link.startMeta = ScoreEngine::NewPortMeta(PortText(QStringLiteral("device_04_osn"), QStringLiteral("OSN-1"), QString(), 0,
                                                       QStringLiteral("FE"), QStringLiteral("FE1")));
    link.endMeta = ScoreEngine::NewPortMeta(PortText(Hub, QStringLiteral("交换机<1>"), QStringLiteral("HUB0"), 0,
                                                     QStringLiteral("GE"), QStringLiteral("GE1")));
    QCOMPARE(ReportThread::LinkDescription(link),
             QStringLiteral("device_04_osn(OSN-1).FE(FE1)---<br/>device_03_hub(交换机&lt;1&gt;).HUB0(0).GE(GE1)"));
    QCOMPARE(ReportThread::LinkDescription(ScoreLink()), QStringLiteral("未连接"));
}

// The web view is a widget, so these tests need the full application object and can't use the
// GUI-less main.
QTEST_MAIN(ReportPageTest)
#include "tst_reportpage.moc"
