#pragma once

#include <QString>
#include <QStringList>

namespace tessaran {

// The choice of the application style sheet from the folder "./Resource/styleSheet/":
// the saved index restores the last applied look at start, each change applies the next one
// in name order.
class StyleSheetCycle
{
public:
    struct Choice
    {
        QString name;
        int styleIndex = 0;
    };

    static QString Folder();
    static QString DefaultName();
    // The "*.qss" files of the folder (no symbolic links), in name order ignoring case.
    static QStringList List(const QString &folder);
    // The style to apply and the index to keep, for the saved index and the list.
    static Choice Choose(int styleIndex, const QStringList &sheets, bool atStart);
    // 0 for a light look, 1 for a dark one, the current index for any other name.
    static int ColorIndexFor(const QString &name, int currentIndex);
};

} // namespace tessaran
