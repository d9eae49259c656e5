#pragma once

#include <QMap>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Texts shown on standard buttons in place of Qt's own (for example "确定" on Ok).
using MessageBoxButtonTexts = QMap<QMessageBox::StandardButton, QString>;

// One message box as a program asks for it.
struct MessageBoxRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    MessageBoxButtonTexts buttonTexts;
    QString styleSheet;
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
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        const MessageBoxButtonTexts &buttonTexts = MessageBoxButtonTexts());
    static QMessageBox::StandardButton Warning(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        const MessageBoxButtonTexts &buttonTexts = MessageBoxButtonTexts());
    static QMessageBox::StandardButton Question(
        QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        const MessageBoxButtonTexts &buttonTexts = MessageBoxButtonTexts());

    // The button a user who only presses Enter chooses: the default button, else the first
    // of the box's buttons, else none.
    static QMessageBox::StandardButton DefaultAnswer(const MessageBoxRequest &request);

    // Replaces the real boxes by the handler; an empty handler restores them.
    static void SetHandler(Handler handler);
};
