/*
 * Drives a student's session, and then a teacher's, through real processes and checks each stage
 * from outside, by log lines, files and database rows. A Workstation held in m_station carries the
 * session, and the helper methods share it, so StartSession must come first and the stages build
 * on what earlier ones stored. Helpers use Qt's checking macros, which only return from the helper
 * itself, so a test looks at currentTestFailed before it goes on. Log positions and counts taken
 * before an action keep older output from satisfying a later check.
 */
#include "common/LocalMacAddress.h"
#include "tests/road/Workstation.h"
#include "tests/support/UdpPortsLock.h"
#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

const QString Project = QStringLiteral("default_projecId_0001");
const QString ScenarioDir = QStringLiteral(BRANNOCK_SCENARIO_DIR);
// Written into the exam's settings and then used as the number of pages to answer, so the two
// cannot drift apart.
constexpr int ExamQuestions = 5;
// The limit for a single wait, not for a whole test.
constexpr int StageMs = 60000;

// The run information's line for a received device or cable batch.
QString DeviceBatchText(const BrannockScenario &scenario)
{
    // The trailing space ends the number, so a count of 4 is not found in a line that reports 4
    // followed by another digit elsewhere, such as 4 within 14 or 42.
    return QStringLiteral("接收到设备数目:%1 ").arg(scenario.DeviceMessages().size());
}

QString CableBatchText(const BrannockScenario &scenario)
{
    return QStringLiteral("接收到连线数目:%1 ").arg(scenario.LineMessages().size());
}

QStringList SerialNumbers(const BrannockScenario &scenario)
{
    QStringList serials;
    for (const QJsonValue &device : scenario.Devices())
        serials.append(device.toObject().value(QStringLiteral("sNumber")).toString());
    // Sorted because the lists it is compared with are sorted the same way; the order in the
    // scenario file does not matter.
    serials.sort();
    return serials;
}

// The text of a string file: a big-endian byte count, then UTF-16 code units.
QString StringFileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QDataStream stream(&file);
    QString text;
    // QDataStream's own QString format is the layout described above, so the operator reads both
    // the length and the text.
    stream >> text;
    // A file cut short leaves a status other than Ok and gives an empty string, the same as a file
    // that cannot be opened.
    return stream.status() == QDataStream::Ok ? text : QString();
}

} // namespace

// The whole road of a class session through the three programs as processes, in a working
// directory prepared as for "./make.sh run": the student logs in at Harlowen, starts the
// Brannock stand-in and Tessaran, takes the network over, checks and starts the system, gets
// the stand-in's queries answered and scored, writes the report and an archive, takes the
// exam in Pondrel and quits; then the teacher sees both scores. The faulty network's
// self-check lists its alarms. Every stage is judged by what a peer, a file or the database
// shows.
class TestRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stationDemo();
    void faultyNetwork();
    void cleanup();

private:
    void StartSession(const QString &setupScenario);
    void StartPrograms(const QString &standInReady);
    void TakeNetworkOver(const BrannockScenario &scenario, int cables = -1, int batchesSeen = 0);
    void ReopenTessaran(const BrannockScenario &scenario);
    // Returns a marker row instead of an empty list when the check or the window fails, so that
    // failure cannot pass for "no alarms".
    QStringList SelfCheckAlarms();
    void AnsweredQueries(const BrannockScenario &scenario);
    void Report();
    void Archive(const BrannockScenario &scenario);
    void LoadArchive(const BrannockScenario &scenario);
    QString WorkResults();
    QStringList DeviceRows();
    void Exam();
    // Quits Harlowen, which closes Tessaran and, when it runs, the stand-in, and logs out.
    void Quit(const QString &plainId, bool standIn);
    void TeacherSeesScores();
    QStringList RowsWith(const QString &program, const QString &table, const QString &text);

    // Held as long as the test object lives, so the lock covers both tests.
    UdpPortsLock m_ports;
    // One workstation per test; null until StartSession, and again after cleanup.
    std::unique_ptr<Workstation> m_station;
};

void TestRoad::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs without the
    // ports.
    QVERIFY(m_ports.Locked());
}

void TestRoad::cleanup()
{
    // Runs after each test, including failed and skipped ones. A test skipped for lack of a MAC
    // address never created a workstation, hence the null check.
    if (m_station)
        m_station->EndLeftovers();
    m_station.reset();
}

void TestRoad::StartSession(const QString &setupScenario)
{
    // Each session gets a fresh folder, log and database, so nothing from an earlier test can
    // satisfy a check.
    m_station = std::make_unique<Workstation>();
    QVERIFY2(m_station->Prepare(setupScenario), qPrintable(m_station->ErrorText()));
}

void TestRoad::StartPrograms(const QString &standInReady)
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));

    // Harlowen: the unattended login, then the heartbeat reaches the stand-in it starts.
    QVERIFY2(station.StartHarlowen(QStringLiteral("student")), station.Tail().constData());
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("installBtn")));
    // The line shows the stored form of the ID, not the plain one, so it is built from StoredId.
    QVERIFY2(station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 userid:%1;;username:演示学生").arg(student), StageMs),
             station.Tail().constData());
    QVERIFY2(station.WaitOutput(standInReady, StageMs), station.Tail().constData());
    QCOMPARE(station.Value(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), {student}),
             QStringLiteral("1"));

    // Tessaran takes the hand-off, announces itself and acknowledges Harlowen's frames.
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("configBtn")));
    QVERIFY2(station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 qtOpenCmd"), StageMs), station.Tail().constData());
    QVERIFY2(station.WaitOutput(QStringLiteral("frame received: type 1 param1 2 param2 3 value 1"), StageMs),
             station.Tail().constData());
}

// The stages run in a fixed order because each needs the one before: the report needs answered
// queries, loading needs a saved archive, and the teacher's view needs the scores that the report
// and the exam stored.
void TestRoad::stationDemo()
{
    if (LocalMacAddress().isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    const QString file = ScenarioDir + QStringLiteral("/station-demo.json");
    BrannockScenario scenario;
    QVERIFY(scenario.Load(file));
    // The same scenario file feeds the setup and the expected values, so both describe one
    // network.
    StartSession(file);
    if (QTest::currentTestFailed())
        return;
    // The launcher's Brannock is the stand-in playing the whole session of the demo, on the
    // scene the setup stored for the student.
    StartPrograms(QStringLiteral("scene rows read for project ") + Project);
    if (QTest::currentTestFailed())
        return;
    TakeNetworkOver(scenario);
    if (QTest::currentTestFailed())
        return;
    ReopenTessaran(scenario);
    if (QTest::currentTestFailed())
        return;
    // An empty list here means that the check finished and the alarm table had no rows.
    QCOMPARE(SelfCheckAlarms(), QStringList());
    AnsweredQueries(scenario);
    if (QTest::currentTestFailed())
        return;
    // A second start: the tests are answered again and each is scored once.
    const QString scored = WorkResults();
    // Without this, two empty results would compare equal below and prove nothing.
    QVERIFY(!scored.isEmpty());
    AnsweredQueries(scenario);
    if (QTest::currentTestFailed())
        return;
    // Equal text means the second round neither added entries nor changed a score.
    QCOMPARE(WorkResults(), scored);
    Report();
    if (QTest::currentTestFailed())
        return;
    Archive(scenario);
    if (QTest::currentTestFailed())
        return;
    LoadArchive(scenario);
    if (QTest::currentTestFailed())
        return;
    Exam();
    if (QTest::currentTestFailed())
        return;
    // The student has to leave before the teacher logs in, as both sessions use the same Harlowen
    // process object.
    Quit(QStringLiteral("student"), true);
    if (QTest::currentTestFailed())
        return;
    TeacherSeesScores();
}

void TestRoad::faultyNetwork()
{
    if (LocalMacAddress().isEmpty())
        QSKIP("cannot run here: this machine has no network interface with a MAC address, so no user can be online here");
    const QString file = ScenarioDir + QStringLiteral("/ip-network-faults.json");
    BrannockScenario scenario;
    QVERIFY(scenario.Load(file));
    StartSession(QString());
    if (QTest::currentTestFailed())
        return;
    // The launcher's Brannock is the stand-in storing and sending the faulty network.
    QVERIFY(m_station->SetBrannockCommand(
        {file, QStringLiteral("--write-scene"), QStringLiteral("--write-project"), QStringLiteral("--user"),
         m_station->StoredId(QStringLiteral("student")), QStringLiteral("--send-batches"),
         QStringLiteral("--batches-on"), QStringLiteral("qtOpenCmd"), QStringLiteral("--exit-on"),
         QStringLiteral("system:close"), QStringLiteral("--listen-ms"), QStringLiteral("-1")}));
    StartPrograms(QStringLiteral("project ") + Project + QStringLiteral(" stored"));
    if (QTest::currentTestFailed())
        return;
    TakeNetworkOver(scenario);
    if (QTest::currentTestFailed())
        return;
    // The two conference terminals' registrations at the video conference server are wrong.
    const QString gk = QStringLiteral("(提示：若该设备已经在其它会议服务器中注册，则可忽略该告警)");
    // The rows are compared in the order shown, so a change in the order of the alarms fails here
    // too.
    QCOMPARE(SelfCheckAlarms(),
             (QStringList{QStringLiteral("10001 | A：会议终端1 B:视频会议服务器1 | 设备:会议终端1的GK参数配置中的GK地址与"
                                         "设备:视频会议服务器1 ip地址不一致")
                              + gk,
                          QStringLiteral("10003 | A：会议终端1 B:视频会议服务器1 | 设备会议终端1与视频会议服务器1注册参数不匹配!"),
                          QStringLiteral("10001 | A：会议终端2 B:视频会议服务器1 | 设备会议终端2的认证用户名/认证密码与"
                                         "视频会议服务器1中的呼叫地址/注册密码不匹配")
                              + gk,
                          QStringLiteral("10003 | A：会议终端2 B:视频会议服务器1 | 设备会议终端2与视频会议服务器1注册参数不匹配!"),
                          QStringLiteral("10004 | A： B: | 存在终端设备注册失败！")}));
    Quit(QStringLiteral("student"), true);
}

// Waits for the stand-in's batches (after those already seen), then takes the network over;
// cables: the connections the synchronisation stores, when fewer than the scenario's.
void TestRoad::TakeNetworkOver(const BrannockScenario &scenario, int cables, int batchesSeen)
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));
    // Waiting for one more than the batches already seen requires a new one: with one seen before,
    // the line must appear twice.
    QVERIFY2(station.WaitRunInfo(DeviceBatchText(scenario), StageMs, batchesSeen + 1), station.Tail().constData());
    QVERIFY2(station.WaitRunInfo(CableBatchText(scenario), StageMs, batchesSeen + 1), station.Tail().constData());

    const QStringList serials = SerialNumbers(scenario);
    // A negative value stands for the full number of cables, worked out from the scenario.
    if (cables < 0)
        cables = ScenarioProject(scenario).Cables().size();
    // Synchronise accepts any device count, so the exact numbers are checked with this text. The
    // comma after the cable count ends the number, so 4 does not match 40.
    const QString synced = QStringLiteral("完成集中网管!同步设备数: %1，连接: %2,").arg(serials.size()).arg(cables);
    // Synchronising twice with the same numbers gives the same line again, so the check is for
    // exactly one more and not for mere presence.
    const int syncedBefore = station.RunInfoCount(synced);
    QVERIFY2(station.Synchronise(StageMs), station.Tail().constData());
    QCOMPARE(station.RunInfoCount(synced), syncedBefore + 1);
    QStringList stored = station.Column(
        QStringLiteral("SELECT device_SNcode FROM tb_common_device WHERE user_id = ? AND project_id = ?"),
        {student, Project});
    stored.sort();
    QCOMPARE(stored, serials);
    // Row counts alone are compared for connections, while the devices above are matched by serial
    // number.
    QCOMPARE(station.Value(QStringLiteral("SELECT COUNT(*) FROM tb_common_device_connection WHERE user_id = ? "
                                          "AND project_id = ?"),
                           {student, Project}),
             QString::number(cables));
}

// Tessaran closed and started again from the launcher gets the same scene from the stand-in
// and shows the same topology.
void TestRoad::ReopenTessaran(const BrannockScenario &scenario)
{
    Workstation &station = *m_station;
    // Taken before closing, as the state that the reopened Tessaran must reproduce.
    const QStringList before = DeviceRows();
    // Written before the quit click, so the line is in the script by the time the click is carried
    // out.
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("!确定")));
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("m_pQuitAction")));
    QVERIFY2(station.WaitProgramEnd(QStringLiteral("tessaran"), StageMs), station.Tail().constData());
    // The old process must have ended before its script is removed. Otherwise the restarted
    // Tessaran would find the old lines, including the quit click, and follow them again.
    station.NewScript(QStringLiteral("tessaran"));
    // The first start left the same "qtOpenCmd" line in the log, so only text after this point
    // counts.
    const int from = station.Output().size();
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("configBtn")));
    QVERIFY2(station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 qtOpenCmd"), StageMs, from), station.Tail().constData());
    // The count of seen batches stays at 0, because the run information that is read now is the
    // new process's.
    TakeNetworkOver(scenario);
    QCOMPARE(DeviceRows(), before);
}

// The user's devices as stored: serial number, name, position and parameters.
QStringList TestRoad::DeviceRows()
{
    Workstation &station = *m_station;
    // Joining the columns makes one comparable string per device, and ordering by serial number
    // lets two snapshots be compared directly. In SQLite a NULL in one column turns the whole
    // joined string into NULL, which reads as an empty row.
    return station.Column(
        QStringLiteral("SELECT device_SNcode || '|' || device_name || '|' || pos_x || '|' || pos_y || '|' || paramdata "
                       "FROM tb_common_device WHERE user_id = ? AND project_id = ? ORDER BY device_SNcode"),
        {station.StoredId(QStringLiteral("student")), Project});
}

// The stored connectivity-test results: work item and score of each.
QString TestRoad::WorkResults()
{
    Workstation &station = *m_station;
    const QString text = station.Value(QStringLiteral("SELECT MetaData FROM MapConnection WHERE UserId = ? AND "
                                                      "ProjectId = 'work_config'"),
                                       {station.StoredId(QStringLiteral("student"))});
    QStringList results;
    // An array with id 3, score 10 and id 4, score 7.5 gives "3:10 4:7.5". Missing or unreadable
    // JSON gives an empty string, which the caller rejects.
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject result = value.toObject();
        results.append(QStringLiteral("%1:%2").arg(result.value(QStringLiteral("id")).toInt())
                           .arg(result.value(QStringLiteral("score")).toDouble()));
    }
    return results.join(QLatin1Char(' '));
}

QStringList TestRoad::SelfCheckAlarms()
{
    Workstation &station = *m_station;
    if (!station.SelfCheck(StageMs)) {
        // The log is printed here because the caller sees only the marker row.
        qWarning("%s", station.Tail().constData());
        return {QStringLiteral("<self-check did not finish>")};
    }
    // The alarm window as the user opens it: level, devices and text of each alarm, not its time.
    QStringList rows;
    if (!station.Script(QStringLiteral("tessaran"), QStringLiteral("m_pWarningInformationAction"))
        || !station.Show(QStringLiteral("tessaran"), QStringLiteral("warningTableWidget"), &rows))
        return {QStringLiteral("<no alarm window>")};
    QStringList alarms;
    // Fields 0 to 2 are kept and the rest dropped, so the time does not make the comparison change
    // from run to run.
    for (const QString &row : rows)
        alarms.append(row.section(QStringLiteral(" | "), 0, 2));
    return alarms;
}

void TestRoad::AnsweredQueries(const BrannockScenario &scenario)
{
    Workstation &station = *m_station;
    int from = 0;
    QVERIFY2(station.StartSystem(StageMs, &from), station.Tail().constData());

    // The stand-in stamps its queries when it sends them; each reply names what was reached.
    const int queries = scenario.QueryMessages(QString()).size();
    QStringList sent;
    QStringList replies;
    QDeadlineTimer deadline(StageMs);
    // Each pass parses everything since the start again, so both lists are emptied first and a
    // line that was only half written earlier is read whole later. The loop ends on the number of
    // replies, which follow their queries.
    while (replies.size() < queries && !deadline.hasExpired()) {
        QTest::qWait(250);
        sent.clear();
        replies.clear();
        for (const QString &line : QString::fromUtf8(station.Output().mid(from)).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("sent ")) && line.contains(QStringLiteral("\"connection_type\"")))
                sent.append(line.mid(5));
            else if (line.startsWith(QStringLiteral("[8788] 127.0.0.1 {")))
                replies.append(line.mid(17));
        }
    }
    QCOMPARE(sent.size(), queries);
    // A surplus reply fails as well, so no query may be answered twice within the collected
    // output.
    QCOMPARE(replies.size(), queries);

    // start serial number -> the serial number reached and the caller's own number or address
    const QMap<QString, QPair<QString, QString>> reached{
        {QStringLiteral("SN-CIR1"), {QStringLiteral("SN-CIR2"), QStringLiteral("13900000001")}},
        {QStringLiteral("SN-DD1"), {QStringLiteral("SN-DD2"), QStringLiteral("2001")}},
        {QStringLiteral("SN-PC1"), {QStringLiteral("SN-PC2"), QStringLiteral("192.168.1.10")}},
        {QStringLiteral("SN-PAD1"), {QStringLiteral("SN-PAD2"), QStringLiteral("8001")}},
    };
    for (const QString &text : sent) {
        const QJsonObject query = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString start = query.value(QStringLiteral("start_SN")).toString();
        // A query from a device outside the table has no expected answer, so it fails here before
        // value could supply empty strings.
        QVERIFY2(reached.contains(start), qPrintable(text));
        // The type, backup flag and time are copied from the query, because the time is not known
        // beforehand. QJsonObject keeps its keys sorted, so the compact text can be compared with
        // the reply as a string.
        const QJsonObject reply{{QStringLiteral("bak_up"), query.value(QStringLiteral("bak_up"))},
                                {QStringLiteral("connection_type"), query.value(QStringLiteral("connection_type"))},
                                {QStringLiteral("end_SN"), reached.value(start).first},
                                {QStringLiteral("is_connect"), true},
                                {QStringLiteral("start_SN"), start},
                                {QStringLiteral("start_param"), reached.value(start).second},
                                {QStringLiteral("time"), query.value(QStringLiteral("time"))}};
        const QString expected = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        // Looks for each expected reply anywhere in the list, so the order of arrival does not
        // matter.
        QVERIFY2(replies.contains(expected), qPrintable(expected + QStringLiteral("\n") + replies.join('\n')));
    }
}

void TestRoad::Report()
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));
    // Removes an earlier report, so the file read below must come from this run.
    QFile::remove(station.WorkPath(QStringLiteral("Resource/index.html")));
    QVERIFY2(station.Report(StageMs), station.Tail().constData());

    // Against the demo teacher's reference project, with the answered queries among the tests.
    QFile report(station.WorkPath(QStringLiteral("Resource/index.html")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // Captures digits and points after the label: "最终评分:86.7" gives 86.7.
    const QRegularExpressionMatch total = QRegularExpression(QStringLiteral("最终评分:([0-9.]+)")).match(html);
    QVERIFY2(total.hasMatch(), qPrintable(html.left(2000)));
    const double score = total.captured(1).toDouble();
    QVERIFY2(score > 0, qPrintable(total.captured(0)));
    // This phrase in the report would mean that no connectivity test was counted, although the
    // queries were answered.
    QVERIFY(!html.contains(QStringLiteral("未进行连通性测试")));

    // The score in the student's row: as a number, rounded, and as the text the report rounds.
    const QString reserve2 = station.Value(QStringLiteral("SELECT reserve2 FROM tb_common_user WHERE user_id = ?"), {student});
    const QString reserve3 = station.Value(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = ?"), {student});
    // The tolerance allows for rounding to one decimal: a report score of 86.74 and a stored 86.7
    // differ by 0.04. The whole number below is then rounded from the stored text, 86.7 to 87.
    QVERIFY2(qAbs(reserve3.toDouble() - score) <= 0.05, qPrintable(reserve3));
    QCOMPARE(reserve2.toInt(), qRound(reserve3.toDouble()));
}

void TestRoad::Archive(const BrannockScenario &scenario)
{
    Workstation &station = *m_station;
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("m_dataOperateAction")));
    // The "=" line supplies the text "road", which becomes the file name expected below. It has to
    // precede the click on the add button.
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("=road")));
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("m_addBtn")));
    const QString path = station.WorkPath(QStringLiteral("ConfigDatas/road.qzt"));
    // The click's report does not mean that the file is written, so its appearance is polled for
    // up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 15000);

    // The identity prefix, the MD5 of the JSON text, then the project's devices.
    const QString text = StringFileText(path);
    const QString prefix = QStringLiteral("qztsaveSimulatorBrevikPlusX");
    QVERIFY2(text.startsWith(prefix), qPrintable(text.left(100)));
    // An MD5 digest in hex is 32 characters, so the JSON starts right after the prefix plus 32.
    const QString digest = text.mid(prefix.size(), 32);
    // The digest is taken over the UTF-8 bytes, not over the UTF-16 text the file holds, so the
    // conversion must come before hashing.
    const QByteArray json = text.mid(prefix.size() + 32).toUtf8();
    QCOMPARE(digest, QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Md5).toHex()));
    QStringList archived;
    for (const QJsonValue &config : QJsonDocument::fromJson(json).object().value(QStringLiteral("configs")).toArray())
        archived.append(config.toObject().value(QStringLiteral("deviceSNcode")).toString());
    archived.sort();
    QCOMPARE(archived, SerialNumbers(scenario));
}

// After the archive was saved, the student changes a device's parameter and takes a cable out
// in Brannock; loading the archive brings the archived devices and parameters back, and
// Brannock, told to reload, sends the archived scene with all its cables.
void TestRoad::LoadArchive(const BrannockScenario &scenario)
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));
    // The reference state, read before anything is changed; the rows must equal it after loading
    // and again after the takeover.
    const QStringList archived = DeviceRows();
    const int cables = ScenarioProject(scenario).Cables().size();

    // The parameter as the parameter dialog's save leaves it.
    QVERIFY(station.Exec(QStringLiteral("UPDATE tb_common_device SET paramdata = replace(paramdata, '192.168.1.10', "
                                        "'192.168.1.99') WHERE user_id = ? AND project_id = ? AND device_SNcode = 'SN-PC1'"),
                         {student, Project}));
    // An UPDATE that matches no row still succeeds, so this confirms that the parameter really
    // changed and that the later restoration means something.
    QVERIFY(DeviceRows() != archived);
    // Read before the click, so that TakeNetworkOver waits for the batch that the removed cable
    // causes.
    int batches = station.RunInfoCount(DeviceBatchText(scenario));
    QVERIFY(station.Script(QStringLiteral("brannock-sim"), QStringLiteral("removeCableBtn")));
    // With one cable out, the synchronisation must store one connection fewer; all devices are
    // still expected.
    TakeNetworkOver(scenario, cables - 1, batches);
    if (QTest::currentTestFailed())
        return;

    // Counted again, because the takeover above added a batch. The value is used only after
    // loading, when the reloaded scene has been sent.
    batches = station.RunInfoCount(DeviceBatchText(scenario));
    const int from = station.Output().size();
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("m_dataOperateAction")));
    QVERIFY(station.Script(QStringLiteral("tessaran"), QStringLiteral("m_loadBtn")));
    QVERIFY2(station.WaitOutput(QStringLiteral("[8788] 127.0.0.1 reload:reload"), StageMs, from), station.Tail().constData());
    QVERIFY2(station.WaitOutput(QStringLiteral("scene reloaded for project %1: %2 devices, %3 cables")
                                    .arg(Project).arg(scenario.Devices().size()).arg(scenario.Lans().size()),
                                StageMs, from),
             station.Tail().constData());
    // Loading restores the devices but leaves no connections stored; they return only with the
    // takeover below.
    QCOMPARE(station.Value(QStringLiteral("SELECT COUNT(*) FROM tb_common_device_connection WHERE user_id = ? AND "
                                          "project_id = ?"),
                           {student, Project}),
             QStringLiteral("0"));
    QCOMPARE(DeviceRows(), archived);

    // Taken over again: the archive's devices with their parameters, and every cable.
    TakeNetworkOver(scenario, -1, batches);
    QCOMPARE(DeviceRows(), archived);
    QStringList scene;
    QVERIFY(station.Show(QStringLiteral("brannock-sim"), QStringLiteral("sceneLabel"), &scene));
    QCOMPARE(scene, QStringList{QStringLiteral("%1 devices, %2 cables").arg(scenario.Devices().size())
                                    .arg(scenario.Lans().size())});
}

void TestRoad::Exam()
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));
    {
        // The block makes QSettings write the file when it goes out of scope, before Harlowen is
        // told to open the exam.
        QSettings exam(station.WorkPath(QStringLiteral("Dunmere/Varto/SetExamNum.ini")), QSettings::IniFormat);
        exam.setValue(QStringLiteral("ExamNum/EM"), ExamQuestions);
    }
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("examBtn")));
    for (int page = 0; page < ExamQuestions; ++page) {
        QVERIFY(station.Script(QStringLiteral("pondrel"), QStringLiteral("optionA")));
        // Five pages need only four clicks on the next button; the last page is handed in instead.
        if (page + 1 < ExamQuestions)
            QVERIFY(station.Script(QStringLiteral("pondrel"), QStringLiteral("下一题")));
    }
    const int from = station.Output().size();
    // The "!" line goes into the script before the hand-in click, as with the other confirmed
    // steps.
    QVERIFY(station.Script(QStringLiteral("pondrel"), QStringLiteral("!确定")));
    QVERIFY(station.Script(QStringLiteral("pondrel"), QStringLiteral("交卷")));
    QVERIFY2(station.WaitOutput(QStringLiteral("交卷成功！本次考试成绩："), StageMs, from), station.Tail().constData());
    QVERIFY(station.WaitProgramEnd(QStringLiteral("pondrel"), StageMs));

    // The stored paper: every answer A, scored against the bank's answers.
    const QString answers =
        station.Value(QStringLiteral("SELECT record_result FROM tb_common_score WHERE user_id = ?"), {student});
    // The stored paper joins its items with "-", and each is a question ID and the chosen answer:
    // "12_A-7_A" gives "12_A" and "7_A".
    const QStringList items = answers.split(QLatin1Char('-'));
    QCOMPARE(items.size(), ExamQuestions);
    int right = 0;
    for (const QString &item : items) {
        QVERIFY2(item.endsWith(QStringLiteral("_A")), qPrintable(answers));
        // The part before the first "_" is the question ID, so "12_A" looks up question 12.
        const QString correct = station.Value(
            QStringLiteral("SELECT exam_answer FROM tb_common_examlib WHERE exam_quesid = ?"), {item.section('_', 0, 0)});
        QVERIFY2(!correct.isEmpty(), qPrintable(item));
        right += correct == QStringLiteral("A") ? 1 : 0;
    }
    // The expected score is a percentage: 2 right of 5 gives 40. The 'g' format drops trailing
    // zeros, so the text is "40" and not "40.00", and the message checked next uses the same form.
    QCOMPARE(station.Value(QStringLiteral("SELECT user_score FROM tb_common_score WHERE user_id = ?"), {student}),
             QString::number(100.0 * right / ExamQuestions, 'g', 6));
    QVERIFY(station.Output().mid(from).contains(
        QStringLiteral("交卷成功！本次考试成绩：%1分").arg(100.0 * right / ExamQuestions, 0, 'g', 6).toUtf8()));
}

void TestRoad::Quit(const QString &plainId, bool standIn)
{
    Workstation &station = *m_station;
    const QString user = station.StoredId(plainId);
    // Both sessions close with similar lines, so only those after this point belong to this quit.
    const int from = station.Output().size();
    // On failure the message lists the process ids that are still running, before the log's tail.
    QVERIFY2(station.Quit(StageMs), qPrintable(station.Leftovers().join(QLatin1Char(' ')) + QLatin1Char('\n')
                                               + QString::fromUtf8(station.Tail())));
    // Tessaran got the quit frame, the stand-in the close text.
    QVERIFY2(station.Output().indexOf("Quillmarsh-调试程序接收指令,即将退出", from) > 0, station.Tail().constData());
    QCOMPARE(station.Output().indexOf("[8788] 127.0.0.1 system:close", from) > 0, standIn);
    // The newest login record comes first and Value takes the first row, so older sessions of the
    // same user are ignored.
    const QString logout = station.Value(
        QStringLiteral("SELECT logout_time FROM tb_common_loginrecord WHERE user_id = ? ORDER BY id DESC"), {user});
    // Checks only the form, four digits for the year and two for each other part, since the moment
    // itself is not known. An empty logout time fails too.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d:\\d\\d:\\d\\d$")).match(logout).hasMatch(),
             qPrintable(logout));
    QCOMPARE(station.Value(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), {user}),
             QStringLiteral("0"));
}

QStringList TestRoad::RowsWith(const QString &program, const QString &table, const QString &text)
{
    QStringList rows;
    QDeadlineTimer deadline(StageMs);
    while (!deadline.hasExpired()) {
        // Repeated because the window may not be open or filled yet: Show fails on a missing
        // table, and a table without the row counts as not ready. The first read-out holding the
        // text ends the wait.
        if (m_station->Show(program, table, &rows) && !rows.filter(text).isEmpty())
            return rows.filter(text);
        QTest::qWait(500);
    }
    // Prints the rows last read, so a failure shows what the table held. The empty result then
    // fails the caller's size check.
    qWarning("%s", qPrintable(QStringLiteral("%1 shows no row with %2:\n").arg(table, text) + rows.join('\n')));
    return {};
}

void TestRoad::TeacherSeesScores()
{
    Workstation &station = *m_station;
    const QString student = station.StoredId(QStringLiteral("student"));
    // The page shows two decimals, so a stored "86.7" is expected as "86.70".
    const QString score = QString::number(
        station.Value(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = ?"), {student}).toDouble(),
        'f', 2);
    const QString paper =
        station.Value(QStringLiteral("SELECT user_score FROM tb_common_score WHERE user_id = ?"), {student});
    QVERIFY2(station.StartHarlowen(QStringLiteral("teacher")), station.Tail().constData());

    // Tessaran's users page: number, ID, name, class, score.
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("configBtn")));
    const QStringList users =
        RowsWith(QStringLiteral("tessaran"), QStringLiteral("userTableWidget"), QStringLiteral("演示学生"));
    // Exactly one row is required, which also makes the call to first below valid.
    QCOMPARE(users.size(), 1);
    // Cutting from field 1 on drops the row number, which is not part of what is checked.
    QCOMPARE(users.first().section(QStringLiteral(" | "), 1),
             QStringLiteral("student | 演示学生 | 演示班级 | ") + score);

    // Pondrel's teacher view: number, ID, name, paper score.
    QVERIFY(station.Script(QStringLiteral("harlowen"), QStringLiteral("examBtn")));
    const QStringList papers = RowsWith(QStringLiteral("pondrel"), QStringLiteral("scoreTable"), QStringLiteral("演示学生"));
    QCOMPARE(papers.size(), 1);
    QCOMPARE(papers.first().section(QStringLiteral(" | "), 1), QStringLiteral("student | 演示学生 | ") + paper);
    QVERIFY(station.Script(QStringLiteral("pondrel"), QStringLiteral("!确定")));
    QVERIFY(station.Script(QStringLiteral("pondrel"), QStringLiteral("退出")));
    // Pondrel is ended through its own exit here, and only then is Harlowen told to quit.
    QVERIFY(station.WaitProgramEnd(QStringLiteral("pondrel"), StageMs));
    Quit(QStringLiteral("teacher"), false);
}

// Uses a QCoreApplication, so the test needs no display itself but still has the event loop that
// qWait runs.
QTEST_GUILESS_MAIN(TestRoad)
#include "tst_road.moc"
