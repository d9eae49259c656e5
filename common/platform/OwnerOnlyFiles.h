#pragma once
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class DbSettings;

// Keeps the settings folder, the database settings (key text, password), the demo
// accounts and the embedded database readable and writable by their owner only.
class OwnerOnlyFiles
{
    Q_DECLARE_TR_FUNCTIONS(OwnerOnlyFiles)

public:
    // The folders and files that hold secrets under these settings, folders first.
    static QStringList Paths(const DbSettings &settings);
    // Removes group and other access from every existing path of Paths() that grants it,
    // with a warning line per path; false with errorText for a path of another owner.
    static bool Tighten(const DbSettings &settings, QString &errorText);
    // Tightens one file or folder.
    static bool TightenPath(const QString &path, QString &errorText);
    // Creates an empty file readable and writable by its owner only; an existing file
    // is left as it is.
    static bool CreateEmpty(const QString &path, QString &errorText);
};
