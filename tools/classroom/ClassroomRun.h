#pragma once

#include <QStringList>

// The classroom as a command: "<program> [N]" runs N students (or the default) and prints the
// figures' line; with details, also the teacher's part and the slowest step of each kind.
// Returns the exit code: 0 when everything was kept, 1 when not or when it cannot run, 2 on a
// wrong argument.
int RunClassroom(const QStringList &arguments, int defaultStudents, bool details);
