/*
 * Drives a real main window over a test database and checks what its actions leave behind in
 * widgets, table rows, files and recorded message boxes. Users are seeded once; before a test a
 * fresh box recorder and a dialog handler are installed and, with one exception, a window is
 * built, then cleanup takes these down again. DataOperate and LocalCache are shared instances that
 * outlive the window, so what a test puts into them has to be taken back. Uploads finish on
 * another thread, which is why their results are polled for.
 */
#include "tessaran/archive/DataOperate.h"
#include "common/platform/DbSettings.h"
#include "common/widgets/DialogSeam.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DatabaseWriteLock.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

const QString Mac = QStringLiteral("AA:BB:CC:00:11:22");

DeviceRecord Device(const QString &name, const QString &serialNumber)
{
    DeviceRecord record;
    record.device_type = QStringLiteral("device_03_hub");
    record.device_name = name;
    record.device_SNcode = serialNumber;
    // Differs from the '[]' the tests insert, so reading this value back from the database proves
    // that the upload updated the row.
    record.paramdata = QStringLiteral("[{\"a\":2}]");
    return record;
}

} // namespace

// The main window's data menu, device preview page, run-information pane and users-page
// search, on a real database and working directory.
class TestMainWindowData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void uploadCommitsAndOffersTheBackup();
    void uploadNamesTheDevicesThatFailed();
    void uploadWaitsOffTheWindowThread();
    void downloadRefusesAnEmptyId();
    void unusableArchiveFolderHidesTheActions();
    void devicePreviewShowsPictureAndText();
    void doubleClickClearsTheRunInformation();
    void searchAndClassFilterTheScoreTable_data();
    void searchAndClassFilterTheScoreTable();

private:
    // Gives null when no child has both this object name and this type.
    template<typename T>
    T *Find(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }
    void CreateWindow(const QString &userId);
    QTableWidget *Table() const { return Find<QTableWidget>("userTableWidget"); }
    // Column 1 holds the name passed first to AddUser, such as "s-one". The result is sorted, so
    // expected lists must be in sorted order too, whatever order the table uses.
    QStringList ShownIds() const
    {
        QStringList ids;
        for (int row = 0; row < Table()->rowCount(); ++row) {
            if (!Table()->isRowHidden(row))
                ids << Table()->item(row, 1)->text();
        }
        ids.sort();
        return ids;
    }

    // Declared first and therefore destroyed last: the lock is held until the other members are
    // gone.
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    // The id AddUser returned, used both to open the window and as user_id of the inserted
    // devices.
    QString m_teacher;
    std::unique_ptr<BoxRecorder> m_boxes;
    // Owned by the test and deleted by hand; null while no window exists.
    MainWindow *m_window = nullptr;
    // Captions of the dialogs requested during the current test, in order of request.
    QStringList m_dialogs;
};

// A failed check here keeps Qt Test from running the test functions, so they can rely on the
// database and the three users.
void TestMainWindowData::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    SetModConfig(QStringLiteral("ReportMod/Flag"), true);
    // The teacher and s-one share class c1 while s-two is alone in c2, which lets the filter cases
    // tell the classes apart. CreateWindow waits for exactly these three rows, so adding a user
    // means changing that count.
    m_teacher = AddUser("t-data", QString::fromUtf8("教师乙"), 1, true, Mac, "1", "c1");
    QVERIFY(!m_teacher.isEmpty());
    QVERIFY(!AddUser("s-one", QString::fromUtf8("学生一"), 2, false, Mac, "1", "c1").isEmpty());
    QVERIFY(!AddUser("s-two", QString::fromUtf8("学生二"), 2, false, Mac, "1", "c2").isEmpty());
}

void TestMainWindowData::init()
{
    m_boxes = std::make_unique<BoxRecorder>();
    m_dialogs.clear();
    // The empty answer stands for a dialog closed without a choice, so no test blocks on one; the
    // upload then reports the backup as cancelled.
    DialogSeam::SetHandler([this](const DialogSeam::Request &request) {
        m_dialogs << request.caption;
        return QStringList();
    });
    // That test must remove the archive folder before a window is built, so it calls CreateWindow
    // itself.
    if (QByteArray(QTest::currentTestFunction()) != "unusableArchiveFolderHidesTheActions")
        CreateWindow(m_teacher);
}

// A failed check in here returns from this helper only, not from the test that called it. An
// existing window is not deleted, so the caller has to do that first.
void TestMainWindowData::CreateWindow(const QString &userId)
{
    m_window = new MainWindow(userId);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_COMPARE(Table()->rowCount(), 3);
    // Drops whatever was recorded during start-up, so tests can compare the complete list of texts
    // with their own messages.
    m_boxes->Clear();
}

void TestMainWindowData::cleanup()
{
    // The window goes first, while the dialog handler and box recorder it may still reach are in
    // place. Deleting null is harmless if none was built.
    delete m_window;
    m_window = nullptr;
    DialogSeam::SetHandler({});
    m_boxes.reset();
    // Left in place, the trigger would go on refusing updates in later tests; IF EXISTS covers the
    // tests that never create it.
    TestDatabase::Exec("DROP TRIGGER IF EXISTS refuse_params");
    LocalCache::GetInstance()->SetLocalDevices({});
}

void TestMainWindowData::uploadCommitsAndOffersTheBackup()
{
    QVERIFY(TestDatabase::Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, paramdata, "
                               "user_id, project_id) VALUES ('device_03_hub', 'hub', 'U1', '[]', ?, '1')",
                               {m_teacher}));
    DataOperate::GetInstance()->AddOrUpdateLocalDevice(Device("hub", "U1"));
    QAction *upload = Find<QAction>("m_SaveData");

    upload->trigger();

    // The second text follows from the handler's empty answer to the backup path dialog.
    QTRY_COMPARE(m_boxes->Texts(),
                 (QStringList{QString::fromUtf8("提交完成，请继续进行备份..."), QString::fromUtf8("取消备份")}));
    QCOMPARE(TestDatabase::Column("SELECT paramdata FROM tb_common_device WHERE device_SNcode = 'U1'"),
             QStringList{"[{\"a\":2}]"});
    QCOMPARE(m_dialogs, QStringList{QString::fromUtf8("备份路径")});
    QVERIFY(QFile::exists(LocalCache::GetInstance()->LocalCacheFilePath()));
    QVERIFY(!upload->isEnabled());
    // Called by name through the meta-object, so it must stay a slot or invokable. After it the
    // action, disabled by the upload, is available again.
    QVERIFY(QMetaObject::invokeMethod(m_window, "LockSave"));
    QVERIFY(upload->isEnabled());
}

void TestMainWindowData::uploadNamesTheDevicesThatFailed()
{
    for (const char *serial : {"F1", "F2", "OK"}) {
        QVERIFY(TestDatabase::Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, "
                                   "paramdata, user_id, project_id) VALUES ('device_03_hub', 'x', ?, '[]', ?, '1')",
                                   {QString::fromLatin1(serial), m_teacher}));
    }
    // Aborts updates of F1 and F2 only, so the device OK is still saved and must be missing from
    // the failure message.
    QVERIFY(TestDatabase::Exec("CREATE TRIGGER refuse_params BEFORE UPDATE ON tb_common_device WHEN "
                               "NEW.device_SNcode IN ('F1', 'F2') BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DataOperate *data = DataOperate::GetInstance();
    // The good device sits between the two bad ones: the message has to skip it and keep the
    // others in this order, joined by a comma.
    data->AddOrUpdateLocalDevice(Device(QString::fromUtf8("交换机1"), "F1"));
    data->AddOrUpdateLocalDevice(Device("ok", "OK"));
    data->AddOrUpdateLocalDevice(Device(QString::fromUtf8("交换机2"), "F2"));

    Find<QAction>("m_SaveData")->trigger();

    QTRY_COMPARE(m_boxes->Texts(),
                 QStringList{QString::fromUtf8("请确认网络正常,下列设备保存失败:交换机1,交换机2\n")});
    // With any device failed, no backup path is asked for.
    QVERIFY(m_dialogs.isEmpty());
    QVERIFY(!Find<QAction>("m_SaveData")->isEnabled());
}

// With the database locked by another writer the window goes on: the upload waits on its
// own thread, the tools stay disabled meanwhile and the pane tells what happens.
void TestMainWindowData::uploadWaitsOffTheWindowThread()
{
    QVERIFY(TestDatabase::Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, paramdata, "
                               "user_id, project_id) VALUES ('device_03_hub', 'hub', 'L1', '[]', ?, '1')",
                               {m_teacher}));
    DataOperate::GetInstance()->AddOrUpdateLocalDevice(Device("hub", "L1"));
    // Read rather than written as a number, because the pane's message must show the size of this
    // list.
    const int cached = DataOperate::GetInstance()->LocalDevices().size();
    DbSettings settings;
    QVERIFY(settings.Load());
    {
        DatabaseWriteLock lock(settings.SqliteFileName(), DatabaseWriteLock::Mode::Immediate);
        QVERIFY(lock.IsHeld());

        Find<QAction>("m_SaveData")->trigger();
        // Keeps the event loop running, so an upload that ended early, well or badly, would have
        // shown its box by now.
        QTest::qWait(300);

        QVERIFY(m_boxes->Texts().isEmpty());
        QVERIFY(!Find<QMenuBar>("menuBar")->isEnabled());
        QVERIFY(!Find<QAction>("m_SaveData")->isEnabled());
        QVERIFY(Find<QTextBrowser>("textBrowser")->toPlainText().contains(
            QString::fromUtf8("上传数据:正在提交%1台设备的参数...").arg(cached)));
        QVERIFY(lock.Release());
    }

    // value(0) yields an empty string while the list is still empty, so polling can start before
    // the first box arrives.
    QTRY_COMPARE(m_boxes->Texts().value(0), QString::fromUtf8("提交完成，请继续进行备份..."));
    QCOMPARE(TestDatabase::Column("SELECT paramdata FROM tb_common_device WHERE device_SNcode = 'L1'"),
             QStringList{"[{\"a\":2}]"});
    QVERIFY(Find<QMenuBar>("menuBar")->isEnabled());
    QVERIFY(!Find<QAction>("m_SaveData")->isEnabled());
}

void TestMainWindowData::downloadRefusesAnEmptyId()
{
    DataOperate *data = DataOperate::GetInstance();
    // A copy of the shared user, put back at the end because later tests use the same instance.
    const UserInfo_t user = data->User();
    UserInfo_t empty = user;
    empty.user_id.clear();
    data->SetUser(empty);
    QVERIFY(QDir().mkpath("Brannock_Data/StreamingAssets/Data"));
    // Left empty, since only its survival is checked.
    QFile file("Brannock_Data/StreamingAssets/Data/lc.db");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    data->AddOrUpdateLocalDevice(Device("kept", "K1"));
    const int cached = data->LocalDevices().size();

    Find<QAction>("m_ClearData")->trigger();

    QVERIFY(QFile::exists("Brannock_Data/StreamingAssets/Data/lc.db"));
    QCOMPARE(data->LocalDevices().size(), cached);
    data->SetUser(user);
}

void TestMainWindowData::unusableArchiveFolderHidesTheActions()
{
    // Asked for before the removal, so the same path can be created again for the second half.
    const QString folder = DataOperate::GetInstance()->ArchiveFolder();
    QVERIFY(QDir(folder).removeRecursively());
    CreateWindow(m_teacher);
    for (const char *action : {"m_dataOperateAction", "m_exportReportAction", "m_exportScoreAction"})
        QVERIFY2(!Find<QAction>(action)->isVisible(), action);
    QVERIFY(QDir().mkpath(folder));
    // The visible case is checked on a new window, not on the one opened without the folder.
    // Clearing the pointer keeps cleanup from deleting it twice.
    delete m_window;
    m_window = nullptr;
    CreateWindow(m_teacher);
    for (const char *action : {"m_dataOperateAction", "m_exportReportAction", "m_exportScoreAction"})
        QVERIFY2(Find<QAction>(action)->isVisible(), action);
}

void TestMainWindowData::devicePreviewShowsPictureAndText()
{
    QPushButton *osn = nullptr;
    for (QPushButton *button : m_window->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("OSN1500"))
            osn = button;
    }
    QVERIFY(osn != nullptr);
    QCOMPARE(osn->size(), QSize(250, 100));
    QFile text("Resource/deviceIntroduce/device_04_osn.txt");
    QVERIFY(text.open(QIODevice::ReadOnly));
    // Trimmed, so the label must show the text without the file's outer white space or final line
    // break.
    const QString expected = QString::fromUtf8(text.readAll()).trimmed();

    osn->click();

    QCOMPARE(Find<QLabel>("m_pLabelDevTxt")->text(), expected);
    QVERIFY(Find<QLabel>("m_pLabelDevTxt")->wordWrap());
    QVERIFY(!Find<QLabel>("m_pLabelDevPicture")->pixmap(Qt::ReturnByValue).isNull());

    // Without its introduction file a type leaves the page as it was.
    QVERIFY(QFile::remove("Resource/deviceIntroduce/device_01_lte.txt"));
    for (QPushButton *button : m_window->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("BSC"))
            button->click();
    }
    QCOMPARE(Find<QLabel>("m_pLabelDevTxt")->text(), expected);
}

void TestMainWindowData::doubleClickClearsTheRunInformation()
{
    auto *pane = Find<QTextBrowser>("textBrowser");
    m_window->ShowRunInfo(QStringLiteral("line"));
    QVERIFY(!pane->toPlainText().isEmpty());
    // Sent to the viewport because that is the widget of a scroll area that receives mouse events.
    QTest::mouseDClick(pane->viewport(), Qt::LeftButton);
    QVERIFY(pane->toPlainText().isEmpty());
}

void TestMainWindowData::searchAndClassFilterTheScoreTable_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<QStringList>("shown");
    // Number of green cells in visible rows. For "s-" it is 2, one id cell in each of s-one and
    // s-two; an empty keyword marks nothing.
    QTest::addColumn<int>("marked");
    QTest::newRow("everything") << QString() << QString::fromUtf8("所有班级")
                                << QStringList{"s-one", "s-two", "t-data"} << 0;
    QTest::newRow("keyword") << "s-" << QString::fromUtf8("所有班级") << QStringList{"s-one", "s-two"} << 2;
    QTest::newRow("class") << QString() << "c1" << QStringList{"s-one", "t-data"} << 0;
    // The keyword fits both students, but s-one is in c1 and hidden by the class, which leaves one
    // row and one mark.
    QTest::newRow("keyword in class") << QString::fromUtf8("学生") << "c2" << QStringList{"s-two"} << 1;
    QTest::newRow("nothing found") << "zz" << QString::fromUtf8("所有班级") << QStringList() << 0;
}

void TestMainWindowData::searchAndClassFilterTheScoreTable()
{
    QFETCH(QString, keyword);
    QFETCH(QString, userClass);
    QFETCH(QStringList, shown);
    QFETCH(int, marked);
    // An earlier search's marks go with the next one.
    Find<QLineEdit>("keywordLineEdit")->setText(QStringLiteral("-"));
    // "-" occurs in all three ids, so this search leaves marks that the next one has to remove.
    Find<QPushButton>("btnSearch")->click();

    auto *classes = Find<QComboBox>("classCombox");
    const int index = classes->findText(userClass);
    QVERIFY(index >= 0);
    classes->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is raised by hand.
    QMetaObject::invokeMethod(classes, "activated", Q_ARG(int, index));
    Find<QLineEdit>("keywordLineEdit")->setText(keyword);
    Find<QPushButton>("btnSearch")->click();

    QCOMPARE(ShownIds(), shown);
    int green = 0;
    for (int row = 0; row < Table()->rowCount(); ++row) {
        // Hidden rows are skipped, so a mark there does not count.
        for (int column = 0; column < Table()->columnCount() && !Table()->isRowHidden(row); ++column) {
            const QTableWidgetItem *item = Table()->item(row, column);
            // A cell may have no item, and an item without a background brush reports black, so
            // neither is counted.
            if (item && item->background().color() == QColor(0, 255, 0, 255))
                ++green;
        }
    }
    QCOMPARE(green, marked);
}

// Supplies main with an application object; the moc include below is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(TestMainWindowData)
#include "tst_mainwindowdata.moc"
