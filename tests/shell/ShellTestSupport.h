#ifndef SHELLTESTSUPPORT_H
#define SHELLTESTSUPPORT_H

#include "MessageBoxSeam.h"

#include <QByteArray>
#include <QLockFile>
#include <QList>
#include <QString>
#include <QUdpSocket>
#include <QVariantList>

#include <functional>
#include <memory>

class TestWorkDir;

// Helpers of the shell tests: a prepared working directory with users, answered message
// boxes and a socket that catches what is sent to a fixed local port.
namespace ShellTestSupport {

const QString KeyText = QStringLiteral("shell-tests-key-text");

// Writes dBConfig.ini (embedded SQLite, key text) and InitParam/modConfig.ini values, then
// opens the default connection.
bool PrepareDatabase(const TestWorkDir &dir);
// Writes one key of InitParam/modConfig.ini.
void SetModConfig(const QString &key, const QVariant &value);
// Inserts a user and returns its stored id (empty on failure).
QString AddUser(const QString &plainId, const QString &name, int type, bool online, const QString &mac,
                const QString &projectId = QStringLiteral("1"), const QString &userClass = QStringLiteral("c1"));
bool Exec(const QString &statement, const QVariantList &values = {});
QStringList Column(const QString &statement, const QVariantList &values = {});

// Records every message box while it lives and answers it with the answer function's button
// (by default its default button, else its first button).
class BoxRecorder
{
public:
    using Answer = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;
    explicit BoxRecorder(Answer answer = Answer());
    ~BoxRecorder();
    QList<MessageBoxRequest> Boxes() const;
    QStringList Texts() const;
    void Clear();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

// A socket bound to 127.0.0.1 and a fixed port that collects the datagrams sent there.
class Catcher
{
public:
    explicit Catcher(quint16 port);
    bool Bound() const;
    // Datagrams that arrive until none has come for the quiet time (event loop keeps running).
    QList<QByteArray> Collect(int quietMs = 300);
    // Waits until a datagram containing the text arrives after the one the last wait matched.
    bool WaitFor(const QByteArray &text, int timeoutMs = 5000);
    QList<QByteArray> Seen() const;

private:
    void ReadPending();
    QUdpSocket m_socket;
    bool m_bound = false;
    QList<QByteArray> m_seen;
    int m_waitIndex = 0;
};

void SendDatagram(quint16 port, const QByteArray &datagram);

// The fixed UDP ports are the machine's: tests of several build trees running at the same time
// take turns through one lock file in the temporary folder.
class PortsLock
{
public:
    PortsLock();
    bool Locked() const;

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace ShellTestSupport

#endif
