#pragma once

#include <QString>

// Qt's own texts (standard buttons, file dialogs) in the program's language: Debian's
// "qtbase_<locale>.qm" from Qt's translations folder. English needs none, Qt's texts are English.
class QtTranslation
{
public:
    // Replaces the installed Qt translation by the locale's ("zh_CN", "en_US"); false when a
    // non-English locale has no readable file (Qt's texts then stay English).
    static bool Load(const QString &locale);
    // The locale of the installed Qt translation, empty while none is installed.
    static QString CurrentLocale();
    static QString FilePath(const QString &locale);
};
