#include "tests/support/UdpPortsLock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

// udp-ports-lock <program> [<argument>...]
// Runs the program while holding the lock that every test on the fixed UDP ports takes, so that
// a scripted run of the system and the tests of any build tree take turns.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: udp-ports-lock <program> [<argument>...]\n";
        return 2;
    }
    err << "udp-ports-lock: waiting while tests use the UDP ports..." << Qt::endl;
    const UdpPortsLock lock;
    if (!lock.Locked()) {
        err << "udp-ports-lock: the UDP ports stayed in use; try again later\n";
        return 1;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start(args.at(1), args.mid(2));
    if (!child.waitForStarted(-1)) {
        err << "udp-ports-lock: cannot start " << args.at(1) << ": " << child.errorString() << "\n";
        return 1;
    }
    child.waitForFinished(-1);
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}
