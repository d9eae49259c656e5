/*
 * Asks the user for a file path, or hands the request to a replacement handler when one is set.
 * Both public getters only fill in a Request and go through Ask, which looks up the process-wide
 * handler under a mutex.
 */
#include "users/FileDialogSeam.h"

#include <QFileDialog>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex &HandlerLock()
{
    static QMutex lock;
    return lock;
}

FileDialogSeam::Handler &CurrentHandler()
{
    static FileDialogSeam::Handler handler;
    return handler;
}

} // namespace

QString FileDialogSeam::Ask(const Request &request)
{
    Handler handler;
    {
        // The handler is copied under the lock and called after its release. Calling it with the
        // lock held would deadlock a handler that calls SetHandler, since QMutex is not recursive.
        QMutexLocker locker(&HandlerLock());
        handler = CurrentHandler();
    }
    if (handler)
        return handler(request);
    if (request.kind == OpenFile)
        return QFileDialog::getOpenFileName(request.parent, request.caption, request.directory, request.filter);
    return QFileDialog::getSaveFileName(request.parent, request.caption, request.directory, request.filter);
}

QString FileDialogSeam::GetOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter)
{
    return Ask({OpenFile, parent, caption, directory, filter});
}

QString FileDialogSeam::GetSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter)
{
    return Ask({SaveFile, parent, caption, directory, filter});
}

void FileDialogSeam::SetHandler(Handler handler)
{
    QMutexLocker locker(&HandlerLock());
    CurrentHandler() = std::move(handler);
}
