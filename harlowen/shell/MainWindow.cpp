/*
 * Runs the user's session: a frameless window with buttons that start other programs, a tray icon,
 * and timers that watch the account and the database. InitParams sets the product names and paths
 * that InitAfterLogin needs, and InitAfterLogin also needs the filled user record. The look index
 * decides language, button pictures and background together, so a change applies all three.
 * Quitting, restarting and closing go through ExitProcess, while a login from another workstation
 * goes straight to LogoutUser; both paths send the close messages to the partner programs.
 */
#include "harlowen/shell/MainWindow.h"

#include "ui_MainWindow.h"

#include "common/widgets/MessageBoxSeam.h"
#include "common/widgets/TimedNotice.h"
#include "common/platform/DbSettings.h"
#include "common/platform/HostPing.h"
#include "harlowen/shell/DbManager.h"
#include "harlowen/shell/LookIndex.h"
#include "harlowen/shell/ProgramLauncher.h"
#include "common/QtTranslation.h"
#include "harlowen/shell/ShellLog.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DlgPersonMge.h"
#include "harlowen/shell/UnattendedRun.h"
#include "harlowen/users/DlgUserManage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>

namespace harlowen {

namespace {

const QString ClockFormat = QStringLiteral("yyyy.MM.dd_hh:mm:ss_ddd");
const QString TopButtonStyle = QStringLiteral(
    "QPushButton{color: rgb(255, 255, 255);font: 14pt \"楷体\";background: transparent;}");
const QString BoxButtonStyle = QStringLiteral(
    "QPushButton{background: transparent;}QPushButton{border-radius:5px;}QPushButton{border:2px solid #ffffff;}"
    "QPushButton{color:#ffffff;}QLineEdit{background: transparent;}QLineEdit{border-radius:5px;}"
    "QLineEdit{border:2px solid #ffffff;}QLineEdit{color:#ffffff;}");
constexpr int ImageButtonWidth = 120;
constexpr int ImageButtonHeight = 160;
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 800;
constexpr int BalloonMs = 1000;
constexpr int RelinkOkMs = 500;
constexpr int RelinkFailMs = 1000;

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

// The product icon's file has no extension: naming the usual format spares trying every
// image plugin; any other format is found from the content.
QIcon ReadIcon(const QString &path)
{
    QImageReader reader(path, "png");
    // An empty format turns on detection by content, and setting the file name again makes the
    // reader start over on a fresh file.
    if (!reader.canRead()) {
        reader.setFormat(QByteArray());
        reader.setFileName(path);
    }
    QIcon icon;
    // Reads until the file has no more images, so a file with several sizes gives an icon with all
    // of them. An unreadable file gives an empty icon.
    for (QImage image; reader.read(&image);)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

const QString ProductString = QStringLiteral("BrevikPlus");

// The image buttons and the base names of their pictures.
using ButtonMember = QPushButton *Ui::MainWindow::*;
// Member pointers need no window object, so this table can be built at program start and also
// serves the static StartImages; ApplyButtonStyles resolves them against m_pUi.
const QList<QPair<ButtonMember, QString>> ImageButtons = {
    {&Ui::MainWindow::exitBtn, QStringLiteral("exit")},     {&Ui::MainWindow::installBtn, QStringLiteral("install")},
    {&Ui::MainWindow::configBtn, QStringLiteral("config")}, {&Ui::MainWindow::learnBtn, QStringLiteral("learn")},
    {&Ui::MainWindow::examBtn, QStringLiteral("exam")},     {&Ui::MainWindow::wendalBtn, QStringLiteral("wendal")},
    {&Ui::MainWindow::mgeBtn, QStringLiteral("person")},    {&Ui::MainWindow::invoBtn, QStringLiteral("invo")},
};

// A button's pictures: normal, hovered, pressed.
const QStringList ButtonStates = {QString(), QStringLiteral("_on"), QStringLiteral("_clk")};

QString ProductImage(const QString &product, const QString &file)
{
    // The path is relative to the working directory. Product BrevikPlus and file mainbk.png give
    // "./Resource/ProductPhoto/ResBrevikPlus/mainbk.png".
    return QStringLiteral("./Resource/ProductPhoto/Res%1/%2").arg(product, file);
}

QString LanguagePrefix(int lookIndex)
{
    return IsEnglishLook(lookIndex) ? QStringLiteral("english/") : QString();
}

QString ButtonImage(const QString &product, const QString &prefix, const QString &base, const QString &state)
{
    // In the English look, base "exam" and state "_on" give the file "english/exam_on.png" in the
    // product's folder.
    return ProductImage(product, prefix + base + state + QStringLiteral(".png"));
}

QString ButtonSheet(const QString &product, const QString &prefix, const QString &base)
{
    // The pressed rule has to come last: a pressed button is usually hovered as well, and of two
    // equally specific rules the later one wins.
    return QStringLiteral("QPushButton{background: transparent;}QPushButton{border-image: url(%1);}"
                          "QPushButton:hover{border-image: url(%2);}QPushButton:pressed{border-image: url(%3);}")
        .arg(ButtonImage(product, prefix, base, ButtonStates.at(0)),
             ButtonImage(product, prefix, base, ButtonStates.at(1)),
             ButtonImage(product, prefix, base, ButtonStates.at(2)));
}

QString BackgroundFile(int lookIndex)
{
    const int look = LookOf(lookIndex);
    // Look 0 has no number in its file name; look 3 gives "mainbk03.png".
    return look == 0 ? QStringLiteral("mainbk.png") : QStringLiteral("mainbk0%1.png").arg(look);
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_pUi(new Ui::MainWindow)
{
    // This also connects the on_<object>_clicked slots by name, so renaming a button or its slot
    // breaks the click without a compile error.
    m_pUi->setupUi(this);
    setFixedSize(WindowWidth, WindowHeight);
    // The clock has no timer of its own: it advances with the heartbeat and stands still while the
    // heartbeat is stopped.
    connect(&m_channels, &CommChannels::HeartbeatSent, this, &MainWindow::ShowClock);
}

MainWindow::~MainWindow()
{
    if (m_pMacCheckTimer)
        m_pMacCheckTimer->stop();
    // Created without a parent, so Qt's child cleanup does not reach it. Deleting null is harmless
    // when it was never opened.
    delete m_pUserManage;
    if (m_translatorInstalled)
        QCoreApplication::removeTranslator(&m_translator);
    delete m_pUi;
}

QString MainWindow::TitleText(const QString &)
{
    return QStringLiteral("_K_Y");
}

QString MainWindow::IconPath() const
{
    return m_iconPath;
}

QString MainWindow::LoginStyle() const
{
    return m_loginStyle;
}

void MainWindow::InitParams()
{
    m_productString = ProductString;
    m_titleText = TitleText(m_productString);
    m_secondTitleText = TitleText(m_productString);
    m_iconPath = QStringLiteral("./Resource/MainIcon/MainIcon%1").arg(m_productString);
    m_loginStyle = QStringLiteral("QDialog{border-image: url(./Resource/ProductPhoto/Res%1/loginbk.png);}")
                       .arg(m_productString);
    m_dialogStyle = QStringLiteral("QDialog{border-image: url(./Resource/ProductPhoto/Res%1/dlgbk.png);}")
                        .arg(m_productString);
    // Gives "SimulatorBrevikPlusX" as the database name. These values matter for the failure
    // notice as long as no settings have been loaded.
    DbManager::GetInstance()->SetParams(QString(), QStringLiteral("Simulator%1X").arg(m_productString),
                                        QStringLiteral("sa"), QString());
    Db()->SetTablePrefix(QStringLiteral("tb_common"));
}

void MainWindow::InitAfterLogin()
{
    setWindowTitle(m_titleText);
    // Read before HideMainWindow and ApplyButtonStyles, which hand the icon to the tray and the
    // title button.
    m_productIcon = ReadIcon(m_iconPath);
    setWindowIcon(m_productIcon);
    // Has to precede InitTimers, so that the first heartbeat finds its sockets ready and the user
    // set.
    InitChannels();
    InitWindowFlags();
    HideMainWindow();
    WriteLoginRecord();
    InitTimers();
    m_lookIndex = BackgroundIndexFile(1, 0);
    // Runs after HideMainWindow has created the tray actions, so their texts follow the stored
    // look from the start.
    ApplyLanguage();
    ApplyButtonStyles();
    ApplyBackground(m_lookIndex);
    StartNetCheckTimer();
}

void MainWindow::WriteLoginRecord()
{
    // The number is kept for LogoutUser, which passes it on so that the logout can be matched to
    // this login.
    m_loginNumber = Db()->SaveLoginRecord(DataBaseOperation::RecordTime(), m_currentUser.user_id);
}

UserInfo_t &MainWindow::CurrentUser()
{
    // Returns the live record, not a copy: what a caller changes here is what the heartbeat setup,
    // the dialogs and the logout read later.
    return m_currentUser;
}

int MainWindow::LookIndex() const
{
    return m_lookIndex;
}

CommChannels &MainWindow::Channels()
{
    return m_channels;
}

void MainWindow::SetInstanceRelease(std::function<void()> release)
{
    m_releaseInstance = std::move(release);
}

void MainWindow::InitChannels()
{
    // The channels keep their own copies, so a later change to m_currentUser does not reach the
    // heartbeat until SetUser is called again.
    m_channels.SetUser(m_currentUser.user_id, m_currentUser.user_name);
    m_channels.InitChannels();
    ProgramLauncher::GetInstance()->SetStartArgs(m_currentUser.user_id, m_currentUser.user_name, QString(),
                                                 QString());
}

void MainWindow::InitWindowFlags()
{
    // Changing the flags hides a visible window, so this belongs before the first show. Without a
    // frame there is no title bar, and the mouse handlers below do the dragging.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
}

void MainWindow::InitTimers()
{
    m_channels.StartHeartbeat();
    m_pMacCheckTimer = new QTimer(this);
    connect(m_pMacCheckTimer, &QTimer::timeout, this, &MainWindow::CheckMacAddressIsChage);
    m_pMacCheckTimer->start(MacCheckInterval(MacCheckMs));
    // Fills the clock at once instead of leaving it without a time until the first beat, one
    // second later.
    ShowClock();
}

void MainWindow::ShowClock()
{
    // The button that hides the window is also the clock face.
    m_pUi->hideBtn->setText(QDateTime::currentDateTime().toString(ClockFormat));
}

void MainWindow::StopAllTimers()
{
    m_channels.StopHeartbeat();
    // The timer does not exist until InitTimers, and a quit can come earlier.
    if (m_pMacCheckTimer && m_pMacCheckTimer->isActive())
        m_pMacCheckTimer->stop();
}

void MainWindow::ExitProcess()
{
    StopAllTimers();
    // LogoutUser clears this flag, so the database part of the logout runs once; a further exit
    // just repeats the close messages.
    if (m_currentUser.user_online) {
        LogoutUser();
        return;
    }
    m_channels.SendCloseText();
    m_channels.SendCloseFrame();
}

void MainWindow::LogoutUser()
{
    // Cleared before EndSession, which is given the whole record and so sees the user as offline.
    m_currentUser.user_online = false;
    // A failure is logged and does not stop the logout: the logout record and the close messages
    // still follow.
    if (!Db()->EndSession(m_currentUser))
        qCWarning(lcHarlowenShell) << "the user's row was left alone: another session owns it or the update failed";
    Db()->SaveLogoutRecord(DataBaseOperation::RecordTime(), m_currentUser.user_id, m_loginNumber);
    m_channels.SendCloseText();
    m_channels.SendCloseFrame();
}

void MainWindow::CloseClinetSoftware()
{
    // Asks the partner programs to close while the session and the heartbeat go on; both user
    // dialogs trigger it by signal.
    m_channels.SendCloseText();
    m_channels.SendCloseFrame();
}

void MainWindow::QuitApplication()
{
    ExitProcess();
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    QCoreApplication::exit(0);
}

bool MainWindow::English() const
{
    return IsEnglishLook(m_lookIndex);
}

void MainWindow::ApplyLanguage()
{
    if (m_translatorInstalled) {
        // The same translator object is loaded again below, so it is taken out first and the flag
        // tells whether it is installed now.
        QCoreApplication::removeTranslator(&m_translator);
        m_translatorInstalled = false;
    }
    // If the file cannot be loaded, nothing is installed and tr returns the Chinese source texts.
    if (English() && m_translator.load(QStringLiteral("./Resource/harlowen_EN_US.qm")))
        m_translatorInstalled = QCoreApplication::installTranslator(&m_translator);
    QtTranslation::Load(English() ? QStringLiteral("en_US") : QStringLiteral("zh_CN"));
    // The actions are created once and keep their text, so it has to be set again after the
    // translator changes. They are null until the tray icon exists.
    if (m_pShowAction)
        m_pShowAction->setText(tr("显示主界面"));
    if (m_pExitAction)
        m_pExitAction->setText(tr("退出系统"));
}

void MainWindow::ApplyButtonStyles()
{
    const QString prefix = LanguagePrefix(m_lookIndex);
    for (const auto &image : ImageButtons) {
        QPushButton *button = m_pUi->*image.first;
        button->setStyleSheet(ButtonSheet(m_productString, prefix, image.second));
        button->setFixedSize(ImageButtonWidth, ImageButtonHeight);
    }
    // Product names decide about these two buttons: "BrevikPlus" contains neither "ZO" nor "IOT",
    // so both stay hidden.
    m_pUi->wendalBtn->setVisible(m_productString.contains(QLatin1String("ZO")));
    m_pUi->invoBtn->setVisible(m_productString.contains(QLatin1String("IOT")));
    m_pUi->learnBtn->setVisible(ProgramLauncher::LearningConfigured());
    for (QPushButton *button : {m_pUi->titleBtn, m_pUi->hideBtn, m_pUi->stateBtn})
        button->setStyleSheet(TopButtonStyle);
    m_pUi->titleBtn->setIcon(m_productIcon);
    m_pUi->titleBtn->setText(m_titleText);
    m_pUi->stateBtn->setText(QStringLiteral("%1 / %2").arg(m_currentUser.user_name,
                                                             Db()->CipherText(false, m_currentUser.user_id)));
}

void MainWindow::ApplyBackground(int lookIndex)
{
    setStyleSheet(QStringLiteral("QMainWindow{border-image:url(%1);}")
                      .arg(ProductImage(m_productString, BackgroundFile(lookIndex))));
}

QStringList MainWindow::StartImages(int lookIndex)
{
    // Uses the constant product name because a static method has no m_productString. The list
    // holds one background and three pictures for each of the eight buttons, 25 files, including
    // those of hidden buttons.
    QStringList files{ProductImage(ProductString, BackgroundFile(lookIndex))};
    for (const auto &image : ImageButtons) {
        for (const QString &state : ButtonStates)
            files << ButtonImage(ProductString, LanguagePrefix(lookIndex), image.second, state);
    }
    return files;
}

void MainWindow::on_titleBtn_clicked()
{
    // The index just grows and LookOf folds it: from 4 it goes to 5, the English look, and from 5
    // to 6, which is look 0 again. It is saved at once, so the next start opens with the same
    // look.
    ++m_lookIndex;
    BackgroundIndexFile(0, m_lookIndex);
    ApplyLanguage();
    ApplyButtonStyles();
    ApplyBackground(m_lookIndex);
}

void MainWindow::on_stateBtn_clicked()
{
}

void MainWindow::on_hideBtn_clicked()
{
    HideMainWindow();
}

void MainWindow::on_installBtn_clicked()
{
    ProgramLauncher::GetInstance()->StartInstall();
}

bool MainWindow::CanHandOff()
{
    // The config and exam buttons ask here first. The warning tells the user to have the name
    // changed by a teacher, and the program is not started.
    if (ProgramLauncher::GetInstance()->HandOffUsable())
        return true;
    MessageBoxSeam::Warning(this, tr("启动提示"),
                            tr("用户名“%1”含有“-”，无法交给其他程序，请联系教师修改用户名！")
                                .arg(m_currentUser.user_name));
    return false;
}

void MainWindow::on_configBtn_clicked()
{
    if (CanHandOff())
        ProgramLauncher::GetInstance()->StartConfig();
}

void MainWindow::on_examBtn_clicked()
{
    if (CanHandOff())
        ProgramLauncher::GetInstance()->StartExam();
}

void MainWindow::on_learnBtn_clicked()
{
    ProgramLauncher::GetInstance()->OpenLearning();
}

void MainWindow::on_mgeBtn_clicked()
{
    OpenManageDialog();
}

void MainWindow::OpenManageDialog()
{
    // A student gets a modal dialog that lives on the stack for one visit; its nested event loop
    // keeps the timers of this window running.
    if (m_currentUser.user_type == UserTypeStudent) {
        DlgPersonMge personal(m_dialogStyle, m_currentUser);
        connect(&personal, &DlgPersonMge::CloseSoftwareSignal, this, &MainWindow::CloseClinetSoftware);
        personal.exec();
        return;
    }
    // Other users get one modeless window, created on first use and then reused, so its signal is
    // connected just once.
    if (!m_pUserManage) {
        m_pUserManage = new DlgUserManage(m_dialogStyle, m_currentUser);
        connect(m_pUserManage, &DlgUserManage::CloseSoftwareSignal, this, &MainWindow::CloseClinetSoftware);
    }
    m_pUserManage->show();
}

DlgUserManage *MainWindow::UserManageWindow() const
{
    return m_pUserManage;
}

QString MainWindow::ExitBoxStyle() const
{
    return QStringLiteral("QMessageBox{border-image:url(./Resource/ProductPhoto/Res%1/dlgbk.png);}")
               .arg(m_productString)
           + BoxButtonStyle;
}

void MainWindow::on_exitBtn_clicked()
{
    const bool english = English();
    MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.parent = this;
    request.title = tr("退出提示(Quit)");
    request.text = tr("<font color = white>请选择指令执行(Choose and Exect)！</font>");
    // The standard buttons serve as answer codes under new labels: Retry means restart and Ignore
    // means minimise. The default is to minimise, so a careless confirmation does not end the
    // session.
    request.buttons = QMessageBox::Yes | QMessageBox::Retry | QMessageBox::Cancel | QMessageBox::Ignore;
    request.defaultButton = QMessageBox::Ignore;
    request.buttonTexts = {{QMessageBox::Yes, english ? tr("Quit") : tr("退出")},
                           {QMessageBox::Retry, english ? tr("Restart") : tr("重启")},
                           {QMessageBox::Cancel, english ? tr("Retrun") : tr("返回")},
                           {QMessageBox::Ignore, english ? tr("minimize") : tr("最小化")}};
    request.styleSheet = ExitBoxStyle();
    switch (MessageBoxSeam::Show(request)) {
    case QMessageBox::Yes:
        QuitApplication();
        break;
    case QMessageBox::Retry:
        RestartSystem();
        break;
    case QMessageBox::Ignore:
        HideMainWindow();
        break;
    // Cancel ends here, as does an answer without a case, and the program simply goes on.
    default:
        break;
    }
}

void MainWindow::RestartSystem()
{
    // The logout comes first, while the sockets can still send the close messages and before the
    // new process can start a session of its own.
    ExitProcess();
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    // Frees the receive ports, which the new process wants to listen on.
    m_channels.CloseChannels();
    // This asks the event loop to end once control returns to it, so the steps below still run.
    QCoreApplication::quit();
    // Gives up the single-instance mark; otherwise the new process would take this one for a
    // running instance and end. The function is cleared so that it runs once.
    if (m_releaseInstance) {
        m_releaseInstance();
        m_releaseInstance = nullptr;
    }
    // Detached, so the new process outlives this one. Command line arguments are not passed on.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

void MainWindow::HideMainWindow()
{
    // The first call, during start-up, builds the tray icon and skips hide; later calls find the
    // icon and hide the window.
    if (m_pTrayIcon) {
        hide();
        m_pTrayIcon->setVisible(true);
        return;
    }
    m_pTrayIcon = new QSystemTrayIcon(m_productIcon, this);
    m_pTrayIcon->setToolTip(m_titleText);
    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this, &MainWindow::OnActivatedSysTrayIcon);
    // The actions have to exist before CreateTrayMenu adds them to the menu.
    CreateTrayActions();
    CreateTrayMenu();
    m_pTrayIcon->setVisible(true);
}

void MainWindow::CreateTrayActions()
{
    m_pShowAction = new QAction(tr("显示主界面"), this);
    connect(m_pShowAction, &QAction::triggered, this, &MainWindow::OnShowMainAction);
    m_pExitAction = new QAction(tr("退出系统"), this);
    connect(m_pExitAction, &QAction::triggered, this, &MainWindow::OnExitAppAction);
}

void MainWindow::CreateTrayMenu()
{
    m_pTrayMenu = new QMenu(this);
    m_pTrayMenu->addAction(m_pShowAction);
    m_pTrayMenu->addSeparator();
    m_pTrayMenu->addAction(m_pExitAction);
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
}

void MainWindow::OnActivatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick) {
        show();
    } else if (reason == QSystemTrayIcon::Trigger) {
        m_pTrayIcon->showMessage(m_titleText, tr("欢迎使用此程序"), QSystemTrayIcon::Information, BalloonMs);
        show();
    }
}

void MainWindow::OnShowMainAction()
{
    show();
}

void MainWindow::OnExitAppAction()
{
    QuitApplication();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    // Remembers where inside the window it was grabbed. With the cursor at (500, 300) and the
    // window at (400, 250) the offset is (100, 50); moving the cursor to (520, 310) puts the
    // window at (420, 260).
    m_grabOffset = event->globalPos() - pos();
    QMainWindow::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && event->buttons() != Qt::NoButton) {
        const QPoint target = event->globalPos() - m_grabOffset;
        if (target.manhattanLength() > QApplication::startDragDistance()) {
            move(target);
            m_grabOffset = event->globalPos() - pos();
        }
    }
    QMainWindow::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QMainWindow::mouseReleaseEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F1) {
        event->ignore();
        return;
    }
    MessageBoxSeam::Information(this, tr("关于软件 V1.0..."),
                                tr("Brevik 铁路通信网络实训平台 主控程序 V1.0\n登录、用户管理、程序启动与心跳。"));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const bool english = English();
    MessageBoxRequest request;
    request.icon = QMessageBox::Question;
    request.parent = this;
    request.title = english ? tr("Quit") : tr("退出");
    request.text = english ? tr("Quit?") : tr("确定要退出?");
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    request.buttonTexts = {{QMessageBox::Yes, english ? tr("Quit") : tr("直接退出")},
                           {QMessageBox::No, english ? tr("Retrun") : tr("返回程序")}};
    request.styleSheet = BoxButtonStyle;
    if (MessageBoxSeam::Show(request) != QMessageBox::Yes) {
        // Ignoring the event keeps the window open and the session untouched.
        event->ignore();
        return;
    }
    ExitProcess();
    // The management window has no parent, so it would stay open when this window closes.
    if (m_pUserManage)
        m_pUserManage->close();
    event->accept();
    hide();
}

void MainWindow::CheckMacAddressIsChage()
{
    UserInfo_t row;
    // A failed lookup proves nothing about another login, so the session goes on and the next
    // timer tick asks again.
    if (!Db()->GetUserInfo(m_currentUser.user_id, &row))
        return;
    // The row names the workstation that holds the session. An empty address or this machine's own
    // means that no other one has taken over.
    if (row.bak_1.isEmpty() || row.bak_1 == Db()->LocalMac())
        return;
    // LogoutUser does not stop the timers itself; stopped here, no heartbeat follows the close
    // messages and this check does not fire again.
    StopAllTimers();
    LogoutUser();
    if (English())
        MsgboxExitOnTimer(MacNoticeMs, tr("Quit"), tr("MAC:%1 Already Login！Contact RV").arg(row.bak_1));
    else
        MsgboxExitOnTimer(MacNoticeMs, tr("退出提示"), tr("当前账号已被MAC地址:%1登录！请重新登录或联系教师").arg(row.bak_1));
    if (m_pTrayIcon)
        m_pTrayIcon->hide();
    QCoreApplication::exit(0);
}

void MainWindow::StartNetCheckTimer()
{
    DbSettings settings;
    // Empty for SQLite or when the settings cannot be loaded. CheckNet then has no host to ping
    // and asks the database on every tick.
    m_pingHost = settings.Load() && !settings.IsSqlite() ? settings.Host() : QString();
    m_dataBaseUp = true;
    m_pNetCheckTimer = new QTimer(this);
    connect(m_pNetCheckTimer, &QTimer::timeout, this, &MainWindow::CheckNet);
    m_pNetCheckTimer->start(NetCheckMs);
}

void MainWindow::CheckNet()
{
    // The cheap ping spares the query while the host answers and the last check was good. After a
    // failure the flag stays false, so the database is asked again even when the ping succeeds,
    // until it answers.
    const bool networkUp = !m_pingHost.isEmpty() && HostPing::Run(m_pingHost).Reachable();
    if (networkUp && m_dataBaseUp)
        return;
    m_dataBaseUp = Db()->IsDataBaseAlive(m_currentUser.user_id);
    if (!m_dataBaseUp)
        ReconnectDataBase();
}

void MainWindow::ReconnectDataBase()
{
    // The flag is not set here; the next CheckNet confirms the new connection. On failure Connect
    // has already shown its own notice, and this one follows it.
    if (DbManager::GetInstance()->Connect())
        MsgboxExitOnTimer(RelinkOkMs, tr("网络连通提示"),
                          tr("<font color= #00cc00>主控网络中断，数据库重连成功(Net Relink Ok)！</font>"));
    else
        MsgboxExitOnTimer(RelinkFailMs, tr("网络中断告警"),
                          tr("<font color= #ff0000>主控网络中断，数据库重连失败(Net Error, Relink)！</font>"));
}

void MainWindow::MsgboxExitOnTimer(int milliseconds, const QString &title, const QString &text)
{
    // Despite the method's name, ending the program is left to the caller: CheckMacAddressIsChage
    // exits after it, ReconnectDataBase goes on.
    TimedNotice::Show(milliseconds, title, text);
}

} // namespace harlowen
