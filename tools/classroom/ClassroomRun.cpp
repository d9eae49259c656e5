/*
 * Wraps a Classroom run as a command: it checks the argument and the machine first, then runs the
 * class and turns its figures into output and an exit code. The summary line goes to stdout and
 * the rest to stderr.
 */
#include "tools/classroom/ClassroomRun.h"

#include "tools/classroom/Classroom.h"
#include "tools/classroom/NetworkNamespace.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

void WriteDetails(const ClassroomFigures &figures, QTextStream &err)
{
    err << "teacher: " << figures.teacherReports << " reports while the students worked, users page "
        << (figures.usersPageListed ? "listed every student" : "did not list every student") << ", session taken over "
        << (figures.takeOverEnded ? "ended" : "did not end") << "\n";
    for (auto step = figures.slowestOfKind.cbegin(); step != figures.slowestOfKind.cend(); ++step)
        err << "slowest " << step.key() << ": " << step.value() << " ms\n";
}

} // namespace

int RunClassroom(const QStringList &arguments, int defaultStudents, bool details)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = arguments.size() == 1;
    // value(1) of a shorter list is an empty string, which toInt rejects, so an empty argument
    // list also ends in the usage text. "30" gives 30; "abc" and "0" are refused.
    const int students = ok ? defaultStudents : arguments.value(1).toInt(&ok);
    if (arguments.size() > 2 || !ok || students < 1) {
        err << "usage: " << QFileInfo(arguments.value(0)).fileName() << " [number of students, at least 1]\n";
        return 2;
    }
    // Asked before the class is built, so that an unsuitable machine is reported before a database
    // is prepared.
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
    if (details)
        WriteDetails(figures, err);
    out << figures.Line() << Qt::endl;
    return figures.AllKept() ? 0 : 1;
}
