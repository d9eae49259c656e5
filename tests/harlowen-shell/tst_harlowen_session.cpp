#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/LocalMacAddress.h"
#include "harlowen/shell/CommChannels.h"
#include "harlowen/shell/LoginSeam.h"
#include "harlowen/shell/MainWindow.h"
#include "harlowen/shell/SessionStart.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpCatcher.h"
#include "tests/support/UdpPortsLock.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DlgUserManage.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QFileInfo>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace harlowen;

using namespace UsersTestSupport;
using namespace TestDatabase;

namespace {

const QString Password = QStringLiteral("pw-1");
const QString OtherMac = QStringLiteral("00:11:22:33:44:55");

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

QString Column1(const QString &statement, const QString &plainId)
{
    const QStringList values = Column(statement, {Stored(plainId)});
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

// The pictures the window's and its buttons' style sheets name, sorted.
QStringList SheetPictures(const QMainWindow *window)
{
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    QStringList pictures;
    QList<const QWidget *> widgets{window};
    for (const QPushButton *button : window->findChildren<QPushButton *>())
        widgets << button;
    for (const QWidget *widget : widgets) {
        for (auto match = url.globalMatch(widget->styleSheet()); match.hasNext();)
            pictures << match.next().captured(1);
    }
    pictures.sort();
    return pictures;
}

} // namespace

// Harlowen's start-up, logout and session checks with a real launcher window, the real
// embedded database and the real UDP ports.
class TestHarlowenSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUp_data();
    void startUp();
    void logoutWritesOnlyTheOnlineState_data();
    void logoutWritesOnlyTheOnlineState();
    void closeMessagesWithoutUser();
    void learningButtonNeedsAHost_data();
    void learningButtonNeedsAHost();
    void macCheck_data();
    void macCheck();
    void takenOverSessionLeavesTheNewerOne_data();
    void takenOverSessionLeavesTheNewerOne();
    void networkCheckReconnects();
    void reconnectNeverCreatesDatabase();
    void handOffNames_data();
    void handOffNames();
    void looks_data();
    void looks();
    void productIcon_data();
    void productIcon();
    void manageButton_data();
    void manageButton();
    void closeAsksAndClosesTheManagement();

private:
    void AddUser(const QString &plainId, int type, const QString &name = QString());
    // StartSession with a login that logs the user in the way the login dialog does.
    std::unique_ptr<MainWindow> LogIn(const QString &plainId);

    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    QString m_localMac;
    int m_loginCalls = 0;
    std::unique_ptr<UdpCatcher> m_brannock;
    std::unique_ptr<UdpCatcher> m_tessaran;
};

void TestHarlowenSession::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("HarlowenSession")));
    // Harlowen's English texts where "./make.sh run" puts them.
    QVERIFY(QFile::copy(QStringLiteral(BREVIK_TRANSLATION_DIR "/harlowen_EN_US.qm"),
                        m_dir.filePath(QStringLiteral("Resource/harlowen_EN_US.qm"))));
    m_localMac = LocalMacAddress();
    m_brannock = std::make_unique<UdpCatcher>(UdpPorts::Brannock);
    m_tessaran = std::make_unique<UdpCatcher>(UdpPorts::TessaranControl);
    QVERIFY(m_brannock->Bound() && m_tessaran->Bound());
}

void TestHarlowenSession::init()
{
    m_loginCalls = 0;
    m_brannock->Collect(20);
    m_tessaran->Collect(20);
}

void TestHarlowenSession::cleanup()
{
    LoginSeam::Set(LoginSeam::Function());
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_user")));
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_loginrecord")));
}

void TestHarlowenSession::AddUser(const QString &plainId, int type, const QString &name)
{
    QVERIFY(InsertRow(User(plainId, Password, type, QStringLiteral("c1"), name)));
}

std::unique_ptr<MainWindow> TestHarlowenSession::LogIn(const QString &plainId)
{
    LoginSeam::Set([this, plainId](UserInfo_t *user, const LoginRequest &request) {
        ++m_loginCalls;
        if (request.title != QLatin1String("_K_Y") || !request.styleSheet.contains(QLatin1String("loginbk.png")))
            return false;
        UserInfo_t candidate = User(plainId, Password, 0, QString());
        if (Db()->UserLogin(&candidate) != LoginSuccess)
            return false;
        *user = candidate;
        return true;
    });
    return StartSession();
}

void TestHarlowenSession::startUp_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("loginCalls");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("no database settings") << "no-settings" << 0 << false
                                          << QString::fromUtf8("警告：连接主机: - 数据库:SimulatorBrevikPlusX 失败,请确认数据库配置");
    QTest::newRow("no cipher key text") << "no-key" << 0 << false << QString::fromUtf8("KEYTEXT");
    QTest::newRow("login given up") << "wrong-password" << 1 << false << QString();
    QTest::newRow("login") << "login" << 1 << true << QString();
}

void TestHarlowenSession::startUp()
{
    QFETCH(QString, setup);
    QFETCH(int, loginCalls);
    QFETCH(bool, started);
    QFETCH(QString, boxText);

    const QString settings = m_dir.filePath(QStringLiteral("InitParam/dBConfig.ini"));
    QFile::copy(settings, settings + QStringLiteral(".kept"));
    if (setup == QLatin1String("no-settings"))
        QVERIFY(QFile::remove(settings));
    if (setup == QLatin1String("no-key"))
        QVERIFY(WriteSqliteConfig(m_dir, QStringLiteral("HarlowenSession"), QString()));
    AddUser(QStringLiteral("s-start"), 2);
    if (setup == QLatin1String("wrong-password"))
        QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_password = 'x'")));

    BoxRecorder boxes;
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("s-start"));
    QFile::remove(settings);
    QVERIFY(QFile::rename(settings + QStringLiteral(".kept"), settings));
    OpenDatabase(m_dir, QStringLiteral("HarlowenSession"));

    QCOMPARE(m_loginCalls, loginCalls);
    QCOMPARE(bool(window), started);
    if (boxText.isEmpty())
        QCOMPARE(boxes.Texts(), QStringList());
    else
        QVERIFY2(boxes.Texts().size() == 1 && boxes.Texts().first().contains(boxText),
                 qPrintable(boxes.Texts().join('|')));
    if (!boxes.Boxes().isEmpty() && setup == QLatin1String("no-settings"))
        QCOMPARE(boxes.Boxes().first().autoCloseMs, 3000);

    const int records = Count(QStringLiteral("tb_common_loginrecord"));
    QCOMPARE(records, started ? 1 : 0);
    if (!started) {
        QVERIFY(m_brannock->Collect(1300).isEmpty());
        return;
    }
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("_K_Y"));
    QCOMPARE(window->findChild<QPushButton *>("stateBtn")->text(), QStringLiteral("s-start / s-start"));
    QCOMPARE(Column1(QStringLiteral("SELECT user_online FROM tb_common_user WHERE user_id = ?"), "s-start"),
             QStringLiteral("1"));
    QCOMPARE(window->CurrentUser().bak_1, m_localMac);
    QVERIFY(Column1(QStringLiteral("SELECT logout_time FROM tb_common_loginrecord WHERE user_id = ?"), "s-start")
                .isEmpty());
    // The heartbeat starts with the window.
    QVERIFY(m_brannock->WaitFor("userid:" + Stored("s-start").toUtf8() + ";;username:s-start", 3000));
    QVERIFY(m_tessaran->WaitFor("COMM", 3000));
    window->ExitProcess();
}

void TestHarlowenSession::logoutWritesOnlyTheOnlineState_data()
{
    QTest::addColumn<int>("type");
    for (int type = 0; type <= 4; ++type)
        QTest::newRow(qPrintable(QStringLiteral("user type %1").arg(type))) << type;
}

void TestHarlowenSession::logoutWritesOnlyTheOnlineState()
{
    QFETCH(int, type);
    AddUser(QStringLiteral("t-out"), type);
    BoxRecorder boxes;
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-out"));
    QVERIFY(window);
    // Meanwhile the user management changes the password and the name.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_password = ?, user_name = ? WHERE user_id = ?"),
                 {Stored("changed"), QStringLiteral("renamed"), Stored("t-out")}));
    m_brannock->Collect(20);
    m_tessaran->Collect(20);

    window->ExitProcess();

    const UserInfo_t row = StoredRow(QStringLiteral("t-out"));
    QCOMPARE(row.user_password, Stored("changed"));
    QCOMPARE(row.user_name, QStringLiteral("renamed"));
    QCOMPARE(row.user_online, false);
    QCOMPARE(row.bak_1, m_localMac);
    QVERIFY(!Column1(QStringLiteral("SELECT logout_time FROM tb_common_loginrecord WHERE user_id = ?"), "t-out")
                 .isEmpty());
    QCOMPARE(boxes.Texts(), QStringList());
    QVERIFY(m_brannock->Collect().contains(QByteArray("system:close", 13)));
    QVERIFY(m_tessaran->Collect().contains(
        CtrlFrameHeader::BuildFrame(CTRL_FRAME_QUIT, 1, 3, CtrlFrameHeader::IntPayload(1))));
    QVERIFY(!window->Channels().HeartbeatActive());
}

void TestHarlowenSession::closeMessagesWithoutUser()
{
    AddUser(QStringLiteral("t-twice"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-twice"));
    QVERIFY(window);
    window->ExitProcess();
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_loginrecord SET logout_time = 'kept'")));
    m_brannock->Collect(20);
    window->ExitProcess();
    QCOMPARE(Column1(QStringLiteral("SELECT logout_time FROM tb_common_loginrecord WHERE user_id = ?"), "t-twice"),
             QStringLiteral("kept"));
    QVERIFY(m_brannock->Collect().contains(QByteArray("system:close", 13)));
}

void TestHarlowenSession::macCheck_data()
{
    QTest::addColumn<QString>("rowChange");
    QTest::addColumn<bool>("ends");

    QTest::newRow("same MAC") << "" << false;
    QTest::newRow("empty MAC") << "UPDATE tb_common_user SET bak_1 = ''" << false;
    QTest::newRow("other workstation") << "UPDATE tb_common_user SET bak_1 = '00:11:22:33:44:55'" << true;
    QTest::newRow("user gone") << "DELETE FROM tb_common_user" << false;
}

void TestHarlowenSession::macCheck()
{
    QFETCH(QString, rowChange);
    QFETCH(bool, ends);

    AddUser(QStringLiteral("t-mac"), 2);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-mac"));
    QVERIFY(window);
    if (!rowChange.isEmpty())
        QVERIFY(Exec(rowChange));
    const QStringList before = Column(QStringLiteral("SELECT user_online || bak_1 FROM tb_common_user"));
    m_brannock->Collect(20);
    BoxRecorder boxes;

    // Run inside the event loop: a conflict ends it with 0.
    QTimer::singleShot(0, window.get(), &MainWindow::CheckMacAddressIsChage);
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    connect(&stillRunning, &QTimer::timeout, []() { QCoreApplication::exit(7); });
    stillRunning.start(500);
    QCOMPARE(QCoreApplication::exec(), ends ? 0 : 7);
    stillRunning.stop();

    QCOMPARE(Column(QStringLiteral("SELECT user_online || bak_1 FROM tb_common_user")), before);
    QCOMPARE(window->Channels().HeartbeatActive(), !ends);
    if (!ends) {
        QCOMPARE(boxes.Texts(), QStringList());
        window->ExitProcess();
        return;
    }
    QCOMPARE(boxes.Texts(), QStringList{QString::fromUtf8("当前账号已被MAC地址:%1登录！请重新登录或联系教师").arg(OtherMac)});
    QCOMPARE(boxes.Boxes().first().autoCloseMs, MainWindow::MacNoticeMs);
    QVERIFY(m_brannock->Collect().contains(QByteArray("system:close", 13)));
    QVERIFY(!Column1(QStringLiteral("SELECT logout_time FROM tb_common_loginrecord WHERE user_id = ?"), "t-mac")
                 .isEmpty());
}

void TestHarlowenSession::takenOverSessionLeavesTheNewerOne_data()
{
    QTest::addColumn<bool>("byMacCheck");
    QTest::newRow("quit") << false;
    QTest::newRow("MAC check") << true;
}

void TestHarlowenSession::takenOverSessionLeavesTheNewerOne()
{
    QFETCH(bool, byMacCheck);
    AddUser(QStringLiteral("t-over"), 2);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-over"));
    QVERIFY(window);
    // Another workstation takes the account over with its own login record.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_online = 1, bak_1 = ? WHERE user_id = ?"),
                 {OtherMac, Stored("t-over")}));
    QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, login_time, user_id) VALUES (2, 'B', ?)"),
                 {Stored("t-over")}));
    BoxRecorder boxes;

    if (byMacCheck) {
        QTimer::singleShot(0, window.get(), &MainWindow::CheckMacAddressIsChage);
        QCOMPARE(QCoreApplication::exec(), 0);
    } else {
        window->ExitProcess();
    }

    QCOMPARE(Column(QStringLiteral("SELECT user_online || ':' || bak_1 FROM tb_common_user")),
             QStringList{QStringLiteral("1:") + OtherMac});
    const QStringList records = Column(
        QStringLiteral("SELECT login_num || '|' || COALESCE(logout_time, '') FROM tb_common_loginrecord "
                       "WHERE user_id = ? ORDER BY login_num"),
        {Stored("t-over")});
    QCOMPARE(records.size(), 2);
    QVERIFY2(records.first().size() > 2, qPrintable(records.first()));
    QCOMPARE(records.last(), QStringLiteral("2|"));
}

void TestHarlowenSession::networkCheckReconnects()
{
    AddUser(QStringLiteral("t-net"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-net"));
    QVERIFY(window);
    BoxRecorder boxes;
    window->CheckNet();
    QCOMPARE(boxes.Texts(), QStringList());

    QSqlDatabase::database().close();
    window->CheckNet();
    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(boxes.Boxes().first().title, QString::fromUtf8("网络连通提示"));
    QVERIFY(QSqlDatabase::database().isOpen());
    window->CheckNet();
    QCOMPARE(boxes.Boxes().size(), 1);
    window->ExitProcess();
}

// The database file is gone: the network check's reconnection says so and creates nothing.
void TestHarlowenSession::reconnectNeverCreatesDatabase()
{
    AddUser(QStringLiteral("t-gone"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-gone"));
    QVERIFY(window);
    const QString file = QStringLiteral("HarlowenSession.db");
    QSqlDatabase::database().close();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_dir.filePath(file + suffix));
    BoxRecorder boxes;
    window->CheckNet();
    QVERIFY(!QFileInfo::exists(m_dir.filePath(file)));
    QVERIFY2(boxes.Texts().join(QLatin1Char('\n')).contains(QString::fromUtf8("数据库文件 %1 不存在").arg(file)),
             qPrintable(boxes.Texts().join(QLatin1Char('|'))));
    window->ExitProcess();
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("HarlowenSession")));
}

void TestHarlowenSession::handOffNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("started");

    QTest::newRow("ordinary name") << "alice" << true;
    QTest::newRow("Chinese name") << QString::fromUtf8("张三") << true;
    QTest::newRow("name with a hyphen") << "anne-marie" << false;
}

void TestHarlowenSession::learningButtonNeedsAHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no host") << QString() << false;
    QTest::newRow("blank host") << QStringLiteral("  ") << false;
    QTest::newRow("host") << QStringLiteral("learning.example") << true;
}

void TestHarlowenSession::learningButtonNeedsAHost()
{
    QFETCH(QString, host);
    QFETCH(bool, shown);
    QSettings config(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
    config.setValue(QStringLiteral("Learning/HOST"), host);
    config.sync();
    AddUser(QStringLiteral("t-learn"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-learn"));
    QVERIFY(window);
    QCOMPARE(window->findChild<QPushButton *>("learnBtn")->isVisibleTo(window.get()), shown);
    window->ExitProcess();
}

void TestHarlowenSession::handOffNames()
{
    QFETCH(QString, name);
    QFETCH(bool, started);

    const QString record = m_dir.filePath(QStringLiteral("started.txt"));
    QFile::remove(record);
    QVERIFY(m_dir.writeFile(QStringLiteral("record-args.sh"),
                            QStringLiteral("printf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(record).toUtf8()));
    QSettings config(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
    config.setValue(QStringLiteral("Programs/TESSARAN"),
                    QStringLiteral("/bin/sh \"%1\"").arg(m_dir.filePath(QStringLiteral("record-args.sh"))));
    config.sync();

    AddUser(QStringLiteral("t-hand"), 2, name);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-hand"));
    QVERIFY(window);
    BoxRecorder boxes;
    window->findChild<QPushButton *>("configBtn")->click();
    if (started) {
        QTRY_VERIFY(QFile::exists(record));
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("1|%1-%2--").arg(name, Stored("t-hand")));
        QCOMPARE(boxes.Texts(), QStringList());
    } else {
        QTest::qWait(300);
        QVERIFY(!QFile::exists(record));
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY(boxes.Texts().first().contains(name));
    }
    window->ExitProcess();
}

void TestHarlowenSession::looks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("english");

    QTest::newRow("no file") << QByteArray() << "mainbk.png" << false;
    QTest::newRow("look 3") << QByteArray("3\n") << "mainbk03.png" << false;
    QTest::newRow("look 5 is English") << QByteArray("5\n") << "mainbk05.png" << true;
    QTest::newRow("11 is look 5") << QByteArray("11\n") << "mainbk05.png" << true;
    QTest::newRow("negative index") << QByteArray("-1\n") << "mainbk.png" << false;
    QTest::newRow("no number") << QByteArray("blue\n") << "mainbk.png" << false;
}

void TestHarlowenSession::looks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, background);
    QFETCH(bool, english);

    const QString lookFile = QStringLiteral("ResultRecord/bkCount.dat");
    QFile::remove(lookFile);
    if (!file.isEmpty())
        QVERIFY(m_dir.writeFile(lookFile, file));
    AddUser(QStringLiteral("t-look"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-look"));
    QVERIFY(window);
    QCOMPARE(QCoreApplication::translate("harlowen::MainWindow", "显示主界面") == QLatin1String("Show main window"),
             english);
    QVERIFY(window->styleSheet().endsWith(QStringLiteral("/ResBrevikPlus/%1);}").arg(background)));
    auto *config = window->findChild<QPushButton *>("configBtn");
    QCOMPARE(config->styleSheet().contains(QLatin1String("ResBrevikPlus/english/config.png")), english);
    QCOMPARE(config->size(), QSize(120, 160));
    int visible = 0;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        visible += button->isVisibleTo(window.get()) && button->width() == 120 ? 1 : 0;
    QCOMPARE(visible, 6);
    // The start decodes these pictures ahead.
    QStringList preloaded = MainWindow::StartImages(window->LookIndex());
    preloaded.sort();
    QCOMPARE(SheetPictures(window.get()), preloaded);

    // Six clicks on the title come back to the same look (from a look that is not negative);
    // the file counts on.
    const int start = window->LookIndex();
    for (int click = 0; click < 6; ++click)
        window->findChild<QPushButton *>("titleBtn")->click();
    if (start >= 0)
        QVERIFY(window->styleSheet().endsWith(QStringLiteral("/ResBrevikPlus/%1);}").arg(background)));
    QFile stored(lookFile);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll().trimmed().toInt(), start + 6);
    window->ExitProcess();
}

void TestHarlowenSession::productIcon_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");

    QTest::newRow("PNG") << QByteArray("PNG") << QByteArray() << true;
    QTest::newRow("BMP found from the content") << QByteArray("BMP") << QByteArray() << true;
    QTest::newRow("broken bytes") << QByteArray() << QByteArray("\x89PNG broken") << false;
    QTest::newRow("missing file") << QByteArray() << QByteArray() << false;
}

// The product icon's file has no extension; the window, its title button and the tray show it.
void TestHarlowenSession::productIcon()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);

    const QString iconFile = QStringLiteral("Resource/MainIcon/MainIconBrevikPlus");
    QFile::remove(iconFile);
    QVERIFY(QDir().mkpath(QFileInfo(iconFile).path()));
    if (!format.isEmpty()) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(iconFile, format.constData()));
    } else if (!bytes.isEmpty()) {
        QVERIFY(m_dir.writeFile(iconFile, bytes));
    }
    AddUser(QStringLiteral("t-icon"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-icon"));
    QFile::remove(iconFile);
    QVERIFY(window);
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QVERIFY(tray);
    const QIcon icons[] = {window->windowIcon(), window->findChild<QPushButton *>("titleBtn")->icon(), tray->icon()};
    for (const QIcon &icon : icons) {
        QCOMPARE(!icon.isNull(), shown);
        if (shown)
            QCOMPARE(icon.pixmap(64, 64).toImage().pixelColor(32, 32), QColor(Qt::red));
    }
    window->ExitProcess();
}

void TestHarlowenSession::manageButton_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("window");

    QTest::newRow("student: personal centre") << 2 << "harlowen::DlgPersonMge";
    QTest::newRow("teacher: user management") << 1 << "harlowen::DlgUserManage";
    QTest::newRow("administrator: user management") << 0 << "harlowen::DlgUserManage";
}

void TestHarlowenSession::manageButton()
{
    QFETCH(int, type);
    QFETCH(QString, window);

    AddUser(QStringLiteral("t-manage"), type);
    std::unique_ptr<MainWindow> launcher = LogIn(QStringLiteral("t-manage"));
    QVERIFY(launcher);
    BoxRecorder boxes;
    QString modal;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&modal, &closer]() {
        if (QWidget *widget = QApplication::activeModalWidget()) {
            modal = QString::fromLatin1(widget->metaObject()->className());
            closer.stop();
            widget->close();
        }
    });
    closer.start(50);
    launcher->findChild<QPushButton *>("mgeBtn")->click();
    if (window == QLatin1String("harlowen::DlgPersonMge")) {
        QCOMPARE(modal, window);
        QVERIFY(!launcher->UserManageWindow());
    } else {
        DlgUserManage *manage = launcher->UserManageWindow();
        QVERIFY(manage && manage->isVisible());
        manage->hide();
        launcher->findChild<QPushButton *>("mgeBtn")->click();
        QCOMPARE(launcher->UserManageWindow(), manage);
        QVERIFY(manage->isVisible());
    }
    launcher->ExitProcess();
}

void TestHarlowenSession::closeAsksAndClosesTheManagement()
{
    AddUser(QStringLiteral("t-close"), 1);
    std::unique_ptr<MainWindow> window = LogIn(QStringLiteral("t-close"));
    QVERIFY(window);
    window->OpenManageDialog();
    QVERIFY(window->UserManageWindow()->isVisible());

    {
        BoxRecorder stay([](const MessageBoxRequest &) { return QMessageBox::No; });
        QVERIFY(!window->close());
        QCOMPARE(stay.Texts(), QStringList{QString::fromUtf8("确定要退出?")});
    }
    QVERIFY(window->isVisible());
    QCOMPARE(StoredRow(QStringLiteral("t-close")).user_online, true);

    BoxRecorder quit;
    QVERIFY(window->close());
    QVERIFY(!window->isVisible());
    QVERIFY(!window->UserManageWindow()->isVisible());
    QCOMPARE(StoredRow(QStringLiteral("t-close")).user_online, false);
    QVERIFY(m_brannock->WaitFor(QByteArray("system:close", 13)));
}

QTEST_MAIN(TestHarlowenSession)
#include "tst_harlowen_session.moc"
#include "common/UdpPorts.h"
