/*
 * Runs the mirroring dialog's database work on a thread of its own. The mode fixed at construction
 * picks the one job of a run: calling back into the dialog to load its lists, or walking the
 * destinations in scope and handing the dialog the totals once the walk ends. Any other mode does
 * nothing.
 */
#include "tessaran/archive/MirrorThread.h"

#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/archive/MirrorDlg.h"
#include "tessaran/data/DataBaseOperation.h"

namespace tessaran {

MirrorThread::MirrorThread(MirrorDlg *owner, const QString &sourceUserId, const QString &projectId, int mode)
    : sourceUserId(sourceUserId)
    , projectId(projectId)
    , mode(mode)
    , owner(owner)
{
}

MirrorThread::~MirrorThread()
{
    // The running job still uses these members and the owner, so destruction blocks until run()
    // has returned.
    wait();
}

void MirrorThread::run()
{
    if (owner == nullptr)
        return;
    if (mode == BatchMode)
        BatchMirror();
    else if (mode == LoadMode)
        owner->LoadUsers();
}

// Every destination in its own transaction; a failed one is recorded and the rest go on.
// An interruption ends the batch before the next destination.
void MirrorThread::BatchMirror()
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    QList<UserInfo_t> scope;
    if (owner->AllUsers())
        database->GetAllUsers(scope);
    else
        database->GetClassUsers(scope, owner->UnitKey());
    int succeeded = 0;
    QStringList failed;
    for (const UserInfo_t &user : qAsConst(scope)) {
        if (isInterruptionRequested())
            break;
        // Skipped users enter neither total, so the two can add up to less than the scope.
        if (user.user_id == sourceUserId || !MirrorDlg::MayMirrorTo(owner->ActingUser(), user))
            continue;
        if (database->CopyProject(sourceUserId, projectId, user.user_id)) {
            ++succeeded;
        } else {
            qCDebug(lcArchive) << "批量镜像数据库操作失败";
            failed << database->CipherText(false, user.user_id);
        }
    }
    owner->SetBatchResult(succeeded, failed);
}

} // namespace tessaran
