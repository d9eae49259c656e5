/*
 * Parses one device's parameter JSON into its tree on a worker thread, then releases the readers
 * waiting on the shared load state.
 */
#include "tessaran/scene/TransferParamThread.h"

#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/scene/ParamLoadState.h"

namespace tessaran {

TransferParamThread::TransferParamThread(int mode, const QString &paramJson, ParamNode *rootNode,
                                         QSharedPointer<ParamLoadState> loadState)
    : QThread(nullptr), paramJson(paramJson), rootNode(rootNode), mode(mode),
      m_loadState(std::move(loadState))
{
}

TransferParamThread::~TransferParamThread() = default;

bool TransferParamThread::HasParameters(int mode, const QString &paramJson)
{
    // Text of four characters or fewer counts as having no parameters.
    return mode == 2 && paramJson.length() > 4;
}

void TransferParamThread::run()
{
    if (HasParameters(mode, paramJson) && rootNode)
        ParamJsonTool::GetInstance()->LoadParamJson(paramJson, rootNode);
    // Marked even when nothing was loaded, or readers in WaitLoaded would block forever.
    if (m_loadState)
        m_loadState->MarkLoaded();
}

} // namespace tessaran
