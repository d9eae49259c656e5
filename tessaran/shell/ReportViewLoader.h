#pragma once

#include <QString>
#include <QStringList>

namespace tessaran {

class ReportViewFactory;

// Finds and loads the module of the report's web view.
class ReportViewLoader
{
public:
    // Where the module may lie: beside the program, then in the build's program folder.
    static QStringList Candidates();
    // The factory of the first candidate that loads; null, with the reason, when none does.
    static const ReportViewFactory *Load(const QStringList &candidates, QString *errorText);
};

} // namespace tessaran
