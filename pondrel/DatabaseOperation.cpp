/*
 * Reads and writes users, scores and exam questions through Qt's default database connection.
 * SetSession has to come first, because scores are stored under the user id set there and a null
 * connection makes the reads and saves return early. Statements go through Run, which binds the
 * values and logs a failure. Replacing a score and filling the question table each run in one
 * write transaction that is rolled back if a step fails. LoadExamLib passes the stored questions
 * on to QuestionStore.
 */
#include "pondrel/DatabaseOperation.h"

#include "common/HandOffUser.h"
#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "common/widgets/MessageBoxSeam.h"
#include "pondrel/PondrelLog.h"
#include "pondrel/QuestionStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace pondrel {

// The pointer is only tested for null here; the queries use the default connection from
// QSqlDatabase::database().
void DatabaseOperation::SetSession(ExamDbConnection *connection, const QString &userId)
{
    m_connection = connection;
    m_userId = userId;
}

QString DatabaseOperation::CurrentUserId() const
{
    return m_userId;
}

// Table names cannot be bound as values, so they are put into the SQL text: prefix x and word user
// give x_user.
QString DatabaseOperation::Table(const QString &word) const
{
    return m_tablePrefix + QLatin1Char('_') + word;
}

// After true the query stands before its first row, so a caller has to call next() before reading
// a value.
bool DatabaseOperation::Run(QSqlQuery &query, const QString &statement, const QVariantList &values) const
{
    if (ExecBound(query, statement, values))
        return true;
    qCWarning(lcPondrel) << "statement failed:" << query.lastError().text();
    return false;
}

// Returns 0 without a session, after a failed statement, for an unknown user and for a type that
// is not a number, so callers cannot tell these from a stored 0.
int DatabaseOperation::GetUserType(const QString &userId)
{
    if (!m_connection)
        return 0;
    QSqlQuery query(QSqlDatabase::database());
    if (!Run(query, QStringLiteral("SELECT user_type FROM %1 WHERE user_id = ?").arg(Table(QStringLiteral("user"))),
             {userId})
        || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool DatabaseOperation::IsHandOffUserOnline(const QString &userId, const QString &userName,
                                            const QString &macAddress)
{
    if (!m_connection)
        return false;
    // The :: picks the free function; without it the name would refer to this member.
    return ::IsHandOffUserOnline(QSqlDatabase::database(), userId, userName, macAddress);
}

bool DatabaseOperation::SaveScore(const QString &score, const QString &time, const QString &answers)
{
    if (!m_connection)
        return false;
    // A paper without pages stores an empty answer text, not a missing one.
    const QVariant answerText = BindText(answers);
    const QString table = Table(QStringLiteral("score"));
    // One row per user: the old row goes and the new one comes in one write transaction, so
    // that two submissions at once wait for each other.
    QSqlDatabase db = QSqlDatabase::database();
    QString beginError;
    if (!DbConnector::BeginWrite(db, &beginError)) {
        qCWarning(lcPondrel) << "no transaction for the score:" << beginError;
        return false;
    }
    QSqlQuery remove(db);
    QSqlQuery insert(db);
    // The insert is skipped if the delete failed. A first submission deletes no row, which still
    // counts as success. The old row is gone for good only with the commit.
    const bool replaced =
        Run(remove, QStringLiteral("DELETE FROM %1 WHERE user_id = ?").arg(table), {m_userId})
        && Run(insert,
               QStringLiteral("INSERT INTO %1 (user_score, record_time, record_result, user_id) VALUES (?, ?, ?, ?)")
                   .arg(table),
               {score, time, answerText, m_userId});
    if (replaced && db.commit())
        return true;
    db.rollback();
    return false;
}

bool DatabaseOperation::SaveKeptScore(const QString &score, const QString &time, const QString &answers)
{
    if (!m_connection)
        return false;
    QSqlQuery select(QSqlDatabase::database());
    if (!Run(select, QStringLiteral("SELECT record_time FROM %1 WHERE user_id = ?").arg(Table(QStringLiteral("score"))),
             {m_userId}))
        return false;
    // A stored score with a later time wins, and true is returned without writing. Times are
    // compared as text, so their format must sort in time order; with an equal time the score is
    // written again.
    if (select.next() && select.value(0).toString() > time)
        return true;
    return SaveScore(score, time, answers);
}

QString DatabaseOperation::GetRecordResult(const QString &userId)
{
    if (!m_connection)
        return QString();
    QSqlQuery query(QSqlDatabase::database());
    if (!Run(query, QStringLiteral("SELECT record_result FROM %1 WHERE user_id = ?").arg(Table(QStringLiteral("score"))),
             {userId})
        || !query.next())
        return QStringLiteral("");
    return query.value(0).toString();
}

// Expects an executed query with id and name in columns 0 and 1, and lists that are empty. Every
// id gets one score entry, blank if the lookup fails or finds none, which keeps the three lists
// equally long.
void DatabaseOperation::CollectUsers(QSqlQuery &query, QStringList &userIds, QStringList &names, QStringList &scores)
{
    while (query.next()) {
        userIds << query.value(0).toString();
        names << query.value(1).toString();
    }
    const QString statement = QStringLiteral("SELECT user_score FROM %1 WHERE user_id = ?").arg(Table(QStringLiteral("score")));
    for (const QString &userId : qAsConst(userIds)) {
        QSqlQuery score(QSqlDatabase::database());
        scores << (Run(score, statement, {userId}) && score.next() ? score.value(0).toString() : QString());
    }
}

void DatabaseOperation::GetAllUsers(QStringList &userIds, QStringList &names, QStringList &scores)
{
    if (!m_connection)
        return;
    QSqlQuery query(QSqlDatabase::database());
    if (Run(query, QStringLiteral("SELECT user_id, user_name FROM %1").arg(Table(QStringLiteral("user"))), {}))
        CollectUsers(query, userIds, names, scores);
}

void DatabaseOperation::GetClassUsers(QStringList &userIds, QStringList &names, QStringList &scores,
                                      const QString &classKey)
{
    if (!m_connection)
        return;
    QSqlQuery query(QSqlDatabase::database());
    if (Run(query,
            QStringLiteral("SELECT user_id, user_name FROM %1 WHERE user_class = ?").arg(Table(QStringLiteral("user"))),
            {classKey}))
        CollectUsers(query, userIds, names, scores);
}

bool DatabaseOperation::IsExamLibEmpty()
{
    if (!m_connection)
        return false;
    QSqlQuery query(QSqlDatabase::database());
    if (!Run(query, QStringLiteral("SELECT exam_quesid FROM %1").arg(Table(QStringLiteral("examlib"))), {}))
        return true;
    return !query.next();
}

// Leaves the session check to its callers. It uses the same default connection as WriteExamLib and
// so takes part in the transaction opened there.
bool DatabaseOperation::InsertQuestion(const QString &time, const QuestionRecord &record) const
{
    QSqlQuery insert(QSqlDatabase::database());
    return Run(insert,
               QStringLiteral("INSERT INTO %1 (record_time, exam_quesid, exam_title, exam_content, exam_answer) "
                              "VALUES (?, ?, ?, ?, ?)")
                   .arg(Table(QStringLiteral("examlib"))),
               {time, record.id, record.title, record.content, record.answer});
}

// Looks up the id first: a hit updates that row, no hit inserts a new one, and a failed lookup
// writes nothing.
bool DatabaseOperation::SaveQuestion(const QString &time, const QuestionRecord &record)
{
    if (!m_connection)
        return false;
    const QString table = Table(QStringLiteral("examlib"));
    QSqlQuery select(QSqlDatabase::database());
    if (!Run(select, QStringLiteral("SELECT exam_quesid FROM %1 WHERE exam_quesid = ?").arg(table), {record.id}))
        return false;
    if (!select.next())
        return InsertQuestion(time, record);
    QSqlQuery update(QSqlDatabase::database());
    return Run(update,
               QStringLiteral("UPDATE %1 SET record_time = ?, exam_title = ?, exam_content = ?, exam_answer = ? "
                              "WHERE exam_quesid = ?")
                   .arg(table),
               {time, record.title, record.content, record.answer, record.id});
}

void DatabaseOperation::ClearExamLib()
{
    QSqlQuery query(QSqlDatabase::database());
    Run(query, QStringLiteral("DELETE FROM %1").arg(Table(QStringLiteral("examlib"))), {});
}

// The delete is in the same transaction as the inserts, so a failed insert brings the old
// questions back. An empty record list commits an empty table.
bool DatabaseOperation::ReplaceExamLib(const QString &time, const QList<QuestionRecord> &records)
{
    return WriteExamLib(time, records, [this](QSqlDatabase &db) {
        QSqlQuery clear(db);
        return Run(clear, QStringLiteral("DELETE FROM %1").arg(Table(QStringLiteral("examlib"))), {});
    });
}

// The check for emptiness runs inside the transaction that inserts. False therefore means either a
// failure or a table that already had rows.
bool DatabaseOperation::FillEmptyExamLib(const QString &time, const QList<QuestionRecord> &records)
{
    return WriteExamLib(time, records, [this](QSqlDatabase &db) {
        QSqlQuery rows(db);
        const bool empty =
            Run(rows, QStringLiteral("SELECT exam_quesid FROM %1").arg(Table(QStringLiteral("examlib"))), {})
            && !rows.next();
        // Ends the SELECT before the inserts and the commit or rollback run on the same
        // connection.
        rows.finish();
        return empty;
    });
}

// Runs before() as the first step and rolls back if it returns false. Of three records with a
// failing second one, the third is not tried and the first is undone.
bool DatabaseOperation::WriteExamLib(const QString &time, const QList<QuestionRecord> &records,
                                     const std::function<bool(QSqlDatabase &)> &before)
{
    if (!m_connection)
        return false;
    QSqlDatabase db = QSqlDatabase::database();
    QString beginError;
    if (!DbConnector::BeginWrite(db, &beginError)) {
        qCWarning(lcPondrel) << "no transaction for the question table:" << beginError;
        return false;
    }
    bool succeeded = before(db);
    for (int i = 0; succeeded && i < records.size(); ++i)
        succeeded = InsertQuestion(time, records.at(i));
    if (succeeded && db.commit())
        return true;
    db.rollback();
    return false;
}

void DatabaseOperation::GetQuestion(const QString &questionId, QString &title, QString &answer)
{
    if (!m_connection)
        return;
    QSqlQuery query(QSqlDatabase::database());
    if (Run(query,
            QStringLiteral("SELECT exam_title, exam_answer FROM %1 WHERE exam_quesid = ?").arg(Table(QStringLiteral("examlib"))),
            {questionId})
        && query.next()) {
        title = query.value(0).toString();
        answer = query.value(1).toString();
    }
}

// Adds the rows to whatever the store already holds, as nothing clears it here. Without ORDER BY
// the row order is up to the database.
void DatabaseOperation::LoadExamLib()
{
    if (!m_connection)
        return;
    QSqlQuery query(QSqlDatabase::database());
    if (!Run(query,
             QStringLiteral("SELECT exam_quesid, exam_title, exam_content, exam_answer FROM %1")
                 .arg(Table(QStringLiteral("examlib"))),
             {}))
        return;
    QuestionStore *store = QuestionStore::GetInstance();
    while (query.next()) {
        QuestionRecord record;
        record.id = query.value(0).toString();
        record.title = query.value(1).toString();
        record.content = query.value(2).toString();
        record.answer = query.value(3).toString();
        store->Append(record);
    }
}

bool DatabaseOperation::CheckKeyText() const
{
    QString message;
    if (KeyTextUsable(message))
        return true;
    // The text comes from KeyTextUsable, which fills in message for the case that it returns
    // false.
    MessageBoxSeam::Warning(nullptr, tr("考试系统"), message, QMessageBox::Close);
    return false;
}

} // namespace pondrel
