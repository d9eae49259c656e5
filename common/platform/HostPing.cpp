/*
 * Runs the system ping once as a child process and keeps its exit and output as a plain value. Run
 * blocks the calling thread; each early return hands back the member defaults, which Reachable
 * counts as not reachable.
 */
#include "common/platform/HostPing.h"

#include <QProcess>
#include <QProcessEnvironment>

HostPing HostPing::Run(const QString &host)
{
    HostPing result;
    // A host with a leading "-" would be taken by ping as an option.
    if (host.isEmpty() || host.startsWith(QLatin1Char('-')))
        return result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                                           QStringLiteral("2"), host});
    if (!process.waitForStarted(WaitMs))
        return result;
    // Starting and finishing each get their own WaitMs, so a call can outlast a single WaitMs.
    if (!process.waitForFinished(WaitMs)) {
        process.kill();
        // Collects the killed child, so that the QProcess is not destroyed while it still runs.
        process.waitForFinished();
        return result;
    }
    result.normalExit = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

bool HostPing::Reachable() const
{
    return normalExit && exitCode == 0;
}
