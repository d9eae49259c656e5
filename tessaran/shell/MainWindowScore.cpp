// The users page: class and user lists, the score table, reports and re-scoring.

#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"
#include "ui_UsersPage.h"

#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/score/ReportThread.h"
#include "tessaran/score/ScoreEngine.h"
#include "tessaran/shell/MainWindowShared.h"
#include "tessaran/shell/ProcessThread.h"
#include "tessaran/shell/ReportViewFactory.h"
#include "tessaran/shell/ReportViewLoader.h"
#include "tessaran/shell/ScoreTable.h"
#include "tessaran/shell/ShellLog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace tessaran {

using namespace MainWindowShared;

namespace {

const QString ClassKeyFile = QStringLiteral("./ResultRecord/SecretKeyDate.dat");

// Tells whether the users page works across classes or only with the class of the stored key. The
// setting is read on each call, and a missing entry counts as false.
bool AllClasses()
{
    const QSettings settings(ModConfig, QSettings::IniFormat);
    return settings.value(QStringLiteral("ReportMod/Flag"), false).toBool();
}

QString ReadClassKey()
{
    QString text;
    return DataBaseOperation::GetInstance()->ScrambledLineFile(ClassKeyFile, 1, text);
}

} // namespace

// Wires the score engine to the window, the scene and the data store. m_pScene and m_pDataOperate
// must exist already, as both are used here without a check.
void MainWindow::InitScoreEngine()
{
    m_pScoreEngine = ScoreEngine::GetInstance();
    m_pScoreEngine->SetUser(m_userInfo);
    m_pScoreEngine->SetLoginUser(m_userInfo);
    m_pScoreEngine->SetScene(m_pScene);
    m_pDataOperate->SetWorkDataClear([this]() { m_pScoreEngine->ClearWorkData(); });
    connect(m_pScoreEngine, &ScoreEngine::RunInfo, this, &MainWindow::ShowRunInfo);
    connect(ui->m_pReportAction, &QAction::triggered, this, &MainWindow::ReportPage);
    connect(m_pScene, &GraphicsScene::ConnectivityTestPassed, this,
            [this](const QList<int> &path) { m_pScoreEngine->ComparePath(path, true); });
    const QString problem = m_pScoreEngine->RuleFileProblem();
    if (!problem.isEmpty()) {
        ShowRunInfo(tr("<font color=#ff0000>评分规则文件%1无法读取，按默认规则评分</font>").arg(Escaped(problem)));
    }
}

// Starts a background job for the user and class lists; UserClassInfoThreadFinish takes over its
// results. With AllClasses the job runs in AllUsers mode with the selector's current text,
// otherwise in ClassUsers mode with the stored key.
void MainWindow::UpdateAllInfo()
{
    Ui::UsersPage *page = UsersUi();
    // The new job replaces the old one in a unique_ptr, and destroying a QThread that still runs
    // is fatal, so a running job turns the request away.
    if (m_pProcessThread && m_pProcessThread->isRunning()) {
        ShowRunInfo(tr("<font color=#0000ff>用户信息正在更新，请稍后再试...</font>"));
        return;
    }
    ShowRunInfo(tr("开始更新所有信息，请稍后..."));
    int mode = ProcessThread::AllUsers;
    QString classKey;
    if (AllClasses()) {
        page->label_8->show();
        page->classCombox->show();
        classKey = page->classCombox->currentText();
    } else {
        classKey = ReadClassKey();
        page->label_8->hide();
        page->classCombox->hide();
        // No job starts without a key, so no job's end can release the tools; they are enabled
        // here instead.
        if (classKey.isEmpty()) {
            ShowRunInfo(tr("<font color= #ff0000>信息有误,请确认输入的初始单位秘钥信息正确...</font>"));
            EnableTools(true);
            ui->m_pReportAction->setEnabled(true);
            return;
        }
        mode = ProcessThread::ClassUsers;
    }
    ui->m_pReportAction->setEnabled(false);
    m_pProcessThread = std::make_unique<ProcessThread>(1, mode, classKey);
    connect(m_pProcessThread.get(), &QThread::finished, this, &MainWindow::UserClassInfoThreadFinish);
    m_pProcessThread->start();
}

void MainWindow::UserClassInfoThreadFinish()
{
    // Only the latest job's results count; an older job's end changes nothing.
    if (!m_pProcessThread || sender() != m_pProcessThread.get())
        return;
    Ui::UsersPage *page = UsersUi();
    QList<UserInfo_t> users = m_pProcessThread->UserList();
    FillScoreTable(users);
    // The entry for all classes has to come first, since SearchTable takes index 0 or less as no
    // class filter. Refilling the box does not start a search, as activated is emitted only when
    // the user picks an entry.
    page->classCombox->clear();
    page->classCombox->addItem(tr("所有班级"));
    page->classCombox->addItems(m_pProcessThread->ClassList());
    RenewMirrorDlg();
    m_totalSeconds = m_pProcessThread->TotalSeconds();
    m_initDone = true;
    EnableTools(true);
    ui->m_pReportAction->setEnabled(true);
}

void MainWindow::FillScoreTable(QList<UserInfo_t> &users)
{
    Ui::UsersPage *page = UsersUi();
    m_listedUserIds = ScoreTable::Fill(page->userTableWidget, page->m_Stand, page->stdUserIdCombox,
                                       page->stdProjectIdCombox, users, ScoreTable::DefaultStandardUser());
}

QString MainWindow::GetTableHTML(QList<UserInfo_t> &users)
{
    return ScoreTable::TableHtml(users);
}

// Shows the table and its search tools to a teacher only. The second group is hidden in either
// case, and the class selector then comes back just for a teacher while AllClasses holds.
void MainWindow::SetUsersPageVisible(bool teacher)
{
    Ui::UsersPage *page = UsersUi();
    const QList<QWidget *> teacherWidgets = {page->userTableWidget, page->btnRefresh, page->keywordLineEdit,
                                             page->btnSearch, page->m_Stand, page->label_6};
    const QList<QWidget *> hiddenWidgets = {page->classCombox, page->label_8, page->label_7, page->label_5,
                                            page->stdUserIdCombox, page->stdProjectIdCombox};
    for (QWidget *widget : teacherWidgets)
        widget->setVisible(teacher);
    for (QWidget *widget : hiddenWidgets)
        widget->hide();
    if (teacher && AllClasses()) {
        page->label_8->show();
        page->classCombox->show();
    }
}

// Settles whom to score against which reference, then hands the engine to a ReportThread;
// ReportThreadFinished completes the job. The table and the refresh button are locked first, so a
// return before the thread starts has to unlock them again.
void MainWindow::StartReport()
{
    Ui::UsersPage *page = UsersUi();
    page->userTableWidget->setEnabled(false);
    page->btnRefresh->setEnabled(false);
    const QString defaultStandard = ScoreTable::DefaultStandardUser();
    if (page->m_Stand->currentText().isEmpty()) {
        page->m_Stand->addItem(defaultStandard);
        page->m_Stand->setCurrentText(defaultStandard);
    }
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    // CipherText with true turns an id as shown on the page into the form the database calls take;
    // with false, ReportThreadFinished turns it back.
    const QString reference = database->CipherText(true, page->m_Stand->currentText());
    const bool teacher = m_userInfo.user_type == 1;
    SetUsersPageVisible(teacher);
    // The logged-in user is scored unless a teacher has selected something; then column 1 of the
    // first selected cell's row gives the user id.
    UserInfo_t scored = m_userInfo;
    QString selectedId;
    if (teacher && !page->userTableWidget->selectedItems().isEmpty()) {
        const int row = page->userTableWidget->selectedItems().first()->row();
        const QTableWidgetItem *idItem =
            row >= 0 && row < page->userTableWidget->rowCount() ? page->userTableWidget->item(row, 1) : nullptr;
        if (!idItem) {
            ShowRunInfo(tr("用户信息非法,请确认用户信息是否存在并选中?生成报告失败!"));
            page->userTableWidget->setEnabled(true);
            page->btnRefresh->setEnabled(true);
            return;
        }
        selectedId = idItem->text();
        scored = UserInfo_t();
        scored.user_id = database->CipherText(true, selectedId);
        scored.user_projectid = ScoreTable::ReferenceProject;
    }
    if (reference.isEmpty() || scored.user_id.isEmpty()) {
        ShowRunInfo(tr("<font color=#ff0000>参考账号或用户账号无效，无法生成实验报告</font>"));
        page->userTableWidget->setEnabled(true);
        page->btnRefresh->setEnabled(true);
        return;
    }
    m_pScoreEngine->Init(reference, scored);
    if (!selectedId.isEmpty()) {
        // The class key stays out of the run information.
        ShowRunInfo(tr("选中用户%1,工程号%2,生成实验报告中...")
                        .arg(Escaped(selectedId), Escaped(ScoreTable::ReferenceProject)));
    }
    EnableTools(false);
    // Assigning the new thread destroys the old one, which must have ended by then; the wait
    // blocks the window meanwhile.
    if (m_pReportThread)
        m_pReportThread->wait();
    m_pReportThread = std::make_unique<ReportThread>(reference, ScoreTable::ReferenceProject);
    m_pReportThread->SetTitles(QStringLiteral("1、安装设备信息"), QStringLiteral("2、安装连线信息"),
                               QStringLiteral("3、参考设备信息"), QStringLiteral("4、参考连线信息"),
                               QStringLiteral("二、安装信息"), QStringLiteral("三、标准信息"));
    m_pReportThread->SetEngine(m_pScoreEngine, teacher);
    connect(m_pReportThread.get(), &QThread::finished, this, &MainWindow::ReportThreadFinished);
    m_pReportThread->start();
    ShowRunInfo(tr("正在生成实验报告，请耐心等待..."));
}

// The report's web view is built when the report page is first shown.
QWidget *MainWindow::ReportView()
{
    Ui::UsersPage *page = UsersUi();
    // Loading is tried once. After a failure, later calls return null at once without repeating
    // the message.
    if (m_pWebReport || m_reportViewTried)
        return m_pWebReport;
    m_reportViewTried = true;
    QString problem;
    m_pReportViews = ReportViewLoader::Load(ReportViewLoader::Candidates(), &problem);
    if (!m_pReportViews) {
        ShowRunInfo(tr("<font color=#ff0000>报告显示组件无法加载,报告仍保存在%1: %2</font>")
                        .arg(Escaped(ReportThread::ReportFile), Escaped(problem)));
        return nullptr;
    }
    m_pWebReport = m_pReportViews->CreateView(page->m_pReportHolder);
    page->reportHolderLayout->addWidget(m_pWebReport);
    return m_pWebReport;
}

void MainWindow::ReportPage()
{
    // ReportView also builds the users page's form, so the page is complete before it comes in
    // sight at index 5.
    ReportView();
    ui->m_pMainStackedWidget->setCurrentIndex(5);
    StartReport();
}

// Ends what StartReport began: unlocks the page, stores the score, shows it in the table and loads
// the report into the view. A signal from a replaced thread is ignored.
void MainWindow::ReportThreadFinished()
{
    if (!m_pReportThread || sender() != m_pReportThread.get())
        return;
    Ui::UsersPage *page = UsersUi();
    page->userTableWidget->setEnabled(true);
    page->btnRefresh->setEnabled(true);
    // The engine's total is a fraction: 0.85 becomes a score of 85.
    const float score = m_pScoreEngine->GetTotalScore() * 100.0f;
    const QString scoredId = m_pReportThread->ScoredUserId();
    if (!scoredId.isEmpty()) {
        DataBaseOperation *database = DataBaseOperation::GetInstance();
        // The score is stored first and then read back, so the table shows what the database
        // holds.
        database->UpdateScore(score, scoredId);
        ScoreTable::ShowScore(page->userTableWidget, database->CipherText(false, scoredId),
                              database->ReadUserInfo(scoredId).reserve3);
    }
    const QString report = QFileInfo(ReportThread::ReportFile).absoluteFilePath();
    if (QWidget *view = ReportView())
        m_pReportViews->Load(view, QUrl::fromLocalFile(report));
    // User type 1 gets no score in the message; for the others the cast drops the fraction, so
    // 87.9 is shown as 87.
    if (m_userInfo.user_type == 1)
        ShowRunInfo(tr("实验报告生成完毕!"));
    else
        ShowRunInfo(tr("实验报告生成完毕：参考得分%1 !").arg(static_cast<int>(score)));
    EnableTools(true);
}

// Scores the selected users again, one after the other, in the window's own thread, which is
// blocked until the last is done. For user type 2, or with fewer than two selected cells, nothing
// happens.
void MainWindow::UpdateAllScoreInfo()
{
    Ui::UsersPage *page = UsersUi();
    if (m_userInfo.user_type == 2)
        return;
    const QList<QTableWidgetItem *> items = page->userTableWidget->selectedItems();
    if (items.size() < 2)
        return;
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    const QString reference = database->CipherText(true, page->m_Stand->currentText());
    for (const QTableWidgetItem *item : items) {
        const int row = item->row();
        if (row < 0 || row >= page->userTableWidget->rowCount() || !page->userTableWidget->item(row, 1))
            continue;
        const QString id = page->userTableWidget->item(row, 1)->text();
        ShowRunInfo(QStringLiteral("正在计算[%1]的成绩,请等待...").arg(Escaped(id)));
        UserInfo_t scored;
        scored.user_id = database->CipherText(true, id);
        scored.user_projectid = m_userInfo.user_projectid;
        if (scored.user_id.isEmpty() || reference.isEmpty())
            continue;
        qCDebug(lcShell) << "stdUserID " << scored.user_id;
        // The order is fixed: Init sets the pair to compare, MatchALL scores it, and only then is
        // the total read.
        m_pScoreEngine->Init(reference, scored);
        m_pScoreEngine->MatchALL();
        database->UpdateScore(m_pScoreEngine->GetTotalScore() * 100.0f, scored.user_id);
        QThread::msleep(30);
    }
    ShowRunInfo(QStringLiteral("重新评分完成..."));
}

void MainWindow::on_btnRefresh_clicked()
{
    // Scoring goes first: it needs the current selection, which is lost when the update job's end
    // refills the table.
    UpdateAllScoreInfo();
    UpdateAllInfo();
}

} // namespace tessaran
