#pragma once

#include "harlowen/users/UserAdmin.h"
#include "harlowen/users/UserInfo.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QString>
class QProgressDialog;
class QTableWidget;

namespace harlowen {

class DbProcessThread;

namespace Ui {
class DlgUserManage;
}

// The users of the workstation's class, for everyone but students: list, search, add, edit,
// delete, set offline, clear data, import from and export to workbooks. The database work
// on the whole class runs in DbProcessThread jobs; every change is checked against the
// rights of the logged-in user.
class DlgUserManage : public QDialog
{
    Q_OBJECT

public:
    // The import's result: the users join the class of this workstation, not the workbook's.
    static QString ImportDoneText();
    DlgUserManage(const QString &styleText, const UserInfo_t &user, QWidget *parent = nullptr);
    ~DlgUserManage() override;

    // Reloads the table from a new load job; the pending sub-mode goes with it.
    void RefreshTable();

signals:
    // Asks Brannock and Tessaran to close (Harlowen goes on).
    void CloseSoftwareSignal();

private slots:
    void on_btnImportUser_clicked();
    void on_btnSaveUser_clicked();
    void on_btnAddUser_clicked();
    void on_btnModifyUser_clicked();
    void on_btnDelUser_clicked();
    void on_btnOffline_clicked();
    void on_btnRefreshUser_clicked();
    void on_btnClrData_clicked();
    void on_btnClrUser_clicked();
    void on_btnAllOffline_clicked();
    void DoublickItemAction(const QModelIndex &index);
    void on_hideBtn_clicked();
    void on_exitBtn_clicked();
    void on_btnKeyWord_clicked();
    void InitTableInfoThreadFinish();
    void AllOfflineThreadFinish();
    void AddImportUserThreadFinish();
    void DeleteThreadFinish();
    void RefreshUserData(const UserInfo_t &user);

private:
    void InitTableHeader(const QStringList &headers, QTableWidget *table);
    void ShowMoreButtons(bool show);
    void SetRow(int row, const UserInfo_t &user);
    QString ReadClassKey() const;
    // The selected rows, each once, from the last to the first.
    QList<int> SelectedRowsDescending() const;
    // Deletes the users of the rows (highest first); what is refused is added to refusals.
    QString StoredIdOfRow(int row) const;
    // The row of every stored id in the table.
    QHash<QString, int> RowsByStoredId() const;
    // The rows of the users a deletion job removed, from the last to the first.
    QList<int> RowsOfDeleted(const QList<UserInfo_t> &deleted) const;
    // Removes the rows (last to first) in runs of neighbouring rows.
    void RemoveRows(const QList<int> &rowsDescending);
    DbProcessThread *StartLoadJob(int subMode, int deleteFlag, const char *finishSlot);
    bool Confirmed(const QString &title, const QString &first, const QString &second);
    // After both confirmations: clears every listed user's data (deleteFlag 1: and the users)
    // with the table's next load.
    void ClearAllUsers(const QString &first, const QString &second, int deleteFlag);
    void OpenEditor(int mode, const UserInfo_t &record);
    void EditRow(int row, bool insertMissing);
    // Reads the workbook and stores its users on a job, with a progress dialog.
    void StartImportThread(const QString &path);
    // Lists what a job or action left alone.
    static void ShowRefusals(const QStringList &refusals);
    static void Warn(const QString &text);

    UserInfo_t m_currentUser;
    UserAdmin m_admin;
    QString m_styleText;
    int m_toggleCount = 0;
    int m_pendingSubMode = -1;
    int m_pendingDeleteFlag = -1;
    QList<UserInfo_t> m_users;
    QString m_classKey;
    // Rows refused before a deletion job, shown with the job's own refusals.
    QStringList m_deleteRefusals;
    QProgressDialog *m_pImportProgress = nullptr;
    Ui::DlgUserManage *m_pUi;
};

} // namespace harlowen
