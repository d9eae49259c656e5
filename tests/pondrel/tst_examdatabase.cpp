/*
 * Runs DatabaseOperation against a real SQLite file and checks the rows it leaves, mostly by
 * reading them back with plain SQL. initTestCase() first calls it without a session, then prepares
 * the database, adds four users and makes the student the session user, under whom the later
 * scores are saved. init() empties the score and question tables and the QuestionStore before each
 * test and each data row, while the users stay for the whole run. A test that alters the schema
 * therefore has to restore it before it ends.
 */
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "pondrel/DatabaseOperation.h"
#include "pondrel/QuestionStore.h"

#include <QtTest>

using namespace pondrel;

using namespace PondrelTestSupport;
using TestDatabase::Column;
using TestDatabase::Count;

// Pondrel's statements on a real embedded database.
class TestExamDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void userType_data();
    void userType();
    void scoreRowIsReplaced();
    void userLists();
    void questionSaveUpdates();
    void replaceExamLib();
    void replaceFailureKeepsTable();
    void getQuestionAndLoad();

private:
    // Set in initTestCase() once the database is prepared; the tests use it without a null check.
    DatabaseOperation *m_db = nullptr;
    TestWorkDir m_dir;
    // The student's stored (ciphered) id, as it stands in user_id, not the plain "s100".
    QString m_student;
};

void TestExamDatabase::initTestCase()
{
    // Before the session is armed nothing reaches the database.
    QVERIFY(m_dir.isValid());
    QVERIFY(TestDatabase::WriteSqliteConfig(m_dir, QStringLiteral("PondrelTests"), KeyText));
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    // Each call gives its failure value here: type 0, a refused store, "not empty" for the
    // question table and a null record.
    QCOMPARE(db->GetUserType(QStringLiteral("x")), 0);
    QVERIFY(!db->SaveScore(QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("a")));
    QVERIFY(!db->IsExamLibEmpty());
    QVERIFY(db->GetRecordResult(QStringLiteral("x")).isNull());
    // The entry put in beforehand shows that the call leaves the caller's list as it was, neither
    // cleared nor extended.
    QStringList ids{"kept"}, names, scores;
    db->GetAllUsers(ids, names, scores);
    QCOMPARE(ids, QStringList{"kept"});

    QVERIFY(PrepareDatabase(m_dir));
    m_db = DatabaseOperation::GetInstance();
    // userLists() expects the c1 users in this order of insertion, and the one c2 user shows that
    // the class filter works.
    m_student = AddUser(QStringLiteral("s100"), QStringLiteral("student"), 2, QStringLiteral("c1"));
    QVERIFY(!m_student.isEmpty());
    QVERIFY(!AddUser(QStringLiteral("t100"), QStringLiteral("teacher"), 1, QStringLiteral("c1")).isEmpty());
    QVERIFY(!AddUser(QStringLiteral("s200"), QStringLiteral("other class"), 2, QStringLiteral("c2")).isEmpty());
    QVERIFY(!AddUser(QStringLiteral("a100"), QStringLiteral("admin"), 0, QStringLiteral("c1")).isEmpty());
    // SaveScore() takes no user id; the row goes to the session's user, so the score tests depend
    // on this line.
    SetSessionUser(m_student);
}

void TestExamDatabase::init()
{
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));
    QuestionStore::GetInstance()->Clear();
}

void TestExamDatabase::userType_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<int>("type");

    QTest::newRow("student") << "s100" << 2;
    QTest::newRow("teacher") << "t100" << 1;
    QTest::newRow("administrator") << "a100" << 0;
    // An unknown id gives 0, the same value as an administrator, so the type alone cannot tell the
    // two apart.
    QTest::newRow("unknown") << "nobody" << 0;
}

void TestExamDatabase::userType()
{
    QFETCH(QString, plainId);
    QFETCH(int, type);
    // The lookup finds the row only because ciphering the same plain id again yields the same text
    // that AddUser() stored.
    QCOMPARE(m_db->GetUserType(m_db->CipherText(true, plainId)), type);
    // The plain id is not what the table holds.
    if (type != 0)
        QCOMPARE(m_db->GetUserType(plainId), 0);
}

void TestExamDatabase::scoreRowIsReplaced()
{
    QVERIFY(m_db->SaveScore(QStringLiteral("50"), QStringLiteral("2026-01-01 / 08:00:00"), QStringLiteral("Q1_A-Q2_")));
    // The second save differs in score, time and answers, so the checks below show that the whole
    // row was replaced and no second one added.
    QVERIFY(m_db->SaveScore(QStringLiteral("100"), QStringLiteral("2026-01-01 / 09:00:00"), QStringLiteral("Q1_A-Q2_B")));
    QCOMPARE(Count(QStringLiteral("tb_common_score")), 1);
    QCOMPARE(Column(QStringLiteral("SELECT user_score || '|' || record_time FROM tb_common_score WHERE user_id = ?"),
                    {m_student}),
             QStringList{"100|2026-01-01 / 09:00:00"});
    QCOMPARE(m_db->GetRecordResult(m_student), QStringLiteral("Q1_A-Q2_B"));
    QCOMPARE(m_db->GetRecordResult(QStringLiteral("nobody")), QString(""));

    // A table that cannot be read gives a failed store.
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE tb_common_score RENAME TO score_away")));
    QVERIFY(!m_db->SaveScore(QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("a")));
    // The name has to be put back, or the DELETE in init() would fail for the tests that follow.
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE score_away RENAME TO tb_common_score")));
}

void TestExamDatabase::userLists()
{
    QVERIFY(m_db->SaveScore(QStringLiteral("75"), QStringLiteral("t"), QStringLiteral("a")));
    QStringList ids, names, scores;
    m_db->GetClassUsers(ids, names, scores, QStringLiteral("c1"));
    QCOMPARE(names, (QStringList{"student", "teacher", "admin"}));
    // The three lists run in parallel: a user without a score still gets an empty entry, so index
    // i means the same user in each.
    QCOMPARE(scores, (QStringList{"75", "", ""}));
    QCOMPARE(ids.first(), m_student);

    ids.clear();
    names.clear();
    scores.clear();
    m_db->GetAllUsers(ids, names, scores);
    // All four users are listed, the three of c1 and the one of c2, whether or not they have a
    // score.
    QCOMPARE(ids.size(), 4);
    QCOMPARE(names.size(), 4);
    QCOMPARE(scores.size(), 4);

    ids.clear();
    names.clear();
    scores.clear();
    m_db->GetClassUsers(ids, names, scores, QStringLiteral("no such class"));
    QVERIFY(ids.isEmpty() && names.isEmpty() && scores.isEmpty());
}

void TestExamDatabase::questionSaveUpdates()
{
    QVERIFY(m_db->IsExamLibEmpty());
    QuestionRecord record = Questions(1).first();
    QVERIFY(m_db->SaveQuestion(QStringLiteral("t1"), record));
    record.title = QStringLiteral("changed");
    // The record keeps its id T1, so this save has to update the first row: one row remains, with
    // the new title and time t2.
    QVERIFY(m_db->SaveQuestion(QStringLiteral("t2"), record));
    QVERIFY(!m_db->IsExamLibEmpty());
    QCOMPARE(Count(QStringLiteral("tb_common_examlib")), 1);
    QCOMPARE(Column(QStringLiteral("SELECT exam_title || '|' || record_time FROM tb_common_examlib")),
             QStringList{"changed|t2"});
    m_db->ClearExamLib();
    QVERIFY(m_db->IsExamLibEmpty());
}

void TestExamDatabase::replaceExamLib()
{
    for (const QuestionRecord &record : Questions(3, QStringLiteral("old")))
        QVERIFY(m_db->SaveQuestion(QStringLiteral("t"), record));
    // The three old rows have other ids than T1 to T5, so they would show up in the list below if
    // the replacement only added or updated.
    QVERIFY(m_db->ReplaceExamLib(QStringLiteral("now"), Questions(5)));
    QCOMPARE(Column(QStringLiteral("SELECT exam_quesid FROM tb_common_examlib ORDER BY id")),
             (QStringList{"T1", "T2", "T3", "T4", "T5"}));
    QCOMPARE(Count(QStringLiteral("tb_common_examlib"), QStringLiteral("record_time = 'now'")), 5);
}

void TestExamDatabase::replaceFailureKeepsTable()
{
    for (const QuestionRecord &record : Questions(3, QStringLiteral("old")))
        QVERIFY(m_db->SaveQuestion(QStringLiteral("t"), record));
    // An insert that fails halfway rolls the deletion back.
    QVERIFY(TestDatabase::Exec(QStringLiteral(
        "CREATE TRIGGER refuse_t4 BEFORE INSERT ON tb_common_examlib WHEN NEW.exam_quesid = 'T4' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // T1 to T3 go in before the trigger aborts T4. Finding old1 to old3 afterwards shows that the
    // deletion and the inserts share one transaction.
    QVERIFY(!m_db->ReplaceExamLib(QStringLiteral("now"), Questions(5)));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DROP TRIGGER refuse_t4")));
    QCOMPARE(Column(QStringLiteral("SELECT exam_quesid FROM tb_common_examlib ORDER BY id")),
             (QStringList{"old1", "old2", "old3"}));
}

void TestExamDatabase::getQuestionAndLoad()
{
    // This is T2, whose answer is C since 2 % 4 picks the third letter.
    QuestionRecord record = Questions(2).at(1);
    // A chosen answer is set on purpose, so that the empty result after loading shows it was not
    // stored.
    record.result = QStringLiteral("C");
    QVERIFY(m_db->SaveQuestion(QStringLiteral("t"), record));
    QString title = QStringLiteral("unchanged");
    QString answer = QStringLiteral("unchanged");
    // An id that is not found leaves the output strings alone, so callers must give them a
    // starting value.
    m_db->GetQuestion(QStringLiteral("missing"), title, answer);
    QCOMPARE(title, QStringLiteral("unchanged"));
    m_db->GetQuestion(record.id, title, answer);
    QCOMPARE(title, record.title);
    QCOMPARE(answer, record.answer);

    m_db->LoadExamLib();
    QuestionStore *store = QuestionStore::GetInstance();
    QCOMPARE(store->Size(), 1);
    QCOMPARE(store->At(0).content, record.content);
    // The chosen answer has no column.
    QVERIFY(store->At(0).result.isEmpty());
}

QTEST_GUILESS_MAIN(TestExamDatabase)
#include "tst_examdatabase.moc"
