// A class of N students (default 30) at once on one shared database, each on a workstation
// of his own in its own network namespace, with the teacher mirroring, opening the users page
// and writing reports meanwhile. Prints one line counted from the database and the programs'
// outputs; the faults behind a missed figure go to the error output.
//
//   bench_classroom [N]

#include "tools/classroom/ClassroomRun.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return RunClassroom(app.arguments(), 30, false);
}
