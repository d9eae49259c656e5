/*
 * Lets one process per key and user run and receive messages from later ones. IsRunning takes the
 * lock and, on success, starts the local server; SendMessage is the other side, used by a process
 * that found the lock taken. Both sides meet through the name from ServerName.
 */
#include "common/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key)
{
}

SingleInstance::~SingleInstance()
{
    if (m_pServer)
        m_pServer->close();
}

bool SingleInstance::IsRunning()
{
    if (m_decided)
        return m_running;
    m_decided = true;
    m_pLock = std::make_unique<QLockFile>(LockPath());
    // With 0 a lock never counts as stale because of its age, so a long-running instance keeps it.
    m_pLock->setStaleLockTime(0);
    m_running = !m_pLock->tryLock(0);
    if (!m_running)
        Listen();
    return m_running;
}

// Works with blocking waits and needs no event loop. The time-out applies to each wait separately,
// so the call can take longer than timeoutMs. True means the bytes were written, not that they
// were read.
bool SingleInstance::SendMessage(const QString &message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message.toUtf8());
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}

void SingleInstance::Listen()
{
    m_pServer = std::make_unique<QLocalServer>();
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed process would make listen fail. Removing it relies on the
    // lock being held already, otherwise a running instance could lose its socket.
    QLocalServer::removeServer(ServerName());
    if (!m_pServer->listen(ServerName()))
        return;
    connect(m_pServer.get(), &QLocalServer::newConnection, this, &SingleInstance::ReadConnection);
}

void SingleInstance::ReadConnection()
{
    while (QLocalSocket *socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            emit MessageReceived(QString::fromUtf8(socket->readAll()));
        });
    }
}

QString SingleInstance::ServerName() const
{
    // Key "App" and user 1000 give "App-1000", which keeps users apart in the shared temporary
    // folder.
    return QStringLiteral("%1-%2").arg(m_key).arg(::getuid());
}

QString SingleInstance::LockPath() const
{
    return QDir(QDir::tempPath()).filePath(ServerName() + QStringLiteral(".lock"));
}
