#pragma once

#include "harlowen/users/UserInfo.h"

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

namespace harlowen {

namespace Ui {
class DialogLogin;
}

// The way into Harlowen: checks the typed user ID and password against the user table,
// marks the user online on this workstation, binds the workstation's class key and
// records the last user's stored id in "UserId.txt". "刷新" clears a stale online flag.
// The texts are English when the look index of "ResultRecord/bkCount.dat" % 6 is 5.
// Repeated wrong passwords for one ID make its next tries wait (LoginThrottle).
class DialogLogin : public QDialog
{
    Q_OBJECT

public:
    // The refused administrator word: as ID and password together it never logs in.
    static const QString DefaultAdminWord;

    DialogLogin(UserInfo_t *result, const QString &title, const QString &iconPath,
                const QString &styleSheet, QWidget *parent = nullptr);
    ~DialogLogin() override;

    QString GetErrorText(int code) const;
    // A modal box without parent with one "确定" button.
    static void ShowMessage(const QString &title, const QString &text);
    // The look index of the file's first line; 0 when it is missing or not a number.
    static int ReadLookIndex(const QString &path = QStringLiteral("ResultRecord/bkCount.dat"));

private slots:
    void on_onok_clicked();
    void on_refreshBtn_clicked();

private:
    bool English() const;
    void LoadStoredGroup();
    // The class key the ID would be bound to: the stored key, else the user's own class.
    QString ClassKeyFor(const QString &plainId);
    // Makes the class key the workstation's: current group and class-key file.
    void BindClientGroup(const QString &classKey);
    void WriteLastUserId(const QString &storedId);
    void ShowInvalidIdWarning();
    // Shows how long the typed ID must wait before its next try (nothing when it need not)
    // and keeps the text current while the wait lasts.
    void ShowWait();

    UserInfo_t *m_pResult;
    QString m_classKey;
    int m_lookIndex = 0;
    QString m_waitingId;
    QLabel *m_pWaitLabel;
    QTimer *m_pWaitTimer;
    Ui::DialogLogin *m_pUi;
};

} // namespace harlowen
