#pragma once

#include <QMainWindow>
#include <QString>

namespace pondrel {

class CStudentDlg;
class CTeacherDlg;
class ExamDbConnection;

namespace Ui {
class MainWindow;
}

// Pondrel's window: the student paper (after the start dialog) or the teacher view, chosen by
// the type of the user handed over by Harlowen.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void SetUser(const QString &userId, const QString &userName);
    bool ConnectDatabase();
    // Fills the bank and opens the view of the user's type; false when the user is refused or
    // the student leaves the start dialog, and the program then ends.
    bool InitByAccountType();
    bool ShowStartDialog();

    int UserType() const;
    CStudentDlg *StudentView() const;
    CTeacherDlg *TeacherView() const;
    // True once the user confirmed leaving; the event loop has been told to end.
    bool QuitRequested() const;

public slots:
    void SysQuit();
    // The time ran out and the paper was stored: the student sees the score, the program ends.
    void TimeUpQuit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString QuitText() const;
    void StoreKeptPaper();
    void EndProgram();

    QString m_userId;
    QString m_userName;
    int m_userType = 0;
    ExamDbConnection *m_pConnection = nullptr;
    CStudentDlg *m_pStudentDlg = nullptr;
    CTeacherDlg *m_pTeacherDlg = nullptr;
    Ui::MainWindow *m_pUi;
    bool m_quitRequested = false;
};

} // namespace pondrel
