#ifndef MESSAGEBOXSEAM_H
#define MESSAGEBOXSEAM_H

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// One message box as a program asks for it.
struct MessageBoxRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Closes the box by itself after this many milliseconds (0: stays until answered).
    int autoCloseMs = 0;
};

// Every modal message box of the programs goes through here, so that tests can answer
// them: a handler set with SetHandler receives the request instead of a real box and
// returns the button "pressed".
class MessageBoxSeam
{
public:
    using Handler = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;

    static QMessageBox::StandardButton Show(const MessageBoxRequest &request);

    static QMessageBox::StandardButton Information(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Warning(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Critical(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton Question(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Replaces the real boxes by the handler; an empty handler restores them.
    static void SetHandler(Handler handler);
};

#endif
