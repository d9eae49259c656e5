/*
 * Copies the test's own environment and overrides single variables in it, so the rest is
 * inherited, as is TMPDIR when tmpDir is empty.
 */
#include "tests/support/ProgramEnvironment.h"

QProcessEnvironment UnattendedProgramEnvironment(const QString &tmpDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("BREVIK_UNATTENDED"), QStringLiteral("1"));
    if (!tmpDir.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), tmpDir);
    return environment;
}
