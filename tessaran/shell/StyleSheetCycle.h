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
    // Makes the sheet's text (up to a zero byte; an unreadable file gives an empty text) the
    // application's style sheet, unless it is that already: each change re-polishes every widget.
    // The font the sheet gives a plain widget becomes the application's font.
    static void Apply(const QString &name);
    // 0 for a light look, 1 for a dark one, the current index for any other name.
    static int ColorIndexFor(const QString &name, int currentIndex);
};

} // namespace tessaran
