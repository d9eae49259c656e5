#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running instance per key and user: the first process holds a lock file and listens on a
// local socket named after the key; a later process finds the lock taken and can send the first
// one a text message.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another process holds the key. The first call decides; a process that gets the
    // lock starts listening for messages.
    bool IsRunning();
    // Sends a message to the running instance; false when none answered within the time-out.
    bool SendMessage(const QString &message, int timeoutMs);

signals:
    void MessageReceived(QString message);

private:
    void Listen();
    void ReadConnection();
    QString ServerName() const;
    QString LockPath() const;

    QString m_key;
    std::unique_ptr<QLockFile> m_pLock;
    std::unique_ptr<QLocalServer> m_pServer;
    bool m_decided = false;
    bool m_running = false;
};
