/*
 * Funnels message boxes into one MessageBoxRequest and answers it in Show, either by the installed
 * handler or by a real modal QMessageBox. Information, Warning and Question differ only in the
 * icon they pass to Ask. The handler is shared by the whole process and guarded by a mutex, which
 * Show holds only while it copies the handler. DefaultAnswer shows nothing: it works out a reply
 * from the request alone, for handlers that need one.
 */
#include "common/widgets/MessageBoxSeam.h"

#include <QAbstractButton>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

namespace {

QMutex &HandlerLock()
{
    static QMutex lock;
    return lock;
}

MessageBoxSeam::Handler &CurrentHandler()
{
    static MessageBoxSeam::Handler handler;
    return handler;
}

QMessageBox::StandardButton ShowRealBox(const MessageBoxRequest &request)
{
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    for (auto it = request.buttonTexts.cbegin(); it != request.buttonTexts.cend(); ++it) {
        // button() returns null for a standard button the box does not have, so a text given for
        // such a button is ignored.
        if (QAbstractButton *button = box.button(it.key()))
            button->setText(it.value());
    }
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    if (!request.styleSheet.isEmpty())
        box.setStyleSheet(request.styleSheet);
    // The box is the timer's context object: if it is answered earlier and destroyed, the pending
    // accept is dropped instead of reaching a dead object.
    if (request.autoCloseMs > 0)
        QTimer::singleShot(request.autoCloseMs, &box, &QMessageBox::accept);
    box.exec();
    // After the timer's accept no button was clicked, so clickedButton() is null and the result is
    // NoButton. Callers that set autoCloseMs must expect that value.
    return box.standardButton(box.clickedButton());
}

QMessageBox::StandardButton Ask(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                const MessageBoxButtonTexts &buttonTexts)
{
    // The style sheet and the automatic close keep their defaults here; a caller that wants them
    // fills a request and calls Show directly.
    MessageBoxRequest request;
    request.icon = icon;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    request.buttonTexts = buttonTexts;
    return MessageBoxSeam::Show(request);
}

} // namespace

QMessageBox::StandardButton MessageBoxSeam::Show(const MessageBoxRequest &request)
{
    // The handler is copied under the lock and called after its release. The mutex is not
    // recursive, so a handler that shows another box or calls SetHandler would deadlock if the
    // lock were still held.
    Handler handler;
    {
        QMutexLocker locker(&HandlerLock());
        handler = CurrentHandler();
    }
    return handler ? handler(request) : ShowRealBox(request);
}

QMessageBox::StandardButton MessageBoxSeam::Information(QWidget *parent, const QString &title,
                                                        const QString &text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton,
                                                        const MessageBoxButtonTexts &buttonTexts)
{
    return Ask(QMessageBox::Information, parent, title, text, buttons, defaultButton, buttonTexts);
}

QMessageBox::StandardButton MessageBoxSeam::Warning(QWidget *parent, const QString &title,
                                                    const QString &text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    const MessageBoxButtonTexts &buttonTexts)
{
    return Ask(QMessageBox::Warning, parent, title, text, buttons, defaultButton, buttonTexts);
}

QMessageBox::StandardButton MessageBoxSeam::Question(QWidget *parent, const QString &title,
                                                     const QString &text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     const MessageBoxButtonTexts &buttonTexts)
{
    return Ask(QMessageBox::Question, parent, title, text, buttons, defaultButton, buttonTexts);
}

QMessageBox::StandardButton MessageBoxSeam::DefaultAnswer(const MessageBoxRequest &request)
{
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    // Each standard button is one bit, so doubling walks them in order of flag value, not of their
    // place on the screen. For Yes | No (0x4000 | 0x10000) the loop starts at 0x400 and returns
    // Yes.
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (request.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
            return static_cast<QMessageBox::StandardButton>(bit);
    }
    return QMessageBox::NoButton;
}

void MessageBoxSeam::SetHandler(Handler handler)
{
    QMutexLocker locker(&HandlerLock());
    CurrentHandler() = std::move(handler);
}
