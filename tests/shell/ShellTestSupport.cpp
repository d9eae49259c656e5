#include "ShellTestSupport.h"

#include "DataBaseManager.h"
#include "DataBaseOperation.h"
#include "TestWorkDir.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVariant>
#include <QtDebug>

namespace ShellTestSupport {

bool PrepareDatabase(const TestWorkDir &dir)
{
    const QString text = QStringLiteral("[Driver]\nTYPE=SQLITE\n\n[DatabaseName]\nDATABASE=ShellTests\n\n"
                                        "[Cipher]\nKEYTEXT=%1\n").arg(KeyText);
    if (!dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"), text.toUtf8()))
        return false;
    return DataBaseManager::Connect();
}

void SetModConfig(const QString &key, const QVariant &value)
{
    QSettings settings(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

bool Exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database());
    if (query.prepare(statement)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    qWarning() << "test statement failed:" << statement << query.lastError().text();
    return false;
}

QStringList Column(const QString &statement, const QVariantList &values)
{
    QStringList texts;
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qWarning() << "test select failed:" << statement << query.lastError().text();
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

QString AddUser(const QString &plainId, const QString &name, int type, bool online, const QString &mac,
                const QString &projectId, const QString &userClass)
{
    const QString storedId = DataBaseOperation::GetInstance()->CipherText(true, plainId);
    if (storedId.isEmpty())
        return QString();
    const bool inserted = Exec(QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, "
                                              "user_projectid, user_class, user_type, user_online, reserve1, bak_1) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                               {storedId, name, QStringLiteral("pw"), projectId, userClass, type, online ? 1 : 0, mac});
    return inserted ? storedId : QString();
}

struct BoxRecorder::Shared
{
    QMutex lock;
    QList<MessageBoxRequest> boxes;
};

BoxRecorder::BoxRecorder(Answer answer)
    : m_shared(std::make_shared<Shared>())
{
    std::shared_ptr<Shared> shared = m_shared;
    MessageBoxSeam::SetHandler([shared, answer](const MessageBoxRequest &request) {
        {
            QMutexLocker locker(&shared->lock);
            shared->boxes.append(request);
        }
        if (answer)
            return answer(request);
        if (request.defaultButton != QMessageBox::NoButton)
            return request.defaultButton;
        for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
            if (request.buttons.testFlag(static_cast<QMessageBox::StandardButton>(bit)))
                return static_cast<QMessageBox::StandardButton>(bit);
        }
        return QMessageBox::NoButton;
    });
}

BoxRecorder::~BoxRecorder()
{
    MessageBoxSeam::SetHandler(MessageBoxSeam::Handler());
}

QList<MessageBoxRequest> BoxRecorder::Boxes() const
{
    QMutexLocker locker(&m_shared->lock);
    return m_shared->boxes;
}

QStringList BoxRecorder::Texts() const
{
    QStringList texts;
    for (const MessageBoxRequest &request : Boxes())
        texts.append(request.text);
    return texts;
}

void BoxRecorder::Clear()
{
    QMutexLocker locker(&m_shared->lock);
    m_shared->boxes.clear();
}

Catcher::Catcher(quint16 port)
{
    m_bound = m_socket.bind(QHostAddress(QHostAddress::LocalHost), port);
}

bool Catcher::Bound() const
{
    return m_bound;
}

void Catcher::ReadPending()
{
    while (m_socket.hasPendingDatagrams()) {
        QByteArray datagram(static_cast<int>(qMax<qint64>(m_socket.pendingDatagramSize(), 0)), '\0');
        const qint64 read = m_socket.readDatagram(datagram.data(), datagram.size());
        datagram.resize(static_cast<int>(qMax<qint64>(read, 0)));
        m_seen.append(datagram);
    }
}

QList<QByteArray> Catcher::Collect(int quietMs)
{
    const int before = m_seen.size();
    QDeadlineTimer quiet(quietMs);
    while (!quiet.hasExpired()) {
        const int count = m_seen.size();
        QTest::qWait(20);
        ReadPending();
        if (m_seen.size() != count)
            quiet.setRemainingTime(quietMs);
    }
    return m_seen.mid(before);
}

bool Catcher::WaitFor(const QByteArray &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        ReadPending();
        for (; m_waitIndex < m_seen.size(); ++m_waitIndex) {
            if (m_seen.at(m_waitIndex).contains(text)) {
                ++m_waitIndex;
                return true;
            }
        }
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
}

QList<QByteArray> Catcher::Seen() const
{
    return m_seen;
}

PortsLock::PortsLock()
    : m_lock(QDir::temp().filePath(QStringLiteral("brevik-udp-ports.lock")))
{
    m_lock.setStaleLockTime(0);
    m_locked = m_lock.tryLock(240000);
}

bool PortsLock::Locked() const
{
    return m_locked;
}

void SendDatagram(quint16 port, const QByteArray &datagram)
{
    QUdpSocket socket;
    socket.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port);
}

} // namespace ShellTestSupport
