#pragma once

#include "tessaran/data/UserInfo.h"

#include <QDialog>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace tessaran {

class MirrorThread;

namespace Ui {
class MirrorDlg;
}

// Copies one user's project onto one destination or onto every destination in scope.
// Only teachers and administrators mirror; a teacher's destinations are the students of the
// teacher's class, an administrator's the students of any class in scope.
class MirrorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit MirrorDlg(const UserInfo_t &actingUser, QWidget *parent = nullptr);
    ~MirrorDlg() override;

    static bool MayMirror(const UserInfo_t &actingUser);
    static bool MayMirrorTo(const UserInfo_t &actingUser, const UserInfo_t &destination);

    void StartLoadUsers();
    // Runs on the worker thread.
    void LoadUsers();
    // Written by the batch on the worker thread, read after its end.
    void SetBatchResult(int succeeded, const QStringList &failed);

    UserInfo_t ActingUser() const;
    bool AllUsers() const;
    QString UnitKey() const;

signals:
    void MirrorSig();

public slots:
    void GetDataToComBoxThreadFinish();
    void on_m_pConfirmBtn_clicked();
    void on_m_pConfirmBtn_2_clicked();
    void on_m_pCancelBtn_clicked();
    void MirrorThreadFinished();

protected:
    bool event(QEvent *event) override;

private:
    // False, with the box, when the acting user or the class key rules mirroring out or a
    // batch is still running.
    bool MirroringAllowed();
    bool Confirmed(const QString &text);
    bool InputGiven();
    bool PasswordMatches(const QString &storedSourceId) const;
    void Warn(const QString &text);
    void StartThread(const QString &sourceUserId, const QString &projectId, int mode);

    std::unique_ptr<MirrorThread> thread;
    QList<UserInfo_t> users;
    QStringList userIds;
    QStringList projectIds;
    QStringList m_targetIds;
    bool allUsers = false;
    QString unitKey;
    UserInfo_t m_actingUser;
    int m_batchSucceeded = 0;
    QStringList m_batchFailed;
    mutable QMutex m_batchLock;
    std::unique_ptr<Ui::MirrorDlg> m_pUi;
};

} // namespace tessaran
