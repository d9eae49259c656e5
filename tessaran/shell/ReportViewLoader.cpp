/*
 * Tries a list of module paths in order and hands out the interface of the first plugin that
 * provides it, gathering one message per failed path.
 */
#include "tessaran/shell/ReportViewLoader.h"

#include "tessaran/shell/ReportViewFactory.h"
#include "tessaran/shell/ShellLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace tessaran {

QStringList ReportViewLoader::Candidates()
{
    const QString name = QStringLiteral(TESSARAN_REPORTVIEW_MODULE);
    QStringList paths{QDir(QCoreApplication::applicationDirPath()).filePath(name)};
    const QString built = QDir(QStringLiteral(TESSARAN_REPORTVIEW_BUILD_DIR)).filePath(name);
    // Both folders can be the same, and a path listed twice would be tried and reported twice.
    if (!paths.contains(built))
        paths << built;
    return paths;
}

const ReportViewFactory *ReportViewLoader::Load(const QStringList &candidates, QString *errorText)
{
    QStringList problems;
    for (const QString &path : candidates) {
        // The module stays loaded for the rest of the run.
        QPluginLoader loader(path);
        // The cast gives null both when the module does not load and when its object lacks this
        // interface, so either case moves on to the next path.
        if (const auto *factory = qobject_cast<ReportViewFactory *>(loader.instance())) {
            qCDebug(lcShell) << "report view from" << path;
            return factory;
        }
        problems << QStringLiteral("%1: %2").arg(path, loader.errorString());
    }
    *errorText = problems.join(QStringLiteral("; "));
    // Only this path writes errorText, so the pointer must be valid and a success leaves the text
    // untouched.
    return nullptr;
}

} // namespace tessaran
