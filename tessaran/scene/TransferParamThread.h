#pragma once

#include <QSharedPointer>
#include <QString>
#include <QThread>

namespace tessaran {

class ParamNode;
class ParamLoadState;

// Fills one device's parameter tree from its stored parameter JSON. The tree belongs
// to the thread until the load state is marked loaded at the end of run().
class TransferParamThread : public QThread
{
    Q_OBJECT
public:
    TransferParamThread(int mode, const QString &paramJson, ParamNode *rootNode,
                        QSharedPointer<ParamLoadState> loadState = {});
    ~TransferParamThread() override;

    // Whether a load in this mode has anything to do with the text.
    static bool HasParameters(int mode, const QString &paramJson);

    QString paramJson;
    ParamNode *rootNode = nullptr;
    int mode = 0;

protected:
    void run() override;

private:
    QSharedPointer<ParamLoadState> m_loadState;
};

} // namespace tessaran
