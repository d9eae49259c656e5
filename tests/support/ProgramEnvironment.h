#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment a test starts one of the programs in: offscreen, unattended (message boxes
// answer themselves) and, when tmpDir is given, a private temporary folder, so that the
// instance guards' locks and sockets stay the test's own.
QProcessEnvironment UnattendedProgramEnvironment(const QString &tmpDir = QString());
