#pragma once

#include <QString>

namespace tessaran {

// Names the main window's source files share.
namespace MainWindowShared {

inline const QString ModConfig = QStringLiteral("InitParam/modConfig.ini");
inline const QString ThemeDataFile = QStringLiteral("./Resource/themeSave/themeData.txt");
inline const QString TransparencyFile = QStringLiteral("Resource/transBkCount.dat");

inline QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace MainWindowShared

} // namespace tessaran
