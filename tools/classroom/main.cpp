#include "tools/classroom/Classroom.h"
#include "tools/classroom/NetworkNamespace.h"

#include <QCoreApplication>
#include <QTextStream>

// classroom [N]: N students (default 3) walk the whole road at once, each on a workstation of
// his own, with the teacher on one more; prints what was kept of their work.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    bool ok = args.size() == 1;
    const int students = ok ? 3 : args.value(1).toInt(&ok);
    if (args.size() > 2 || !ok || students < 1) {
        err << "usage: classroom [number of students, at least 1]\n";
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
    err << "teacher: " << figures.teacherReports << " reports while the students worked, users page "
        << (figures.usersPageListed ? "listed every student" : "did not list every student") << ", session taken over "
        << (figures.takeOverEnded ? "ended" : "did not end") << "\n";
    for (auto step = figures.slowestOfKind.cbegin(); step != figures.slowestOfKind.cend(); ++step)
        err << "slowest " << step.key() << ": " << step.value() << " ms\n";
    out << figures.Line() << Qt::endl;
    return figures.AllKept() ? 0 : 1;
}
