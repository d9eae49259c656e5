#pragma once

#include "common/StoredIdGateway.h"
#include "pondrel/QuestionRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace pondrel {

class ExamDbConnection;

// Pondrel's data access: users and their types, one score row per user and one question
// row per question id. Every statement runs on the default connection with bound values;
// failures show only as the empty results each operation names. GetInstance, the cipher and
// the scrambled file come from common/StoredIdGateway.h.
class DatabaseOperation : public QObject, public StoredIdGateway<DatabaseOperation>
{
    Q_OBJECT

public:
    // Arms the instance: until it is called every operation but ClearExamLib returns at once.
    void SetSession(ExamDbConnection *connection, const QString &userId);
    QString CurrentUserId() const;

    // user_type of the user; 0 when the user is unknown or the select fails.
    int GetUserType(const QString &userId);
    // True when the stored id names a user of that name who is online on this workstation.
    bool IsHandOffUserOnline(const QString &userId, const QString &userName, const QString &macAddress);

    // Stores the current user's score row (replacing an existing one).
    bool SaveScore(const QString &score, const QString &time, const QString &answers);
    // A paper kept from an earlier run: stored unless the user's stored score is newer (its
    // time text sorts later). True when the paper needs no keeping any more.
    bool SaveKeptScore(const QString &score, const QString &time, const QString &answers);
    QString GetRecordResult(const QString &userId);
    // Users of every type with their score texts (empty without a score row).
    void GetAllUsers(QStringList &userIds, QStringList &names, QStringList &scores);
    void GetClassUsers(QStringList &userIds, QStringList &names, QStringList &scores, const QString &classKey);

    // True when the question table has no row, and also when the select fails.
    bool IsExamLibEmpty();
    // Updates the row of the record's id, else inserts one.
    bool SaveQuestion(const QString &time, const QuestionRecord &record);
    void ClearExamLib();
    // Replaces every question row by the records in one transaction; on failure the table
    // stays as it was.
    bool ReplaceExamLib(const QString &time, const QList<QuestionRecord> &records);
    // Inserts the records in one transaction while the question table is empty; false when
    // the table had rows or the inserts failed (the table is then as it was).
    bool FillEmptyExamLib(const QString &time, const QList<QuestionRecord> &records);
    // Title and correct answer of a question; both stay as given when the id has no row.
    void GetQuestion(const QString &questionId, QString &title, QString &answer);
    // Appends every question row to the question store.
    void LoadExamLib();

    // False, after telling the user, when the installation has no cipher key text.
    bool CheckKeyText() const;

private:
    friend class ProcessSingleton<DatabaseOperation>;
    DatabaseOperation() = default;

    QString Table(const QString &word) const;
    bool Run(QSqlQuery &query, const QString &statement, const QVariantList &values) const;
    bool InsertQuestion(const QString &time, const QuestionRecord &record) const;
    // One writer transaction: the step before (false leaves the table alone), then every
    // record inserted; committed only when all went in.
    bool WriteExamLib(const QString &time, const QList<QuestionRecord> &records,
                      const std::function<bool(QSqlDatabase &)> &before);
    void CollectUsers(QSqlQuery &query, QStringList &userIds, QStringList &names, QStringList &scores);

    QString m_userId;
    ExamDbConnection *m_connection = nullptr;
    QString m_tablePrefix = QStringLiteral("tb_common");
};

} // namespace pondrel
