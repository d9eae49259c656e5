/*
 * Runs one exam session, from the handed-over user to the end of the program. SetUser has to come
 * first, because ConnectDatabase passes the id on to DatabaseOperation and InitByAccountType looks
 * up the user's type by it. InitByAccountType then loads the question bank and opens either the
 * start dialog with the student paper or the teacher view. The view's signals lead to SysQuit or
 * TimeUpQuit, which end the event loop, while closing the window goes through closeEvent.
 */
#include "pondrel/MainWindow.h"

#include "ui_MainWindow.h"

#include "common/widgets/MessageBoxSeam.h"
#include "common/widgets/ScreenPlacement.h"
#include "common/widgets/UnattendedAnswers.h"
#include "pondrel/CStudentDlg.h"
#include "pondrel/CTeacherDlg.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/ExamDbConnection.h"
#include "pondrel/PendingPaper.h"
#include "pondrel/QuestionStore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pondrel {

namespace {

// The one user type that gets the exam paper; 0 is refused and any other value opens the teacher
// view.
constexpr int StudentType = 2;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_pUi(new Ui::MainWindow)
{
    m_pUi->setupUi(this);
    m_pUi->menuBar->hide();
    m_pUi->mainToolBar->hide();
    m_pUi->statusBar->hide();
    ScreenPlacement::Centre(this);
}

MainWindow::~MainWindow()
{
    // The connection exists only after ConnectDatabase. The two views are not deleted here, since
    // setCentralWidget made the window their owner.
    if (m_pConnection)
        m_pConnection->Close();
    delete m_pConnection;
    delete m_pUi;
}

void MainWindow::SetUser(const QString &userId, const QString &userName)
{
    m_userId = userId;
    m_userName = userName;
}

bool MainWindow::ConnectDatabase()
{
    m_pConnection = new ExamDbConnection;
    const bool opened = m_pConnection->Open();
    // The session is set even when the connection did not open, so later operations run and report
    // failure through their empty results.
    DatabaseOperation::GetInstance()->SetSession(m_pConnection, m_userId);
    return opened;
}

bool MainWindow::InitByAccountType()
{
    // The bank is loaded before the type is looked up, because the student branch below tests the
    // store's size.
    InitExamLib();
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    m_userType = db->GetUserType(m_userId);
    // Used for display only; lookups and the kept paper's file name take m_userId as it was handed
    // over.
    const QString shownId = db->CipherText(false, m_userId);
    // An unknown user and a failed select both give 0, so a lost database also ends here.
    if (m_userType == 0) {
        MessageBoxSeam::Warning(nullptr, tr("告警"),
                                tr("账号类型=%1或Id=%2有误！退出！").arg(QString::number(0), shownId),
                                QMessageBox::Close);
        return false;
    }
    if (m_userType == StudentType) {
        setWindowTitle(tr("考试系统-考试端[ID-%1]").arg(shownId));
        StoreKeptPaper();
        // A paper without questions would store 0 over the student's last score.
        if (QuestionStore::GetInstance()->Size() == 0) {
            MessageBoxSeam::Warning(nullptr, tr("考试系统"),
                                    tr("题库为空，无法开始考试！请联系教师重新加载题库。"),
                                    QMessageBox::Close);
            return false;
        }
        return ShowStartDialog();
    }
    setWindowTitle(tr("考试系统-教师端[ID-%1]").arg(shownId));
    m_pTeacherDlg = new CTeacherDlg;
    setCentralWidget(m_pTeacherDlg);
    m_pTeacherDlg->show();
    connect(m_pTeacherDlg, &CTeacherDlg::sendQuitSignal, this, &MainWindow::SysQuit);
    return true;
}

// The file is removed only when SaveKeptScore reports that the paper needs no keeping, so a failed
// store is tried again at the next start. A paper still in progress makes Read return false and is
// left in place.
void MainWindow::StoreKeptPaper()
{
    // A paper whose store failed in an earlier run is stored before a new one starts.
    PaperResult kept;
    if (!PendingPaper::Read(m_userId, kept))
        return;
    if (DatabaseOperation::GetInstance()->SaveKeptScore(kept.scoreText, kept.timeText, kept.answerText))
        PendingPaper::Remove(m_userId);
}

// Blocks in the dialog's own event loop until the student starts or leaves. The student view is
// created only after acceptance, so m_pStudentDlg stays null when the dialog is dismissed, for
// example with Escape.
bool MainWindow::ShowStartDialog()
{
    // The start page sits on the exam window rather than alone over the launcher.
    show();
    QDialog dialog(this, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setModal(true);
    dialog.setFixedSize(512, 512);
    dialog.setStyleSheet(QStringLiteral("background:url(./ExamRes/startBackground.png);"));
    auto *start = new QPushButton(tr("开始考试"), &dialog);
    start->setFixedSize(200, 60);
    start->setFont(CStudentDlg::ViewFont(11));
    start->setStyleSheet(QStringLiteral("QPushButton{border:3px solid lightgray;border-radius:5px;color:white}"));
    start->setDefault(true);
    connect(start, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(start);
    row->addStretch();
    auto *column = new QVBoxLayout(&dialog);
    column->addStretch();
    column->addSpacing(40);
    column->addLayout(row);
    column->addStretch();
    // The click is queued and fires once exec runs the dialog's loop, so an unattended run takes
    // the same accept path as a student.
    if (IsUnattended())
        QTimer::singleShot(0, start, &QPushButton::click);
    ScreenPlacement::Centre(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        hide();
        return false;
    }
    m_pStudentDlg = new CStudentDlg;
    setCentralWidget(m_pStudentDlg);
    m_pStudentDlg->show();
    connect(m_pStudentDlg, &CStudentDlg::sendQuitSignal, this, &MainWindow::SysQuit);
    connect(m_pStudentDlg, &CStudentDlg::sendTimeUpSignal, this, &MainWindow::TimeUpQuit);
    return true;
}

// Shared by SysQuit and closeEvent, so both ways out ask the same question for a user type.
QString MainWindow::QuitText() const
{
    return m_userType == StudentType ? tr("试卷即将提交,确认交卷？")
                                     : tr("即将退出程序，确认退出？");
}

void MainWindow::EndProgram()
{
    // Exit has no effect while no event loop is running, so the flag also records the request for
    // a caller that checks QuitRequested.
    m_quitRequested = true;
    QCoreApplication::exit(0);
}

// Does no scoring itself: the score shown is whatever LastResult of the student view holds at that
// moment. Cancel is the default button, so a stray Enter does not end the exam.
void MainWindow::SysQuit()
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.title = tr("提示");
    request.text = QuitText();
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Cancel;
    request.buttonTexts = {{QMessageBox::Ok, tr("确定")}, {QMessageBox::Cancel, tr("取消")}};
    if (MessageBoxSeam::Show(request) != QMessageBox::Ok)
        return;
    if (m_pStudentDlg) {
        MessageBoxSeam::Information(nullptr, tr("提示"),
                                    tr("交卷成功！本次考试成绩：%1分").arg(m_pStudentDlg->LastResult().scoreText),
                                    QMessageBox::Ok, QMessageBox::Ok, {{QMessageBox::Ok, tr("确定")}});
    }
    EndProgram();
}

// Connected only after m_pStudentDlg is set, so the pointer needs no test here. Unlike SysQuit it
// offers no way back.
void MainWindow::TimeUpQuit()
{
    MessageBoxSeam::Information(
        nullptr, tr("提示"),
        tr("考试时间到，试卷已自动提交！本次考试成绩：%1分").arg(m_pStudentDlg->LastResult().scoreText),
        QMessageBox::Ok, QMessageBox::Ok, {{QMessageBox::Ok, tr("确定")}});
    EndProgram();
}

// Covers closing the window itself; EndProgram leaves through the event loop's exit and does not
// ask this question again. Anything but Yes keeps the window open. Once confirmed, the close goes
// ahead even if the score could not be stored.
void MainWindow::closeEvent(QCloseEvent *event)
{
    const QMessageBox::StandardButton answer = MessageBoxSeam::Question(
        this, tr("退出程序"), QuitText(), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    // A student's paper is stored before the window goes; one that could not be stored stays
    // in its file for the next start.
    if (m_pStudentDlg && !m_pStudentDlg->ScoreAndStore())
        MessageBoxSeam::Information(this, tr("提示"),
                                    tr("成绩暂未保存，答卷已保留在本机，下次启动考试时自动保存。"),
                                    QMessageBox::Ok, QMessageBox::Ok, {{QMessageBox::Ok, tr("确定")}});
    event->accept();
}

int MainWindow::UserType() const
{
    return m_userType;
}

CStudentDlg *MainWindow::StudentView() const
{
    return m_pStudentDlg;
}

CTeacherDlg *MainWindow::TeacherView() const
{
    return m_pTeacherDlg;
}

bool MainWindow::QuitRequested() const
{
    return m_quitRequested;
}

} // namespace pondrel
