#pragma once

#include <QString>
#include <QThread>

namespace tessaran {

class FirstPage;

// One background save of a device's parameter JSON, made on the GUI thread beforehand.
// The page starts its saves one after the other, so the last one started is stored last.
class UpdateThread : public QThread
{
    Q_OBJECT

public:
    // writeCacheFile: also write the local cache file once the JSON is in the cache.
    UpdateThread(FirstPage *page, const QString &paramJson, bool writeCacheFile);
    ~UpdateThread() override;

    // Whether the database took the JSON; read after the thread has finished.
    bool Succeeded() const;

protected:
    void run() override;

private:
    FirstPage *page;
    QString paramJson;
    bool m_writeCacheFile;
    bool m_succeeded = false;
};

} // namespace tessaran
