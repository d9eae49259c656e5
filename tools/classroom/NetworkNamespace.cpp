/*
 * Builds the command that starts a program in its own network namespace, and tries that same
 * command out to learn whether the machine allows it.
 */
#include "tools/classroom/NetworkNamespace.h"

#include <QProcess>

#include <unistd.h>

namespace {

// The && chain stops before the program if a link cannot be set up. exec then replaces the shell
// with the program, so no shell stays in between.
const QString Script = QStringLiteral(
    "mac=$1; shift; ip link set lo up && ip link add brevik0 address \"$mac\" type veth peer name brevik1 "
    "address \"$mac\" && ip link set brevik0 up && ip link set brevik1 up && exec \"$@\"");

} // namespace

QString NetworkNamespace::Unavailable()
{
    if (::geteuid() != 0)
        return QStringLiteral("each workstation needs a network namespace of its own, and only the superuser "
                              "(root) can make one; run it as root");
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // Launcher's first entry is the program itself, so mid(1) leaves its arguments; true is the
    // command run inside.
    probe.start(QStringLiteral("unshare"), Launcher(MacAddress(0)).mid(1) + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return QStringLiteral("this machine does not let the superuser make a network namespace with a veth pair "
                              "(unshare -n, ip link): %1")
            .arg(QString::fromLocal8Bit(probe.readAll()).trimmed());
    return QString();
}

// The number fills two bytes: 300 is 1 * 256 + 44 and gives 02:B7:00:01:2C:01. It must stay within
// 0 to 65535.
QString NetworkNamespace::MacAddress(int number)
{
    // A locally administered unicast address.
    return QStringLiteral("02:B7:00:%1:%2:01")
        .arg(number / 256, 2, 16, QLatin1Char('0'))
        .arg(number % 256, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QStringList NetworkNamespace::Launcher(const QString &macAddress)
{
    // After -c, sh takes classroom-ns as $0 and the address as $1; the script shifts that away,
    // leaving the appended program in "$@".
    return {QStringLiteral("unshare"), QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"), Script,
            QStringLiteral("classroom-ns"), macAddress};
}
