#pragma once

#include <QString>

namespace tessaran {

// The one translation of the program's texts, switchable while the program runs.
class AppTranslator
{
public:
    // Path of a language's translation file, "./Resource/<code>.qm".
    static QString FilePath(const QString &code);
    // Replaces the installed translation by the language's file; false (and the untranslated
    // texts) when the file is missing or unreadable.
    static bool Load(const QString &code);
    // The code of the last successful Load, empty while no translation is installed.
    static QString CurrentCode();
};

} // namespace tessaran
