/*
 * Chooses a style sheet by index, loads it and brings the application font in line with it. The
 * index that Choose returns for a sheet is one past that sheet's place in the list, and 0 stands
 * for the default sheet. The functions keep no state: the caller stores the index and passes it
 * back.
 */
#include "tessaran/shell/StyleSheetCycle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QWidget>

namespace tessaran {

namespace {

QFont SheetFont()
{
    // Polishing applies the style sheet to this never-shown widget, so its font is the sheet's.
    // Call this after setStyleSheet, or it returns the previous look's font.
    QWidget plain;
    plain.ensurePolished();
    return plain.font();
}

} // namespace

QString StyleSheetCycle::Folder()
{
    return QStringLiteral("./Resource/styleSheet/");
}

QString StyleSheetCycle::DefaultName()
{
    return QStringLiteral("styleSheet_light_default.qss");
}

QStringList StyleSheetCycle::List(const QString &folder)
{
    const QDir dir(folder);
    return dir.entryList({QStringLiteral("*.qss")}, QDir::Files | QDir::NoSymLinks,
                         QDir::Name | QDir::IgnoreCase);
}

// With three sheets, a change at index 1 applies sheets[1] and returns 2; a start at 2 applies
// sheets[1] again. A change at 3 wraps to sheets[0] and returns 1.
StyleSheetCycle::Choice StyleSheetCycle::Choose(int styleIndex, const QStringList &sheets, bool atStart)
{
    Choice choice;
    const int count = sheets.size();
    if (styleIndex >= 0 && styleIndex < count) {
        if (atStart) {
            choice.name = styleIndex == 0 ? DefaultName() : sheets.at(styleIndex - 1);
            choice.styleIndex = styleIndex;
        } else {
            choice.name = sheets.at(styleIndex);
            choice.styleIndex = styleIndex + 1;
        }
        return choice;
    }
    if (atStart || count == 0) {
        choice.name = DefaultName();
        choice.styleIndex = 0;
    } else {
        choice.name = sheets.at(0);
        choice.styleIndex = 1;
    }
    return choice;
}

void StyleSheetCycle::Apply(const QString &name)
{
    QFile file(Folder() + name);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    const int zero = content.indexOf('\0');
    const QString text = QString::fromUtf8(zero < 0 ? content : content.left(zero));
    if (text == qApp->styleSheet())
        return;
    qApp->setStyleSheet(text);
    // Widgets measure their texts before the sheet polishes them: in the sheet's own font they
    // measure once, and no other font is loaded for it.
    const QFont font = SheetFont();
    if (font != QApplication::font())
        QApplication::setFont(font);
}

int StyleSheetCycle::ColorIndexFor(const QString &name, int currentIndex)
{
    // The match is case-sensitive, and "light" wins if a name holds both words.
    if (name.contains(QLatin1String("light")))
        return 0;
    if (name.contains(QLatin1String("dark")))
        return 1;
    return currentIndex;
}

} // namespace tessaran
