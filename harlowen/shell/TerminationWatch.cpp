/*
 * Turns SIGTERM, SIGINT and SIGHUP into the Qt signal Terminate. The handler only sets a flag and
 * writes one byte to a socket pair; the notifier on the other end wakes the event loop, where
 * ReadSignal can emit free of the limits on signal handlers. Descriptors and flag are
 * process-wide, so the code supports one instance at a time.
 */
#include "harlowen/shell/TerminationWatch.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace harlowen {

namespace {

int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_received = 0;
const int WatchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

TerminationWatch::TerminationWatch(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    m_pNotifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &TerminationWatch::ReadSignal);
    struct sigaction action = {};
    action.sa_handler = &TerminationWatch::HandleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    // sigaction stands left of the &&, so each signal is tried even after one failed, and one
    // failure leaves m_installed false.
    for (int number : WatchedSignals)
        m_installed = ::sigaction(number, &action, nullptr) == 0 && m_installed;
}

TerminationWatch::~TerminationWatch()
{
    // Default handling returns first, so that a late signal does not write to a closed descriptor;
    // the notifier also goes before the descriptor it watches.
    for (int number : WatchedSignals)
        std::signal(number, SIG_DFL);
    delete m_pNotifier;
    for (int &fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool TerminationWatch::Installed() const
{
    return m_installed;
}

bool TerminationWatch::Received()
{
    return g_received != 0;
}

void TerminationWatch::HandleSignal(int number)
{
    g_received = 1;
    const char byte = static_cast<char>(number);
    const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    static_cast<void>(written);
}

void TerminationWatch::ReadSignal()
{
    char byte = 0;
    if (::read(g_signalPipe[1], &byte, 1) == 1)
        emit Terminate();
}

} // namespace harlowen
