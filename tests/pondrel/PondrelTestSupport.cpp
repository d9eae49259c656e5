/*
 * Supplies what Pondrel's tests run on: an SQLite config with an open connection, user rows,
 * question files and exam settings. PrepareDatabase() comes before users are added, because it
 * opens the one shared connection that SetSessionUser() hands to DatabaseOperation, the same
 * object through which AddUser() ciphers ids.
 */
#include "tests/pondrel/PondrelTestSupport.h"

#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "pondrel/DatabaseOperation.h"
#include "pondrel/ExamDbConnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pondrel {

namespace PondrelTestSupport {

namespace {

// A function-local static keeps the pointer given to DatabaseOperation valid after the test that
// set it has returned.
ExamDbConnection &Connection()
{
    static ExamDbConnection connection;
    return connection;
}

} // namespace

bool PrepareDatabase(const TestWorkDir &dir, const QString &userId)
{
    // Open() runs only once the config has been written, and if either step fails no session is
    // set.
    if (!TestDatabase::WriteSqliteConfig(dir, QStringLiteral("PondrelTests"), KeyText) || !Connection().Open())
        return false;
    SetSessionUser(userId);
    return true;
}

void SetSessionUser(const QString &userId)
{
    DatabaseOperation::GetInstance()->SetSession(&Connection(), userId);
}

QString AddUser(const QString &plainId, const QString &name, int type, const QString &userClass, bool online,
                const QString &mac)
{
    const QString storedId = DatabaseOperation::GetInstance()->CipherText(true, plainId);
    // Without a ciphered id no row is inserted, so callers can take an empty result as failure.
    if (storedId.isEmpty())
        return QString();
    const bool inserted = TestDatabase::Exec(
        QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, user_class, "
                       "user_type, user_online, reserve1, bak_1) VALUES (?, ?, 'pw', '1', ?, ?, ?, 0, ?)"),
        {storedId, name, userClass, type, online ? 1 : 0, mac});
    return inserted ? storedId : QString();
}

QByteArray QuestionFile(const QList<QuestionRecord> &records)
{
    QJsonArray array;
    for (const QuestionRecord &record : records) {
        array.append(QJsonObject{{"id", record.id},
                                 {"title", record.title},
                                 {"content", record.content},
                                 {"result", record.result},
                                 {"answer", record.answer}});
    }
    return QJsonDocument(QJsonObject{{"Question", array}}).toJson();
}

QList<QuestionRecord> Questions(int count, const QString &idPrefix)
{
    QList<QuestionRecord> records;
    for (int i = 1; i <= count; ++i) {
        QuestionRecord record;
        record.id = idPrefix + QString::number(i);
        record.title = QStringLiteral("Question %1").arg(i);
        record.content = QStringLiteral("one;two;three;four");
        // i starts at 1, so the letters run B, C, D, A: T1 gets B and T4 gets A. The result field
        // is left unset.
        record.answer = QString(QLatin1Char("ABCD"[i % 4]));
        records.append(record);
    }
    return records;
}

bool WriteExamSettings(const TestWorkDir &dir, const QString &em, const QString &tm)
{
    QString text = QStringLiteral("[ExamNum]\n");
    // A null string leaves the key out, while an empty one still writes a bare "EM=" line.
    if (!em.isNull())
        text += QStringLiteral("EM=%1\n").arg(em);
    if (!tm.isNull())
        text += QStringLiteral("TM=%1\n").arg(tm);
    return dir.writeFile(QStringLiteral("Dunmere/Varto/SetExamNum.ini"), text.toUtf8());
}

} // namespace PondrelTestSupport

} // namespace pondrel
