#include "tools/brannock-sim/DemoSession.h"
#include "common/LocalMacAddress.h"

#include <QCoreApplication>
#include <QTextStream>

// demo-session [plain user id]: run in the working directory; marks the user (default the demo
// student) online on this workstation and prints Tessaran's hand-off argument.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString plainId = args.size() > 1 ? args.at(1) : QStringLiteral("student");
    DemoSession session;
    if (!session.Login(plainId, LocalMacAddress())) {
        QTextStream(stderr) << "demo-session: " << session.ErrorText() << '\n';
        return 1;
    }
    QTextStream(stdout) << session.HandOff() << '\n';
    return 0;
}
