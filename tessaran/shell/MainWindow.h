#pragma once

#include "tessaran/shell/CheckNet.h"
#include "tessaran/shell/CommChannels.h"
#include "tessaran/shell/InstallBatch.h"
#include "common/widgets/MessageBoxSeam.h"
#include "tessaran/data/UserInfo.h"

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QMouseEvent;
class QPushButton;
class QSequentialAnimationGroup;
class QTableView;
class QTableWidgetItem;
class QTableWidget;
class QTimer;

namespace tessaran {

class DataOperate;
class MirrorDlg;
class ProcessThread;
class ReportThread;
class UploadThread;
class ScoreEngine;
class GraphicsScene;
class ProtocolThread;
class ReportViewFactory;
struct ProtocolRow;

namespace Ui {
class DevicePreviewPage;
class MainWindow;
class ProtocolPage;
class ScenePreviewPage;
class UsersPage;
}

// Tessaran's main window: owner of the handed-over user, the UDP channels to Harlowen and
// Brannock, the topology scene, the network watch, the timers and the form.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int CheckNetIntervalMs = 577000;
    static constexpr int RunInfoLineLimit = 5000;
    static constexpr int ProtocolRowIntervalMs = 100;
    // "上传数据" stays disabled this long after each use.
    static constexpr int SaveLockMs = 15457;

    explicit MainWindow(const QString &userId, QWidget *parent = nullptr);
    ~MainWindow() override;

    // " / h:m:s]" for a running time in seconds (hours not wrapped).
    static QString RunTimeSuffix(int seconds);
    // The time of day 00:00:00 plus the seconds, as "hh:mm:ss".
    static QString TimeOfDayText(int seconds);
    // The window opacity of a transparency value 0..30.
    static double OpacityOf(int transparency);
    // The shared look of the window's tables.
    static void StyleTableView(QTableView *view);

    void EnableTools(bool enable);
    QString CurrentTimeStamp() const;

public slots:
    void ShowWarningInformation();
    void UpdateWarningMsg();
    void ShowRunInfo(const QString &text);
    void IninAllInfo();
    void MsgboxExitOnTimer(int ms, const QString &title, const QString &text);

    // What the channels pass on: a frame from Harlowen, a text from Brannock, a chat text.
    void OnChatReceiveSignal(const QString &text, const QString &sender);
    void OnMainReceiveSignal(int frameType);
    void OnInstallReceiveSignal(const QString &text, int byteCount, const QString &sender);
    void SendUDPInfo(const QString &text);

    // Users page: class and user lists, score table, reports (MainWindowScore.cpp)
    void UpdateAllInfo();
    void UserClassInfoThreadFinish();
    QString GetTableHTML(QList<UserInfo_t> &users);
    void ReportPage();
    void ReportThreadFinished();
    void UpdateAllScoreInfo();
    void on_btnRefresh_clicked();

    void SetToolEnabled();
    void CenterMaster();
    void SysInspect();
    void TransferBrannock();
    void SysQuit();
    void SysClose();
    void SysStart();
    void SetConnectionMode();
    void SetNetMode();
    void ParamDlgClose();
    void TogglePointerMode();
    void PointSelectMode();

    void CheckConnect();
    void ReconnectDataBase();
    void CheckNetThread();
    void CheckNetResult(bool databaseAlive);

    void RefeshTotalTimeLcd();
    void on_m_pStatusShow_triggered();
    void UpdateCurrentTime();
    void TimerUpDate();

    void SetupMatrix();
    void ZoomIn(int step);
    void ZoomIn();
    void ZoomOut(int step);
    void ZoomOut();
    void PositionReset();
    void ChangeDock();
    void StopDynamicShow();
    void on_m_pSceneNext_clicked();
    void on_m_pSceneLast_clicked();
    void DynamicOnceShow();
    void DynamicCirculation();
    void StopBlink();
    void ScenePreview();
    void DevicePreview();
    void SceneFullCotrol();
    void Blowup();
    void Shrink();

    void ReadFinishPrint();
    void SetProtocol();
    void ShowProtocolData();
    void on_m_protocolWidget_itemClicked(QTableWidgetItem *item);

    void on_m_pThemeChangeAction_triggered();
    void on_horizontalSlider_valueChanged(int value);
    // Data menu (MainWindowData.cpp)
    void on_m_dataOperateAction_triggered();
    void ClearLocal();
    void SaveData();
    void UploadFinished();
    void LockSave();
    void MirrorDlgShow();
    // Device preview page and help (MainWindowPreview.cpp)
    void ShowInfo();
    void on_m_helpAction_triggered();
    // Score exports and the users page's search (MainWindowData.cpp, MainWindowSearch.cpp)
    void ExportScore();
    void ExportReport();
    void on_btnSearch_clicked();
    void ChangeLanguage(const QString &code);
    void ChineseChange();
    void EnglishChange();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Run-information pane and window dragging (MainWindowInput.cpp)
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Start-up
    void LoadUserInfo();
    void InitTheme();
    // The report's web view, made when first needed; null when its module cannot be loaded.
    QWidget *ReportView();
    // Keeps every tool-bar action in sight at the window's width.
    void FitToolBar();
    void InitDeviceButtons();
    // The form's own slots, connected by their names' objects.
    void ConnectFormSlots();
    // Pages of the stacked widget not in sight at start, each built once from its form
    // (MainWindowPages.cpp).
    void BuildPage(int index);
    Ui::ProtocolPage *ProtocolUi();
    Ui::ScenePreviewPage *ScenePreviewUi();
    Ui::DevicePreviewPage *DevicePreviewUi();
    Ui::UsersPage *UsersUi();
    void RetranslatePages();
    // A new mirroring dialog over the freshly loaded user lists.
    void RenewMirrorDlg();
    void SearchTable(QTableWidget *table);
    void InitChannels();
    void StartProtocolThread();
    void InitStatusDock();
    void InitScene();
    void InitActions();
    void StyleViewScrollBars();
    void InitStatusBar();
    void StartTimeCounters();
    void InitClock();
    void InitLocalData();

    // Users page (MainWindowScore.cpp)
    void InitScoreEngine();
    void FillScoreTable(QList<UserInfo_t> &users);
    void StartReport();
    void SetUsersPageVisible(bool teacher);

    // Messages
    void HandleInstallInfo(const QString &text);
    void CheckResetCountId(const QString &text);
    void ReceiveDeviceInfo(const QString &text);
    void ReceiveLineInfo(const QString &text);
    void ReceiveBatch(InstallBatch &batch, const QString &text, const QString &errorLine,
                      const QString &countLine);
    void HandleConnectionQuery(const QString &text, const QString &sender);
    void WatchAlarms();

    // Looks
    // Reads the saved look and sets its style sheet before the form is built: each widget is
    // polished once.
    void ApplyStartStyleSheet();
    void ChangeTheme(bool atStart);
    // Centres the view on the devices, so the whole diagram is in sight when it fits.
    void FrameDevices();
    void ApplyTextColors(const QString &color);
    void RestoreCodeTexts();

    // Protocol view: the two worksheets' rows of a query kind; false for other kinds or
    // while the workbooks are still being read.
    bool ProtocolLists(int kind, const QList<ProtocolRow> **first, const QList<ProtocolRow> **second) const;

    // Views
    void StartRouteAnimation(bool looping);
    void RouteShow(bool looping);
    void ShowScenePicture();
    QString UserLine() const;
    // The "确定" label of the Ok button of the window's boxes.
    MessageBoxButtonTexts OkText() const;

    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<Ui::ProtocolPage> m_protocolUi;
    std::unique_ptr<Ui::ScenePreviewPage> m_scenePreviewUi;
    std::unique_ptr<Ui::DevicePreviewPage> m_devicePreviewUi;
    std::unique_ptr<Ui::UsersPage> m_usersUi;
    int m_runSeconds = 0;
    QString m_userId;
    UserInfo_t m_userInfo;
    CommChannels m_channels;
    GraphicsScene *m_pScene = nullptr;
    QPointer<QSequentialAnimationGroup> m_pRouteAnimation;
    QList<QLabel *> m_routeMarkers;
    int m_routeMode = 2;
    bool m_routeShowing = false;
    bool m_pathBlinking = false;
    bool m_dockVisible = true;
    int m_scenePictureIndex = -1;
    QStringList m_scenePictures;
    int m_styleIndex = 0;
    int m_colorIndex = 0;
    QString m_themeName;
    QList<QList<QPoint>> m_routePoints;
    bool m_selfCheckDone = false;
    bool m_selfCheckRunning = false;
    QLabel *m_pStatusLabel = nullptr;
    QWidget *m_pWebReport = nullptr;
    const ReportViewFactory *m_pReportViews = nullptr;
    bool m_reportViewTried = false;
    bool m_statusBarVisible = true;
    bool m_fullScreenNext = true;
    bool m_paramDialogsShown = false;
    QTimer *m_pLcdTimer = nullptr;
    int m_totalSeconds = 0;
    InstallBatch m_deviceBatch;
    InstallBatch m_lineBatch;
    QString m_pingHost;
    bool m_dbAlive = false;
    CheckNet m_checkNet;
    QTimer *m_pCheckTimer = nullptr;
    bool m_initDone = false;
    ProtocolThread *m_pProtocolThread = nullptr;
    QTimer *m_pProtocolTimer = nullptr;
    int m_protocolRow = 0;
    DataOperate *m_pDataOperate = nullptr;
    QList<QPushButton *> m_deviceButtons;
    std::unique_ptr<MirrorDlg> m_pMirrorDlg;
    int m_dragPosX = 0;
    int m_dragPosY = 0;
    ScoreEngine *m_pScoreEngine = nullptr;
    std::unique_ptr<ProcessThread> m_pProcessThread;
    std::unique_ptr<ReportThread> m_pReportThread;
    std::unique_ptr<UploadThread> m_pUploadThread;
    QStringList m_listedUserIds;
};

} // namespace tessaran
