/*
 * Drives the DataOperate window through its buttons and public methods, while handlers answer the
 * dialogs and message boxes in place of a user. The window, the database connection and the local
 * cache are shared: initTestCase signs in one user and project, init empties the tables and the
 * archive folder, and cleanup takes away handlers and the trigger. A round trip saves the project,
 * changes its rows, loads the archive and compares ProjectRows with the earlier state. The refusal
 * tests compare the same rows to show that nothing of the project was lost.
 */
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/StringFile.h"
#include "common/widgets/DialogSeam.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace TestDatabase;

namespace {

// These two are bound in the project queries and are also the signed-in user and project, so rows
// inserted with them belong to what the window saves and loads.
const QString UserId = QStringLiteral("0a0b0c");
const QString Project = QStringLiteral("p1");

// The project's rows, one text per table, in a fixed order.
QStringList ProjectRows()
{
    // The values follow the order of the two question marks in each query. Sorting by content
    // makes the result independent of row ids, which a load may change.
    // tb_common_device_connection is not covered, so tests count its rows separately.
    const QVariantList scope{UserId, Project};
    return {Column("SELECT MetaData FROM SceneDevice WHERE UserId = ? AND ProjectId = ? ORDER BY MetaData", scope)
                .join('|'),
            Column("SELECT MetaData FROM MapConnection WHERE UserId = ? AND ProjectId = ? ORDER BY MetaData", scope)
                .join('|'),
            Column("SELECT MetaData FROM HomeMap WHERE UserId = ? AND ProjectId = ? ORDER BY MetaData", scope).join('|'),
            Column("SELECT device_type || ',' || device_name || ',' || device_SNcode || ',' || pos_x || ',' || pos_y "
                   "|| ',' || paramdata FROM tb_common_device WHERE user_id = ? AND project_id = ? ORDER BY "
                   "device_SNcode",
                   scope)
                .join('|')};
}

DeviceRecord CachedDevice(const QString &type, const QString &serial)
{
    DeviceRecord device;
    // No real id yet; cacheOperationsReachTheLocalCache shows ids appearing after AssignLocalIds.
    device.id = 0;
    device.device_type = type;
    device.device_name = serial;
    device.device_SNcode = serial;
    return device;
}

ConnectionRecord CachedConnection(int id, int start, int end)
{
    ConnectionRecord connection;
    connection.id = id;
    connection.start_device_id = start;
    connection.end_device_id = end;
    return connection;
}

// The local cache as "id:serial:x:y:param" per device and "id:start-end" per connection.
QString DescribeCache()
{
    // The parts keep the order of the cache, devices before connections, so a changed order shows
    // as a difference. An empty cache gives an empty text.
    QStringList parts;
    for (const DeviceRecord &d : LocalCache::GetInstance()->LocalDevices())
        parts << QStringLiteral("%1:%2:%3:%4:%5").arg(d.id).arg(d.device_SNcode).arg(d.pos_x).arg(d.pos_y).arg(d.paramdata);
    for (const ConnectionRecord &c : LocalCache::GetInstance()->LocalConnections())
        parts << QStringLiteral("%1:%2-%3").arg(c.id).arg(c.start_device_id).arg(c.end_device_id);
    return parts.join(QLatin1Char(';'));
}

} // namespace

// The archive window against a real database file and archive folder: save, load, delete,
// export and import, and every way an archive can be refused.
class ArchiveWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init and cleanup around each data row as well as around each plain test, so no
    // row sees the database rows or archives of the one before.
    void init();
    void cleanup();
    void saveAndLoadRoundTrip();
    void saveAsksAgainForBadNames_data();
    void saveAsksAgainForBadNames();
    void damagedArchiveIsRefused_data();
    void damagedArchiveIsRefused();
    void failingLoadLeavesTheProject();
    void missingTableLeavesTheProject();
    void largeProjectLoadsWholeAndInOrder_data();
    void largeProjectLoadsWholeAndInOrder();
    void deleteRemovesTheSelected();
    void exportAndImportWithAChineseName();
    void importStopsAtAnInvalidFile();
    void importAsksBeforeReplacing_data();
    void importAsksBeforeReplacing();
    void importRefusesControlCharacters();
    void cacheOperationsReachTheLocalCache();
    void notifyReloadClearsSceneThenTellsBrannock();

private:
    // Found by object name: if the widget is renamed in the window, this returns null and the
    // tests that use it crash instead of failing a check.
    QTableWidget *Table() const { return m_data->findChild<QTableWidget *>("m_dataTable"); }
    // click runs the connected slots before it returns, so results can be checked on the next
    // line. A disabled button ignores it.
    void Click(const char *button) const { m_data->findChild<QPushButton *>(button)->click(); }
    void Answer(const QStringList &answer)
    {
        // The handler stays installed until the next SetHandler and answers repeated requests
        // alike. Desktop requests get an empty list, since the prepared answer is meant for the
        // name, folder or file dialog.
        DialogSeam::SetHandler([this, answer](const DialogSeam::Request &request) {
            m_requests.append(request.kind);
            m_captions.append(request.caption);
            return request.kind == DialogSeam::Desktop ? QStringList() : answer;
        });
    }
    void FillProject();

    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<BoxRecorder> m_boxes;
    // Not owned: this is the instance DataOperate::GetInstance hands out, the same one for the
    // whole run.
    DataOperate *m_data = nullptr;
    // Kinds and captions are appended together, so equal indexes belong to the same request.
    QList<DialogSeam::Kind> m_requests;
    QStringList m_captions;
};

void ArchiveWindowTest::initTestCase()
{
    // Comes before anything that touches files, because the tests name ConfigDatas by a relative
    // path and init deletes that folder.
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(DataBaseManager::Connect());
    UserInfo_t user;
    user.user_id = UserId;
    user.user_name = QStringLiteral("student");
    user.user_projectid = Project;
    // The user is set in two places, here for the database operations and below for the window;
    // both need the same user and project.
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    m_data = DataOperate::GetInstance();
    m_data->SetUser(user);
}

void ArchiveWindowTest::init()
{
    // A new recorder starts with no texts, so a test can compare the complete list of boxes it
    // caused.
    m_boxes = std::make_unique<BoxRecorder>();
    m_requests.clear();
    m_captions.clear();
    for (const char *table : {"SceneDevice", "MapConnection", "HomeMap"})
        QVERIFY(Exec(QStringLiteral("DELETE FROM %1").arg(table)));
    QVERIFY(Exec("DELETE FROM tb_common_device"));
    QVERIFY(Exec("DELETE FROM tb_common_device_connection"));
    QDir(QStringLiteral("ConfigDatas")).removeRecursively();
    // The table still lists the archives of the previous test until it is read again from the
    // folder that was just removed.
    m_data->Refresh();
}

void ArchiveWindowTest::cleanup()
{
    // The handlers capture this or a local variable of the finished test, so they must not stay
    // installed.
    DialogSeam::SetHandler({});
    m_boxes.reset();
    // Done here because a failed check leaves the test function at once. A trigger left behind
    // would refuse the device rows of later tests; IF EXISTS covers the tests that never made it.
    Exec("DROP TRIGGER IF EXISTS refuse_devices");
}

void ArchiveWindowTest::FillProject()
{
    // A QVERIFY that fails in this helper returns only from the helper. The test is marked as
    // failed, but the caller goes on.
    const QVariantList scope{UserId, Project};
    QVERIFY(Exec("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"buildSN\":\"B1\"}')", scope));
    QVERIFY(Exec("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"from\":\"S1\"}')", scope));
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"room\":\"机房\"}')", scope));
    QVERIFY(Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, pos_y, paramdata, "
                 "user_id, project_id) VALUES ('device_03_hub', '交换机1', 'S1', 10, 20, '[{\"a\":1}]', ?, ?)",
                 scope));
    QVERIFY(Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, pos_y, paramdata, "
                 "user_id, project_id) VALUES ('terminal_03_pc', '电脑1', 'P1', 30, 40, '[]', ?, ?)",
                 scope));
    // One row joining device ids 1 and 2. A successful load is expected to remove it and a refused
    // one to keep it, so its count tells the two apart.
    QVERIFY(Exec("INSERT INTO tb_common_device_connection (start_device_id, end_device_id, line_type, user_id, "
                 "project_id) VALUES (1, 2, 3, ?, ?)",
                 scope));
}

void ArchiveWindowTest::saveAndLoadRoundTrip()
{
    FillProject();
    const QStringList saved = ProjectRows();
    // The answer has no file ending; the window adds .qzt and shows the bare name in its table.
    Answer({QString::fromUtf8("课堂一")});
    Click("m_addBtn");
    QVERIFY(QFileInfo::exists(QString::fromUtf8("ConfigDatas/课堂一.qzt")));
    QCOMPARE(Table()->rowCount(), 1);
    QCOMPARE(Table()->item(0, 0)->text(), QString::fromUtf8("课堂一"));

    // The project is damaged in three ways while MapConnection stays as it was. The load must
    // therefore replace rows: merely adding them would leave the changed map and double the
    // connection.
    QVERIFY(Exec("DELETE FROM SceneDevice"));
    QVERIFY(Exec("DELETE FROM tb_common_device"));
    QVERIFY(Exec("UPDATE HomeMap SET MetaData = 'changed'"));
    // Gives the cache something to lose; without it the check for an empty cache could pass
    // although nothing was cleared.
    LocalCache::GetInstance()->SetLocalDevices({CachedDevice(QStringLiteral("device_03_hub"), QStringLiteral("S1"))});
    QSignalSpy reload(m_data, &DataOperate::SendUDP);
    QSignalSpy clear(m_data, &DataOperate::ClearCache);
    QStringList rowsWhenSceneEmptied;
    // The context object of the connection below. It is declared after the list the lambda writes
    // to, so it is destroyed first and the connection ends before that list does.
    QObject watch;
    connect(m_data, &DataOperate::ClearCache, &watch, [&rowsWhenSceneEmptied]() {
        // ProjectRows has four entries even for an empty project, so this keeps the state at the
        // first ClearCache and ignores the second.
        if (rowsWhenSceneEmptied.isEmpty())
            rowsWhenSceneEmptied = ProjectRows();
    });
    int workDataCleared = 0;
    m_data->SetWorkDataClear([&workDataCleared]() { ++workDataCleared; });
    Click("m_loadBtn");
    // Taken back before the first check, since a failing check returns and would leave the window
    // with a callback into a dead local variable.
    m_data->SetWorkDataClear(nullptr);
    QCOMPARE(ProjectRows(), saved);
    // The scene is emptied while the replaced project is still stored, before anything of it
    // could be written again, and once more by the reload.
    QVERIFY(rowsWhenSceneEmptied != saved);
    QCOMPARE(workDataCleared, 1);
    QCOMPARE(DescribeCache(), QString());
    // The emptied cache must be in its file too, or a later LoadLocalData could bring S1 back.
    QCOMPARE(ReadStringFile(LocalCache::GetInstance()->LocalCacheFilePath()),
             QStringLiteral("{\"check\":\"ee067c2da14aac7e92f9db644892add6\",\"configs\":[],\"connConfigs\":[]}"));
    QCOMPARE(Count("tb_common_device_connection"), 0);
    QCOMPARE(reload.size(), 1);
    QCOMPARE(reload.first().first().toString(), QStringLiteral("reload:reload"));
    QCOMPARE(clear.size(), 2);
    QVERIFY(m_boxes->Texts().isEmpty());
}

void ArchiveWindowTest::saveAsksAgainForBadNames_data()
{
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QString>("reason");
    const QString character = QString::fromUtf8("存档名不能包含字符[%1]");
    QTest::newRow("dot") << "a.b" << character.arg('.');
    // The name holds a dot and a slash; the expected reason names the dot, which comes first in
    // it.
    QTest::newRow("slash") << "../x" << character.arg('.');
    QTest::newRow("backslash") << "a\\b" << character.arg('\\');
    QTest::newRow("dollar") << "a$" << character.arg('$');
    QTest::newRow("bar") << "a|b" << character.arg('|');
    QTest::newRow("hash") << "#1" << character.arg('#');
    QTest::newRow("control character") << QStringLiteral("a\nb") << QString::fromUtf8("存档名不能包含控制字符");
    QTest::newRow("empty") << "" << QString::fromUtf8("存档名不能为空");
}

void ArchiveWindowTest::saveAsksAgainForBadNames()
{
    QFETCH(QString, badName);
    QFETCH(QString, reason);
    int asked = 0;
    DialogSeam::SetHandler([&asked, badName](const DialogSeam::Request &) {
        // The first answer is the bad name, the second a good one. Without the good one the window
        // would go on asking.
        ++asked;
        return QStringList{asked == 1 ? badName : QStringLiteral("abc")};
    });
    Click("m_addBtn");
    QCOMPARE(asked, 2);
    QCOMPARE(m_boxes->Texts(), QStringList{reason});
    // The bad name left no archive behind; the only file comes from the second answer.
    QCOMPARE(QDir(QStringLiteral("ConfigDatas")).entryList({"*.qzt"}), QStringList{"abc.qzt"});

    // An existing name is only replaced when the user says so.
    const QByteArray before = [] {
        QFile file(QStringLiteral("ConfigDatas/abc.qzt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Changes what a save would write. With the project still empty, a replaced file could have
    // the same bytes as the kept one and the comparison would prove nothing.
    FillProject();
    // Assigning alone would build the new recorder while the old one is still alive; the reset
    // makes sure the old one is gone first.
    m_boxes.reset();
    m_boxes = std::make_unique<BoxRecorder>([](const MessageBoxRequest &) { return QMessageBox::No; });
    Answer({QStringLiteral("abc")});
    Click("m_addBtn");
    QFile kept(QStringLiteral("ConfigDatas/abc.qzt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("确认将覆盖 [abc] 存档")});
}

void ArchiveWindowTest::damagedArchiveIsRefused_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const QString alarm = QString::fromUtf8("告警信息");
    QTest::newRow("wrong prefix") << QStringLiteral("nothing of ours")
                                  << QString::fromUtf8("加载存档[bad]失败,存档不合法,请勿随意修改存档内容")
                                  << QString::fromUtf8("加载存档");
    // The prefix is right and the digest has its full 32 characters, but it does not belong to {}.
    QTest::newRow("wrong digest") << ArchivePrefix() + QString(32, QLatin1Char('0')) + QStringLiteral("{}")
                                  << QString::fromUtf8("该存档格式损坏,请勿随意手动修改存档内容") << alarm;
    const QString damaged = QString::fromUtf8("该存档格式损坏,请勿随意手动修改存档内容");
    // From here on MakeArchiveText supplies a matching digest, so prefix and digest pass and the
    // refusal has to come from reading the JSON.
    QTest::newRow("not JSON") << MakeArchiveText(QStringLiteral("{broken")) << damaged << alarm;
    QTest::newRow("configs a number") << MakeArchiveText(QStringLiteral("{\"configs\":5}")) << damaged << alarm;
    QTest::newRow("devices a text") << MakeArchiveText(QStringLiteral("{\"devices\":\"x\"}")) << damaged << alarm;
    QTest::newRow("maps an object") << MakeArchiveText(QStringLiteral("{\"maps\":{}}")) << damaged << alarm;
    QTest::newRow("connects null") << MakeArchiveText(QStringLiteral("{\"connects\":null}")) << damaged << alarm;
    // The first config and the devices are well formed. The bad second config must refuse the
    // archive as a whole, without loading the good parts.
    QTest::newRow("config not an object")
        << MakeArchiveText(QStringLiteral("{\"configs\":[{\"posX\":1},\"x\"],\"devices\":[\"d\"]}")) << damaged << alarm;
}

void ArchiveWindowTest::damagedArchiveIsRefused()
{
    QFETCH(QString, content);
    QFETCH(QString, message);
    QFETCH(QString, title);
    FillProject();
    const QStringList before = ProjectRows();
    // init removed the folder, and here no save creates it before the file is written.
    QVERIFY(QDir().mkpath(QStringLiteral("ConfigDatas")));
    QVERIFY(WriteStringFile(QStringLiteral("ConfigDatas/"), QStringLiteral("bad.qzt"), content));
    // The file was written behind the window's back, so the table has to be read again before the
    // load button can find it.
    m_data->Refresh();
    QSignalSpy reload(m_data, &DataOperate::SendUDP);
    Click("m_loadBtn");
    QCOMPARE(m_boxes->Texts(), QStringList{message});
    QCOMPARE(m_boxes->Boxes().first().title, title);
    QCOMPARE(ProjectRows(), before);
    QCOMPARE(Count("tb_common_device_connection"), 1);
    // A refused archive sends no reload, unlike a load that fails in the database, which sends
    // one.
    QCOMPARE(reload.size(), 0);
}

// A statement failing half-way (a trigger refuses the devices) leaves the whole project.
void ArchiveWindowTest::failingLoadLeavesTheProject()
{
    FillProject();
    // SaveArchive takes the file name with its ending, LoadArchive below the name without it.
    QVERIFY(m_data->SaveArchive(QStringLiteral("full.qzt")));
    // Makes the stored project differ from the archive; otherwise a load that went through would
    // leave the same rows as one that was undone.
    QVERIFY(Exec("UPDATE HomeMap SET MetaData = 'newer'"));
    const QStringList before = ProjectRows();
    // RAISE(ABORT) undoes just the refused statement. Whatever the load changed before it comes
    // back only if the load itself is undone as a whole.
    QVERIFY(Exec("CREATE TRIGGER refuse_devices BEFORE INSERT ON tb_common_device BEGIN "
                 "SELECT RAISE(ABORT, 'device rows refused'); END"));
    int workDataCleared = 0;
    m_data->SetWorkDataClear([&workDataCleared]() { ++workDataCleared; });
    QSignalSpy reload(m_data, &DataOperate::SendUDP);
    QString errorText;
    QVERIFY(!m_data->LoadArchive(QStringLiteral("full"), &errorText));
    m_data->SetWorkDataClear(nullptr);
    // The database's own message must reach the caller, not merely a general failure.
    QVERIFY2(errorText.contains(QStringLiteral("device rows refused")), qPrintable(errorText));
    // The work data is kept when the load fails, while the reload is still sent.
    QCOMPARE(workDataCleared, 0);
    QCOMPARE(reload.size(), 1);
    QCOMPARE(ProjectRows(), before);
    QCOMPARE(Count("tb_common_device_connection"), 1);
}

// A statement that cannot even be prepared (its table is gone) refuses the load as well.
void ArchiveWindowTest::missingTableLeavesTheProject()
{
    FillProject();
    QVERIFY(m_data->SaveArchive(QStringLiteral("full.qzt")));
    QVERIFY(Exec("UPDATE HomeMap SET MetaData = 'newer'"));
    const QStringList before = ProjectRows();
    QVERIFY(Exec("ALTER TABLE tb_common_device_connection RENAME TO kept_connections"));
    QString errorText;
    // The result is kept for later, because the table must get its name back before any check can
    // end the test; init of the following tests needs it.
    const bool loaded = m_data->LoadArchive(QStringLiteral("full"), &errorText);
    QVERIFY(Exec("ALTER TABLE kept_connections RENAME TO tb_common_device_connection"));
    QVERIFY(!loaded);
    QVERIFY2(errorText.contains(QStringLiteral("tb_common_device_connection")), qPrintable(errorText));
    QCOMPARE(ProjectRows(), before);
}

void ArchiveWindowTest::largeProjectLoadsWholeAndInOrder_data()
{
    QTest::addColumn<int>("devices");
    // Around the sizes where the rows of one table no longer fit one statement.
    QTest::newRow("one device") << 1;
    QTest::newRow("50 devices") << 50;
    QTest::newRow("51 devices") << 51;
    QTest::newRow("133 devices") << 133;
    QTest::newRow("134 devices") << 134;
    QTest::newRow("401 devices") << 401;
}

// Every row comes back, in the archive's order, with its texts whole.
void ArchiveWindowTest::largeProjectLoadsWholeAndInOrder()
{
    QFETCH(int, devices);
    const QVariantList scope{UserId, Project};
    for (int i = 0; i < devices; ++i) {
        // The number is padded to five digits, SN00001 for i = 0, so sorting by text and by number
        // agree.
        const QString sn = QStringLiteral("SN%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // The doubled backslash puts a backslash and an n into the stored text, not a line break.
        // Both must survive being packed into the archive's JSON and unpacked again.
        QVERIFY(Exec("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES (?, ?, ?)",
                     {UserId, Project, QStringLiteral("{\"sNumber\":\"%1\",\"title\":\"设备\\n%2\"}").arg(sn).arg(i)}));
        for (int c = 0; c < 2; ++c) {
            QVERIFY(Exec("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, ?)",
                         {UserId, Project, QStringLiteral("{\"c1\":\"%1\",\"port\":%2}").arg(sn).arg(c)}));
        }
        QVERIFY(Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, pos_y, "
                     "paramdata, user_id, project_id) VALUES ('device_03_hub', ?, ?, ?, ?, ?, ?, ?)",
                     {QStringLiteral("交换机%1").arg(i), sn, i, -i, QStringLiteral("[{\"ip\":\"10.0.%1.1\"}]").arg(i),
                      UserId, Project}));
    }
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, '{}')", scope));
    // Sorts by row id, which shows the order of insertion that ProjectRows hides by sorting on
    // content. The ids themselves are left out, as the loaded rows may get new ones.
    const auto inOrder = [&scope]() {
        return QStringList{
            Column("SELECT MetaData FROM SceneDevice WHERE UserId = ? AND ProjectId = ? ORDER BY DeviceId", scope).join('|'),
            Column("SELECT MetaData FROM MapConnection WHERE UserId = ? AND ProjectId = ? ORDER BY ConnectionId", scope).join('|'),
            Column("SELECT device_SNcode FROM tb_common_device WHERE user_id = ? AND project_id = ? ORDER BY id", scope)
                .join('|')};
    };
    const QStringList saved = ProjectRows();
    const QStringList order = inOrder();
    QVERIFY(m_data->SaveArchive(QStringLiteral("large.qzt")));
    // Only part of the project is removed. The connections stay, so a load that adds without
    // deleting first would leave more than 2 * devices of them.
    QVERIFY(Exec("DELETE FROM SceneDevice"));
    QVERIFY(Exec("DELETE FROM tb_common_device WHERE device_SNcode = 'SN00001'"));

    QString errorText;
    QVERIFY2(m_data->LoadArchive(QStringLiteral("large"), &errorText), qPrintable(errorText));

    QCOMPARE(ProjectRows(), saved);
    QCOMPARE(inOrder(), order);
    QCOMPARE(Count("tb_common_device"), devices);
    QCOMPARE(Count("MapConnection"), 2 * devices);
}

void ArchiveWindowTest::deleteRemovesTheSelected()
{
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        QVERIFY(m_data->SaveArchive(name + QStringLiteral(".qzt")));
    // Nothing is selected after the three saves, so the button has to ask for a selection and
    // delete nothing.
    Click("m_deleteBtn");
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("请选中需要删除的存档")});
    // Drops the first message, so that index 0 below is the box of the second click.
    m_boxes->Clear();
    Table()->clearSelection();
    for (int row = 0; row < Table()->rowCount(); ++row) {
        // Rows are picked by name, as the table's order is not relied on. Select adds the whole
        // row to the present selection, which leaves a and c selected together.
        if (Table()->item(row, 0)->text() != QLatin1String("b"))
            Table()->selectionModel()->select(Table()->model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    Click("m_deleteBtn");
    QCOMPARE(QDir(QStringLiteral("ConfigDatas")).entryList({"*.qzt"}), QStringList{"b.qzt"});
    // value(0) gives an empty text if no box came up, so that case fails the check instead of
    // reading past the end.
    QVERIFY(m_boxes->Texts().value(0).contains(QStringLiteral("[a]")));
    QVERIFY(m_boxes->Texts().value(0).contains(QStringLiteral("[c]")));
}

void ArchiveWindowTest::exportAndImportWithAChineseName()
{
    FillProject();
    QVERIFY(m_data->SaveArchive(QString::fromUtf8("演示工程.qzt")));
    QTemporaryDir outside;
    Answer({outside.path()});
    Click("m_exportFileBtn");
    // No row is selected, so the export takes all archives and says so first.
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("未发现选中行,将导出所有存档")});
    const QString exported = QDir(outside.path()).filePath(QString::fromUtf8("演示工程.qzt"));
    QVERIFY(QFileInfo::exists(exported));
    // The folder is asked for first, then the desktop request follows. The extra parentheses keep
    // the macro from splitting the list at its comma.
    QCOMPARE(m_requests, (QList<DialogSeam::Kind>{DialogSeam::Directory, DialogSeam::Desktop}));
    QCOMPARE(m_captions.first(), QString::fromUtf8("选择存档导出到的文件夹"));

    // With the original gone, the import has nothing to replace and must bring the archive back
    // from the exported file alone.
    QVERIFY(QFile::remove(QString::fromUtf8("ConfigDatas/演示工程.qzt")));
    m_data->Refresh();
    QCOMPARE(Table()->rowCount(), 0);
    Answer({exported});
    Click("m_importFileBtn");
    QCOMPARE(Table()->rowCount(), 1);
    QString errorText;
    // Loading shows that the content survived export and import, not just the name.
    QVERIFY2(m_data->LoadArchive(QString::fromUtf8("演示工程"), &errorText), qPrintable(errorText));
}

void ArchiveWindowTest::importStopsAtAnInvalidFile()
{
    QTemporaryDir outside;
    const QString valid = MakeArchiveText(QStringLiteral("{\"devices\":[]}"));
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("A.qzt"), valid));
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("B.qzt"), QStringLiteral("junk")));
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("C.qzt"), valid));
    // The order matters: the import goes through the files as given, so A is in before B stops it
    // and C is not reached. A is not taken back.
    Answer({outside.filePath("A.qzt"), outside.filePath("B.qzt"), outside.filePath("C.qzt")});
    Click("m_importFileBtn");
    QCOMPARE(QDir(QStringLiteral("ConfigDatas")).entryList({"*.qzt"}), QStringList{"A.qzt"});
    QCOMPARE(m_boxes->Texts(),
             QStringList{QString::fromUtf8("已导入存档[A.qzt]\n存档[B.qzt]不合法,导入在此停止")});
}

void ArchiveWindowTest::importAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("report");
    // NoButton is no answer of its own: in this table it makes the handler give the box's default
    // answer.
    QTest::newRow("default keeps") << int(QMessageBox::NoButton) << false
                                   << QString::fromUtf8("存档[A.qzt]已存在,未覆盖\n已导入存档[N.qzt]");
    QTest::newRow("no keeps") << int(QMessageBox::No) << false
                              << QString::fromUtf8("存档[A.qzt]已存在,未覆盖\n已导入存档[N.qzt]");
    QTest::newRow("yes replaces") << int(QMessageBox::Yes) << true
                                  << QString::fromUtf8("已覆盖存档[A.qzt]\n已导入存档[N.qzt]");
}

// An archive of an existing name is replaced only when the user says so; the report says
// what became of every file.
void ArchiveWindowTest::importAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QFETCH(QString, report);
    QVERIFY(QDir().mkpath(QStringLiteral("ConfigDatas")));
    // Both archives are valid and differ only in their text, so the content of A.qzt tells which
    // one was kept.
    const QString old = MakeArchiveText(QStringLiteral("{\"devices\":[\"old\"]}"));
    const QString newer = MakeArchiveText(QStringLiteral("{\"devices\":[\"new\"]}"));
    QVERIFY(WriteStringFile(QStringLiteral("ConfigDatas/"), QStringLiteral("A.qzt"), old));
    QTemporaryDir outside;
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("A.qzt"), newer));
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("N.qzt"), newer));
    m_boxes.reset();
    m_boxes = std::make_unique<BoxRecorder>([answer](const MessageBoxRequest &request) {
        // The row's answer goes only to the box that asks about replacing; the report that follows
        // gets its default answer.
        return request.title == QString::fromUtf8("覆盖确认") && answer != QMessageBox::NoButton
                   ? QMessageBox::StandardButton(answer)
                   : MessageBoxSeam::DefaultAnswer(request);
    });
    Answer({outside.filePath("A.qzt"), outside.filePath("N.qzt")});
    Click("m_importFileBtn");
    // Two boxes in this order: the question, then one report covering both files.
    QCOMPARE(m_boxes->Texts(), (QStringList{QString::fromUtf8("确认将覆盖 [A] 存档"), report}));
    // With No as the default, confirming without reading keeps the existing archive.
    QCOMPARE(m_boxes->Boxes().first().defaultButton, QMessageBox::No);
    QCOMPARE(ReadStringFile(QStringLiteral("ConfigDatas/A.qzt")), replaced ? newer : old);
    // N is imported whatever was answered for A, so keeping one file does not end the import.
    QCOMPARE(ReadStringFile(QStringLiteral("ConfigDatas/N.qzt")), newer);
    QCOMPARE(Table()->rowCount(), 2);
}

// A file name with a control character is refused as a saved name would be; the import
// goes on with the next file.
void ArchiveWindowTest::importRefusesControlCharacters()
{
    QTemporaryDir outside;
    const QString valid = MakeArchiveText(QStringLiteral("{\"devices\":[]}"));
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("a\tb.qzt"), valid));
    QVERIFY(WriteStringFile(outside.path() + QLatin1Char('/'), QStringLiteral("C.qzt"), valid));
    Answer({outside.filePath("a\tb.qzt"), outside.filePath("C.qzt")});
    Click("m_importFileBtn");
    QCOMPARE(QDir(QStringLiteral("ConfigDatas")).entryList({"*.qzt"}), QStringList{"C.qzt"});
    // The report shows a question mark in place of the tab. A bad name skips just this file, while
    // a file with invalid content ends the import.
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("存档[a?b.qzt]未导入:存档名不能包含控制字符\n"
                                                             "已导入存档[C.qzt]")});
}

// The window's cache operations are those of the process-wide local cache.
void ArchiveWindowTest::cacheOperationsReachTheLocalCache()
{
    LocalCache *cache = LocalCache::GetInstance();
    QCOMPARE(cache->User().user_id, UserId);
    QCOMPARE(m_data->User().user_id, UserId);
    // init does not empty the cache, so whatever an earlier test left there goes first.
    m_data->ClearLocalData();
    m_data->AddOrUpdateLocalDevice(CachedDevice(QStringLiteral("device_03_hub"), QStringLiteral("A")));
    m_data->AddOrUpdateLocalDevice(CachedDevice(QStringLiteral("terminal_03_pc"), QStringLiteral("B")));
    // This type is not taken in: the descriptions below hold A and B only.
    m_data->AddOrUpdateLocalDevice(CachedDevice(QStringLiteral("no_such_type"), QStringLiteral("C")));
    QVERIFY(m_data->IsDeviceIdUsable(1, CachedDevice(QStringLiteral("device_03_hub"), QStringLiteral("A"))));
    // Has to come before the connections, which refer to the ids given here, 3 for A and 2 for B.
    m_data->AssignLocalIds();
    m_data->UpdateLocalDevicePos(QStringLiteral("A"), 5, 6);
    m_data->SaveLocalDeviceParam(QStringLiteral("{}"), QStringLiteral("B"));
    m_data->AddOrUpdateLocalConnection(CachedConnection(7, 3, 2));
    // Joins the same two devices the other way round. Removing by id 7 must leave it in place.
    m_data->AddOrUpdateLocalConnection(CachedConnection(8, 2, 3));
    m_data->RemoveLocalConnection(7);
    QCOMPARE(DescribeCache(), QStringLiteral("3:A:5:6:;2:B:0:0:{};8:2-3"));
    QCOMPARE(m_data->LocalDevices().size(), cache->LocalDevices().size());
    QCOMPARE(m_data->LocalConnections().size(), cache->LocalConnections().size());
    // The calls above may have counted as changes already, so the throttled save is measured
    // against the present count. It adds one, and the full save brings the count to 0.
    const int changes = cache->ChangeCount();
    m_data->SaveLocalDataThrottled();
    QCOMPARE(cache->ChangeCount(), changes + 1);
    m_data->SaveLocalData();
    QCOMPARE(cache->ChangeCount(), 0);
    // Happens after the save and is not saved itself, so the file still holds B.
    m_data->RemoveLocalDevice(QStringLiteral("B"));
    QCOMPARE(DescribeCache(), QStringLiteral("3:A:5:6:;8:2-3"));
    m_data->SetLocalDataValid(false);
    QVERIFY(!cache->LocalDataValid());
    cache->SetLocalDevices({});
    cache->SetLocalConnections({});
    // Reads back the saved state: B returns although it was removed in memory, and the cache
    // counts as valid again.
    QVERIFY(m_data->LoadLocalData());
    QCOMPARE(DescribeCache(), QStringLiteral("3:A:5:6:;2:B:0:0:{};8:2-3"));
    QVERIFY(cache->LocalDataValid());
    // Leaves the shared cache empty for the next test.
    m_data->ClearLocalData();
    QCOMPARE(DescribeCache(), QString());
}

void ArchiveWindowTest::notifyReloadClearsSceneThenTellsBrannock()
{
    // Shown first, so that the check for a hidden window at the end means something.
    m_data->show();
    // One list for both signals records their order, which two separate spies would not show.
    QStringList events;
    const QMetaObject::Connection cleared =
        connect(m_data, &DataOperate::ClearCache, this, [&events] { events << QStringLiteral("clear"); });
    const QMetaObject::Connection sent = connect(m_data, &DataOperate::SendUDP, this,
                                                 [&events](const QString &text) { events << text; });
    m_data->NotifyReload();
    // The context is the test object, which outlives this function, so the connections must be cut
    // before the local list they write to is gone.
    disconnect(cleared);
    disconnect(sent);
    QCOMPARE(events, (QStringList{QStringLiteral("clear"), QStringLiteral("reload:reload")}));
    QVERIFY(!m_data->isVisible());
}

// The window needs a full QApplication, unlike the tests that get by with a core application.
QTEST_MAIN(ArchiveWindowTest)
#include "tst_archivewindow.moc"
