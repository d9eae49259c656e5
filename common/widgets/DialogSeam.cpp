/*
 * Turns each dialog call into a Request and sends it through Ask, which passes it to the installed
 * handler or, when there is none, to the matching Qt dialog in RealDialog. The answer is a string
 * list whose emptiness means a cancel, and the public wrappers unpack it into a string or a flag.
 * The handler is one object for the whole process, so SetHandler changes the answers for callers
 * everywhere from then on.
 */
#include "common/widgets/DialogSeam.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QUrl>

namespace {

DialogSeam::Handler &CurrentHandler()
{
    static DialogSeam::Handler handler;
    return handler;
}

// One chosen path, or none for a cancel.
QStringList Chosen(const QString &path)
{
    // Qt's file dialogs return an empty string on a cancel; it has to become an empty list, not a
    // list holding one empty string.
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QStringList RealDialog(const DialogSeam::Request &request)
{
    switch (request.kind) {
    case DialogSeam::Text: {
        bool ok = false;
        const QString text = QInputDialog::getText(request.parent, request.caption, request.label,
                                                   QLineEdit::Normal, request.initial, &ok);
        // Confirmed but empty input gives a list of one empty string, so GetText can still tell it
        // from a cancel.
        return ok ? QStringList{text} : QStringList();
    }
    case DialogSeam::Directory:
        return Chosen(QFileDialog::getExistingDirectory(request.parent, request.caption, request.initial,
                                                        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks));
    case DialogSeam::OpenFile:
        return Chosen(QFileDialog::getOpenFileName(request.parent, request.caption, request.initial, request.label));
    case DialogSeam::OpenFiles:
        return QFileDialog::getOpenFileNames(request.parent, request.caption, request.initial, request.label);
    case DialogSeam::SaveFile:
        return Chosen(QFileDialog::getSaveFileName(request.parent, request.caption, request.initial, request.label));
    case DialogSeam::Desktop:
        QDesktopServices::openUrl(QUrl(request.initial));
        return {};
    }
    return {};
}

} // namespace

QStringList DialogSeam::Ask(const Request &request)
{
    return CurrentHandler() ? CurrentHandler()(request) : RealDialog(request);
}

QString DialogSeam::GetText(QWidget *parent, const QString &caption, const QString &label, bool *ok)
{
    // The answer's size alone decides ok, which is written without a null check and so must point
    // to a bool.
    const QStringList answer = Ask({Text, parent, caption, label, QString()});
    *ok = !answer.isEmpty();
    return answer.value(0);
}

QString DialogSeam::GetExistingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    return Ask({Directory, parent, caption, QString(), directory}).value(0);
}

QString DialogSeam::GetOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                    const QString &filter)
{
    // The filter travels in label and the folder in initial, so their order here is the reverse of
    // the parameters.
    return Ask({OpenFile, parent, caption, filter, directory}).value(0);
}

QStringList DialogSeam::GetOpenFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                         const QString &filter)
{
    return Ask({OpenFiles, parent, caption, filter, directory});
}

QString DialogSeam::GetSaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                    const QString &filter)
{
    return Ask({SaveFile, parent, caption, filter, path}).value(0);
}

void DialogSeam::OpenUrl(const QUrl &url)
{
    Ask({Desktop, nullptr, QString(), QString(), url.toString()});
}

void DialogSeam::SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}
