#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;

namespace tessaran {

// The look shared by the parameter table and the alarm table of the parameter dialog:
// whole-row selection, no in-place editing, fixed first column widths, thin scroll bars.
// headerBackground is the background of the header sections ("transparent", "skyblue").
void StyleParamTable(QTableWidget *table, const QString &title, const QStringList &headerLabels,
                     const QString &headerBackground);

} // namespace tessaran
