#pragma once

#include "harlowen/shell/CommChannels.h"
#include "harlowen/users/UserInfo.h"

#include <QIcon>
#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTranslator>

#include <functional>
class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace harlowen {

class DlgUserManage;

namespace Ui {
class MainWindow;
}

// Harlowen's launcher window: the logged-in user's session at the workstation, with the
// buttons that start the other programs, the tray icon, the heartbeat and the session checks.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int MacCheckMs = 433000;
    static constexpr int NetCheckMs = 57000;
    static constexpr int MacNoticeMs = 5000;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static QString TitleText(const QString &text);
    QString IconPath() const;
    QString LoginStyle() const;

    // The start-up parameters: texts, ports, database defaults and the table prefix.
    void InitParams();
    // The post-login sequence for the user the login filled in.
    void InitAfterLogin();
    void WriteLoginRecord();

    UserInfo_t &CurrentUser();
    int LookIndex() const;
    CommChannels &Channels();
    // Called once before a restart starts the new instance, so that it passes the
    // single-instance check.
    void SetInstanceRelease(std::function<void()> release);

    // Stops the timers, logs the user out (or sends the close messages alone).
    void ExitProcess();
    // Sets the user offline while the row is still this session's and writes the logout
    // time into this session's own login record; then the close messages.
    void LogoutUser();
    void StopAllTimers();
    void ApplyButtonStyles();
    void ApplyBackground(int lookIndex);
    // The pictures the window's and the image buttons' style sheets name for the look index.
    static QStringList StartImages(int lookIndex);
    void RestartSystem();
    void HideMainWindow();
    // The personal centre for a student (modal), else the user-management window (kept).
    void OpenManageDialog();
    DlgUserManage *UserManageWindow() const;

public slots:
    void CloseClinetSoftware();
    void CheckMacAddressIsChage();
    void CheckNet();
    void MsgboxExitOnTimer(int milliseconds, const QString &title, const QString &text);
    // Logs out and ends the event loop with 0 (tray exit, exit button, termination signal).
    void QuitApplication();

private slots:
    void on_titleBtn_clicked();
    void on_stateBtn_clicked();
    void on_hideBtn_clicked();
    void on_installBtn_clicked();
    void on_configBtn_clicked();
    void on_examBtn_clicked();
    void on_learnBtn_clicked();
    void on_mgeBtn_clicked();
    void on_exitBtn_clicked();
    void OnActivatedSysTrayIcon(QSystemTrayIcon::ActivationReason reason);
    void OnShowMainAction();
    void OnExitAppAction();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void InitChannels();
    void InitWindowFlags();
    void InitTimers();
    void StartNetCheckTimer();
    void ReconnectDataBase();
    void CreateTrayActions();
    void CreateTrayMenu();
    void ShowClock();
    void ApplyLanguage();
    // False, after a warning, when the user name cannot travel in the hand-off argument.
    bool CanHandOff();
    bool English() const;
    QString ExitBoxStyle() const;

    Ui::MainWindow *m_pUi = nullptr;
    QSystemTrayIcon *m_pTrayIcon = nullptr;
    QMenu *m_pTrayMenu = nullptr;
    QAction *m_pShowAction = nullptr;
    QAction *m_pExitAction = nullptr;
    bool m_dragging = false;
    QPoint m_grabOffset;
    CommChannels m_channels;
    int m_lookIndex = 0;
    DlgUserManage *m_pUserManage = nullptr;
    QTimer *m_pMacCheckTimer = nullptr;
    QTimer *m_pNetCheckTimer = nullptr;
    UserInfo_t m_currentUser;
    int m_loginNumber = 0;
    QString m_titleText;
    QString m_secondTitleText;
    QString m_iconPath;
    QIcon m_productIcon;
    QString m_loginStyle;
    QString m_productString;
    QString m_dialogStyle;
    bool m_dataBaseUp = false;
    QString m_pingHost;
    QTranslator m_translator;
    bool m_translatorInstalled = false;
    std::function<void()> m_releaseInstance;
};

} // namespace harlowen
