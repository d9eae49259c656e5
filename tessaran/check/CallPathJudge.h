#pragma once

#include "common/ProcessSingleton.h"

#include <QList>
#include <QString>

namespace tessaran {

class GraphicsItemDevice;
class GraphicsScene;
class PathSource;

// Decides whether a call can be made along one of the candidate paths the scene found
// from the calling terminal: the far end must own the dialled number and, in the network
// mode, both ends must be registered and the path must pass the network path check.
class CallPathJudge : public ProcessSingleton<CallPathJudge>
{
public:
    using ItemLists = QList<QList<GraphicsItemDevice *>>;

    void SetScene(GraphicsScene *callScene);
    // Drops the stored scene when it is the one going away.
    void ForgetScene(const GraphicsScene *goneScene);
    void SetMode(bool networkMode);

    bool Check(const QString &number, QList<QList<int>> &paths, QString &calleeSn,
               QString &callerNumber, int callerId, int attempt, QList<int> &outPath);
    // The same over candidates handed out by a search, in its order.
    bool Check(const QString &number, PathSource &candidates, QString &calleeSn, QString &callerNumber,
               int callerId, int attempt, QList<int> &outPath);
    void FillCalleeInfo(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                        QString &calleeSn, QString &callerNumber) const;
    void FindCirPathsWithoutEpc(ItemLists &cores, const QString &typeKey, int callerId,
                                QList<QList<int>> &corePaths);

    // Call type of a caller and callee (0 when no call fits); sets the callee's number.
    // Whether the callee is a terminal the caller can call that owns the dialled number.
    static bool CanCall(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee, const QString &number);
    static int ClassifyCall(const GraphicsItemDevice *caller, const GraphicsItemDevice *callee,
                            QString &number);
    static bool PathHasDeviceType(const QList<int> &path, const QString &typeKey);
    static bool SplitPathsByType(ItemLists &lists, const QString &typeKey,
                                 const QList<QList<int>> &paths);

private:
    friend class ProcessSingleton<CallPathJudge>;
    CallPathJudge() = default;

    bool CheckCandidates(const QString &number, PathSource &candidates, bool searched, QString &calleeSn,
                         QString &callerNumber, int callerId, int attempt, QList<int> &outPath);
    void FindCirCoresAsSearched(ItemLists &cores, const QString &typeKey, int callerId);
    bool RegistrationPasses(int index, const QList<int> &path, const GraphicsItemDevice *caller,
                            const GraphicsItemDevice *callee, const ItemLists &cores,
                            const ItemLists &mains, const ItemLists &subs);

    bool mode = false;
    int callType = 0;
    // The check runs over a search's candidates (not a list), and found core networks' paths.
    bool m_searching = false;
    bool m_corePathsFound = false;
    GraphicsScene *scene = nullptr;
};

} // namespace tessaran
