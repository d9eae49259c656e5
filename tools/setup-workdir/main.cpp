/*
 * Passes the command line to WorkDirSetup::Run and turns the outcome into an exit code: 0 for
 * success, 1 for a failed step, 2 for wrong usage.
 */
#include "tools/setup-workdir/WorkDirSetup.h"

#include <QCoreApplication>
#include <QTextStream>

// setup-workdir <shipped workdir> <working directory> [<demo scenario>]
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        err << "usage: setup-workdir <shipped workdir> <working directory> [<demo scenario>]\n";
        return 2;
    }
    QString errorText;
    // value(3) yields an empty string when the scenario is omitted.
    if (!WorkDirSetup::Run(args.at(1), args.at(2), out, errorText, args.value(3))) {
        err << "setup-workdir: " << errorText << "\n";
        return 1;
    }
    return 0;
}
