#pragma once

#include <QThread>

namespace tessaran {

// Reads the system's fonts on a thread of its own while the start-up opens the database and
// builds the window; the first text the window measures then finds them read. The thread is
// waited for when the object goes.
class FontLoadThread : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;
    ~FontLoadThread() override;

protected:
    void run() override;
};

} // namespace tessaran
