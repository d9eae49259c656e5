/*
 * Tests the question bank in three stages: checking the bytes of a question file, drawing
 * questions at random, and filling the store and the table when Pondrel starts. QuestionBankFile
 * reports through a list and an error text, QuestionStore draws indexes, and InitExamLib brings
 * file, store and table together. Store and table are emptied before each test, but the question
 * file is not restored: the shipped one is read first, a later test overwrites it, and the last
 * removes it.
 */
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "pondrel/DatabaseOperation.h"
#include "pondrel/QuestionBankFile.h"
#include "pondrel/QuestionStore.h"

#include <QFile>
#include <QSet>
#include <QtTest>

using namespace pondrel;

using namespace PondrelTestSupport;

// The shipped question file, the checked and the plain reading of question files, the
// random draw and the filling of the bank at start.
class TestQuestionBank : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void shippedBank();
    void check_data();
    void check();
    void pick_data();
    void pick();
    void pickIsSpread();
    void fillFromFileThenTable();
    void missingFile();

private:
    QuestionStore *m_store = QuestionStore::GetInstance();
    TestWorkDir m_dir;
};

void TestQuestionBank::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
}

void TestQuestionBank::init()
{
    // Both are emptied, because a table with rows keeps InitExamLib from reading the file.
    m_store->Clear();
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));
}

void TestQuestionBank::shippedBank()
{
    QList<QuestionRecord> records;
    QString error;
    QVERIFY2(QuestionBankFile::Read(QuestionStore::QuestionFilePath(), records, error), qPrintable(error));
    QVERIFY(records.size() >= 120);
    QSet<QString> ids;
    QSet<QString> titles;
    QString allText;
    for (const QuestionRecord &record : qAsConst(records)) {
        const QStringList options = record.content.split(QLatin1Char(';'));
        QCOMPARE(options.size(), 4);
        // A set as large as the list means that no option occurs twice; the ids and titles are
        // tested the same way below.
        QCOMPARE(QSet<QString>(options.begin(), options.end()).size(), 4);
        // The length is checked first, because contains() alone would also accept an empty answer
        // or "AB".
        QCOMPARE(record.answer.size(), 1);
        QVERIFY(QStringLiteral("ABCD").contains(record.answer));
        QVERIFY(record.result.isEmpty());
        // Dash and underscore separate the items of a stored exam record, as in T1_A, so an id
        // with one of them would make the record ambiguous.
        QVERIFY(!record.id.contains(QLatin1Char('-')) && !record.id.contains(QLatin1Char('_')));
        ids.insert(record.id);
        titles.insert(record.title);
        allText += record.title + record.content;
    }
    QCOMPARE(ids.size(), records.size());
    QCOMPARE(titles.size(), records.size());
    // The lab's subjects are all asked.
    for (const char *topic : {"GSM-R", "LTE", "调度", "SDH", "OSN", "EPON", "路由", "子网掩码", "SIP", "H.323",
                              "CIR", "ONU", "摄像机"})
        QVERIFY2(allText.contains(QString::fromUtf8(topic)), topic);
    // Every letter is a right answer somewhere.
    for (const QString letter : {"A", "B", "C", "D"}) {
        QVERIFY(std::any_of(records.cbegin(), records.cend(),
                            [&letter](const QuestionRecord &r) { return r.answer == letter; }));
    }
}

void TestQuestionBank::check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    // Texts that the error has to contain; an empty list means that the file is accepted. The
    // messages count from 1, so index 2 is named 第3条.
    QTest::addColumn<QStringList>("errorParts");

    const QList<QuestionRecord> good = Questions(3);
    QTest::newRow("good") << QuestionFile(good) << 3 << QStringList();

    QList<QuestionRecord> twoOptions = good;
    // Fewer than four options are fine, as long as the answer stays within them.
    twoOptions[1].content = QStringLiteral("yes;no");
    twoOptions[1].answer = QStringLiteral("B");
    QTest::newRow("two options") << QuestionFile(twoOptions) << 3 << QStringList();

    QList<QuestionRecord> duplicate = good;
    // The error names the later twin, its id and the position of the first one.
    duplicate[2].id = duplicate[0].id;
    QTest::newRow("duplicate id") << QuestionFile(duplicate) << 0 << QStringList{"第3条", "T1", "第1条重复"};

    QList<QuestionRecord> noAnswer = good;
    noAnswer[1].answer.clear();
    QTest::newRow("missing answer") << QuestionFile(noAnswer) << 0 << QStringList{"第2条", "T2", "缺少答案"};

    QList<QuestionRecord> outside = good;
    outside[0].answer = QStringLiteral("E");
    QTest::newRow("answer not among the choices") << QuestionFile(outside) << 0 << QStringList{"第1条", "\"E\"不在选项中"};

    QList<QuestionRecord> beyond = good;
    // D is a valid letter, but the fourth; with three options only A to C can be right.
    beyond[1].content = QStringLiteral("one;two;three");
    beyond[1].answer = QStringLiteral("D");
    QTest::newRow("answer beyond the options") << QuestionFile(beyond) << 0 << QStringList{"第2条", "不在选项中"};

    QList<QuestionRecord> repeated = good;
    repeated[1].answer = QStringLiteral("AA");
    QTest::newRow("repeated letter") << QuestionFile(repeated) << 0 << QStringList{"第2条", "不在选项中"};

    QList<QuestionRecord> dash = good;
    dash[1].id = QStringLiteral("T-2");
    QTest::newRow("id with dash") << QuestionFile(dash) << 0 << QStringList{"第2条", "题号不能含有"};

    QList<QuestionRecord> underscore = good;
    underscore[2].id = QStringLiteral("T_3");
    QTest::newRow("id with underscore") << QuestionFile(underscore) << 0 << QStringList{"第3条", "题号不能含有"};

    QList<QuestionRecord> noId = good;
    noId[0].id.clear();
    QTest::newRow("missing id") << QuestionFile(noId) << 0 << QStringList{"第1条", "缺少题号"};

    QList<QuestionRecord> noTitle = good;
    noTitle[1].title.clear();
    QTest::newRow("missing title") << QuestionFile(noTitle) << 0 << QStringList{"第2条", "缺少题目"};

    QList<QuestionRecord> emptyOption = good;
    emptyOption[0].content = QStringLiteral("one;;three;four");
    QTest::newRow("empty option") << QuestionFile(emptyOption) << 0 << QStringList{"第1条", "选项不能为空"};

    QList<QuestionRecord> fiveOptions = good;
    fiveOptions[0].content = QStringLiteral("a;b;c;d;e");
    QTest::newRow("five options") << QuestionFile(fiveOptions) << 0 << QStringList{"第1条", "选项应为2至4个"};

    // Written as raw JSON, since a QuestionRecord can hold only a text id. The number counts as a
    // missing id.
    QTest::newRow("number id") << QByteArray(R"({"Question":[{"id":7,"title":"t","content":"a;b","answer":"A"}]})")
                               << 0 << QStringList{"第1条", "缺少题号"};
    QTest::newRow("not an object") << QByteArray(R"({"Question":["text"]})") << 0 << QStringList{"第1条", "不是题目对象"};
    QTest::newRow("not JSON") << QByteArray("{\"Question\": [") << 0 << QStringList{"不是有效的JSON"};
    QTest::newRow("no question array") << QByteArray(R"({"Questions":[]})") << 0 << QStringList{"\"Question\""};
    // An empty array is refused like a missing one, with the same name in the message.
    QTest::newRow("empty array") << QByteArray(R"({"Question":[]})") << 0 << QStringList{"\"Question\""};
}

void TestQuestionBank::check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QStringList, errorParts);

    // Starts with one entry, so the count of 3 after an accepted file also shows that the list is
    // replaced, not extended.
    QList<QuestionRecord> records = Questions(1, QStringLiteral("old"));
    QString error;
    const bool accepted = QuestionBankFile::Check(bytes, records, error);
    QCOMPARE(accepted, errorParts.isEmpty());
    if (accepted) {
        QCOMPARE(records.size(), count);
        return;
    }
    // A refused file gives nothing: the caller's list is left as it was.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().id, QStringLiteral("old1"));
    for (const QString &part : qAsConst(errorParts))
        QVERIFY2(error.contains(part), qPrintable(error));
}

void TestQuestionBank::pick_data()
{
    QTest::addColumn<int>("bankSize");
    QTest::addColumn<int>("wanted");

    QTest::newRow("part of the bank") << 157 << 50;
    QTest::newRow("whole bank") << 5 << 5;
    QTest::newRow("more than the bank") << 5 << 10;
    QTest::newRow("one of many") << 30 << 1;
    QTest::newRow("bank of one") << 1 << 1;
    QTest::newRow("largest paper") << 200 << 200;
    QTest::newRow("empty bank") << 0 << 5;
}

void TestQuestionBank::pick()
{
    QFETCH(int, bankSize);
    QFETCH(int, wanted);
    // One lucky draw proves nothing, so each row is drawn 20 times.
    for (int round = 0; round < 20; ++round) {
        QList<int> indexes;
        QuestionStore::PickRandomQuestions(bankSize, wanted, indexes);
        // The smaller number decides: 10 wanted from 5 gives 5, and an empty bank gives an empty
        // list without failing.
        QCOMPARE(indexes.size(), qMin(bankSize, wanted));
        QCOMPARE(QSet<int>(indexes.begin(), indexes.end()).size(), indexes.size());
        for (int index : qAsConst(indexes))
            QVERIFY(index >= 0 && index < bankSize);
    }
}

// Every question can be drawn, in any place of the paper.
void TestQuestionBank::pickIsSpread()
{
    QVector<int> firstCount(10);
    QSet<QList<int>> orders;
    for (int round = 0; round < 2000; ++round) {
        QList<int> indexes;
        QuestionStore::PickRandomQuestions(10, 10, indexes);
        ++firstCount[indexes.first()];
        orders.insert(indexes);
    }
    // Each question is expected first in 2000 / 10 = 200 draws, with a standard deviation of about
    // 13, so an even draw stays well inside 100 to 320.
    for (int count : qAsConst(firstCount))
        QVERIFY2(count > 100 && count < 320, qPrintable(QString::number(count)));
    // Ten questions have 3,628,800 orders, so nearly all of 2000 even draws differ; a draw that
    // only rotated the list would give ten.
    QVERIFY(orders.size() > 1500);
}

void TestQuestionBank::fillFromFileThenTable()
{
    // A file the reload refuses (twin ids) is refused at start too.
    QList<QuestionRecord> records = Questions(4);
    records[3].id = records[0].id;
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(records)));
    InitExamLib();
    QCOMPARE(m_store->Size(), 0);
    // The refused file must leave the table empty too, or the next step would load from it and not
    // from the new file.
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_examlib")), 0);

    // Empty table: the file fills the store and is saved.
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(Questions(3))));
    InitExamLib();
    QCOMPARE(m_store->Size(), 3);
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_examlib")), 3);

    // A table with rows: the file is not read again.
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(Questions(9))));
    // The store still holds the three questions; emptied, it has to load them again, and 3 instead
    // of 9 shows that they came from the table.
    m_store->Clear();
    InitExamLib();
    QCOMPARE(m_store->Size(), 3);
    for (const QuestionRecord &record : m_store->Records())
        QVERIFY(record.result.isEmpty());
}

void TestQuestionBank::missingFile()
{
    // Succeeds only if the file exists. Nothing writes it back, so this test has to stay behind
    // the ones that need it.
    QVERIFY(QFile::remove(QuestionStore::QuestionFilePath()));
    InitExamLib();
    QCOMPARE(m_store->Size(), 0);
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_examlib")), 0);
}

QTEST_GUILESS_MAIN(TestQuestionBank)
#include "tst_questionbank.moc"
