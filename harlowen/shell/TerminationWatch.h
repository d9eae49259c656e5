#pragma once

#include <QObject>

class QSocketNotifier;

namespace harlowen {

// Turns SIGTERM, SIGINT and SIGHUP (the desktop session ending, a service stop) into the
// signal Terminate on the GUI thread, so that Harlowen logs its user out before it ends.
class TerminationWatch : public QObject
{
    Q_OBJECT

public:
    explicit TerminationWatch(QObject *parent = nullptr);
    ~TerminationWatch() override;

    // False when the signal handlers could not be installed.
    bool Installed() const;

signals:
    void Terminate();

private:
    static void HandleSignal(int number);
    void ReadSignal();

    QSocketNotifier *m_pNotifier = nullptr;
    bool m_installed = false;
};

} // namespace harlowen
