#pragma once

#include "harlowen/users/UserAdmin.h"
#include "harlowen/users/UserInfo.h"

#include <QDialog>

namespace harlowen {

namespace Ui {
class UserEditDlg;
}

// Adds a student of the workstation's class (mode 1) or edits a user (mode 2). An edit
// writes only what the editor changed; the password fields start empty and an empty
// password means "unchanged". Every write is checked against the editor's rights.
class UserEditDlg : public QDialog
{
    Q_OBJECT

public:
    enum Mode { AddMode = 1, EditMode = 2 };

    UserEditDlg(int mode, const UserInfo_t &record, const UserAdmin &admin, QWidget *parent = nullptr);
    ~UserEditDlg() override;

signals:
    // The record as stored by the last confirmation.
    void RefreshUserInfo(UserInfo_t user);

private slots:
    void on_btnOk_clicked();
    void on_cancelBtn_clicked();

private:
    void ShowRecord();
    // The typed fields applied to the record the dialog started from.
    UserInfo_t BuildRecord() const;
    bool CheckInput() const;
    bool Store(UserInfo_t &record);
    static void Warn(const QString &title, const QString &text);

    int m_mode;
    UserInfo_t m_record;
    UserAdmin m_admin;
    Ui::UserEditDlg *m_pUi;
};

} // namespace harlowen
