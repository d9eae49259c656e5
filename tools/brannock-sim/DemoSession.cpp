/*
 * Marks one user as online in the database and builds the text handed on to Tessaran. Login checks
 * the cipher key and the MAC address, loads the settings and opens the connection before it looks
 * up the user and updates the row; the first step that fails leaves its reason in m_error. HandOff
 * only joins the name and stored id that Login kept, so Login has to succeed first.
 */
#include "tools/brannock-sim/DemoSession.h"

#include "common/CRijndael.h"
#include "common/CipherKeyText.h"
#include "common/CipherText.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString ConnectionName = QStringLiteral("demo-session");

} // namespace

bool DemoSession::Login(const QString &plainId, const QString &macAddress)
{
    const QString keyText = ReadCipherKeyText();
    if (!CheckCipherKeyText(keyText, m_error))
        return false;
    if (macAddress.isEmpty()) {
        m_error = QStringLiteral("this workstation has no network interface with a MAC address");
        return false;
    }
    DbSettings settings;
    if (!settings.Load()) {
        m_error = settings.ErrorText();
        return false;
    }
    if (!DbConnector::Open(settings, ConnectionName, m_error, DbConnector::Creation::ExistingOnly))
        return false;
    const CRijndael cipher(keyText);
    // The table holds ids in the form CipherText gives, so the plain id cannot be compared
    // directly. Both queries and the hand-off use this converted form.
    m_storedId = CipherText(cipher, true, plainId);
    QSqlDatabase db = QSqlDatabase::database(ConnectionName);
    QSqlQuery select(db);
    select.prepare(QStringLiteral("SELECT user_name FROM tb_common_user WHERE user_id = ?"));
    select.addBindValue(m_storedId);
    if (!select.exec() || !select.next()) {
        m_error = QStringLiteral("no user with the id \"%1\"").arg(plainId);
        return false;
    }
    m_name = select.value(0).toString();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE tb_common_user SET user_online = 1, bak_1 = ? WHERE user_id = ?"));
    update.addBindValue(macAddress);
    update.addBindValue(m_storedId);
    if (!update.exec()) {
        m_error = update.lastError().text();
        return false;
    }
    return true;
}

QString DemoSession::HandOff() const
{
    return QStringLiteral("%1-%2--").arg(m_name, m_storedId);
}

QString DemoSession::StoredId() const
{
    return m_storedId;
}

QString DemoSession::ErrorText() const
{
    return m_error;
}
