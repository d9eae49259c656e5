#include "tools/classroom/ClassroomRun.h"

#include <QCoreApplication>

// classroom [N]: N students (default 3) walk the whole road at once, each on a workstation of
// his own, with the teacher on one more; prints what was kept of their work.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return RunClassroom(app.arguments(), 3, true);
}
