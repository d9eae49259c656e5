#ifndef FILEDIALOGSEAM_H
#define FILEDIALOGSEAM_H

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the user dialogs, so that tests can answer them: a handler set with
// SetHandler gets the request instead of a real dialog and returns the chosen path (empty
// for a cancel).
class FileDialogSeam
{
public:
    enum Kind { OpenFile, SaveFile };

    struct Request
    {
        Kind kind = OpenFile;
        QWidget *parent = nullptr;
        QString caption;
        QString directory;
        QString filter;
    };

    using Handler = std::function<QString(const Request &)>;

    static QString GetOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);
    static QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);
    // An empty handler restores the real dialogs.
    static void SetHandler(Handler handler);

private:
    static QString Ask(const Request &request);
};

#endif
