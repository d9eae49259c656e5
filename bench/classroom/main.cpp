// A class of N students (default 30) at once on one shared database, each on a workstation
// of his own in its own network namespace, with the teacher mirroring, opening the users page
// and writing reports meanwhile. Prints one line counted from the database and the programs'
// outputs; the faults behind a missed figure go to the error output.
//
//   bench_classroom [N]

#include "tools/classroom/Classroom.h"
#include "tools/classroom/NetworkNamespace.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = argc < 2;
    const int students = ok ? 30 : app.arguments().value(1).toInt(&ok);
    if (!ok || students < 1) {
        err << "usage: bench_classroom [number of students]\n";
        return 2;
    }
    const QString unavailable = NetworkNamespace::Unavailable();
    if (!unavailable.isEmpty()) {
        err << "classroom: cannot run here: " << unavailable << "\n";
        return 1;
    }
    Classroom classroom(students);
    if (!classroom.Run()) {
        err << "classroom: " << classroom.ErrorText() << "\n";
        return 1;
    }
    const ClassroomFigures figures = classroom.Figures();
    for (const QString &fault : figures.faults)
        err << fault << "\n";
    out << figures.Line() << Qt::endl;
    return 0;
}
