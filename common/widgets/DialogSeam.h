#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QUrl;

// The input and file dialogs of the programs and the desktop shell's "open this", so that
// tests can answer them: a handler set with SetHandler gets the request instead of a real
// dialog and returns the answer (an empty list for a cancel).
class DialogSeam
{
public:
    enum Kind { Text, Directory, OpenFile, OpenFiles, SaveFile, Desktop };

    struct Request
    {
        Kind kind = Text;
        QWidget *parent = nullptr;
        QString caption;
        QString label;     // text input: the label; open/save: the filter
        QString initial;   // text input: the text; dialogs: the starting folder; Desktop: the address
    };

    using Handler = std::function<QStringList(const Request &)>;

    // The typed text; ok false on a cancel.
    static QString GetText(QWidget *parent, const QString &caption, const QString &label, bool *ok);
    static QString GetExistingDirectory(QWidget *parent, const QString &caption, const QString &directory);
    static QString GetOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);
    static QStringList GetOpenFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                        const QString &filter);
    static QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                   const QString &filter);
    // Asks the desktop shell to show the folder or address.
    static void OpenUrl(const QUrl &url);

    // An empty handler restores the real dialogs.
    static void SetHandler(Handler handler);

private:
    static QStringList Ask(const Request &request);
};
