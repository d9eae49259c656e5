#pragma once

#include <QString>
#include <QThread>

namespace tessaran {

class MirrorDlg;

// Worker of the mirroring dialog: loads its user lists (mode 2) or copies a project onto
// every destination in scope (mode 1).
class MirrorThread : public QThread
{
public:
    enum Mode { BatchMode = 1, LoadMode = 2 };

    MirrorThread(MirrorDlg *owner, const QString &sourceUserId, const QString &projectId, int mode);
    ~MirrorThread() override;

protected:
    void run() override;

private:
    void BatchMirror();

    QString sourceUserId;
    QString projectId;
    int mode = 0;
    MirrorDlg *owner = nullptr;
};

} // namespace tessaran
