/*
 * Checks the pure text and comparison functions of ExamScoring, with no database or window. Fixed
 * rows pin typical results and edge cases, and everyPaperSize() then tests the score format over
 * all papers of 1 to 200 questions. The expected strings are exact, so a change of rounding,
 * separator or padding fails here.
 */
#include "pondrel/ExamScoring.h"

#include <QtTest>

#include <cmath>

using namespace pondrel;

// The score of a paper and the texts stored with it.
class TestExamScoring : public QObject
{
    Q_OBJECT

private slots:
    void scoreText_data();
    void scoreText();
    void everyPaperSize();
    void isCorrect_data();
    void isCorrect();
    void answerText_data();
    void answerText();
    void recordTime();
};

void TestExamScoring::scoreText_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("expected");

    // 200 / 3 is 66.666..., which six significant digits round to 66.6667; trailing zeros are
    // dropped, so a full paper gives 100 and not 100.000.
    QTest::newRow("two of three") << 2 << 3 << "66.6667";
    QTest::newRow("all of three") << 3 << 3 << "100";
    QTest::newRow("none of three") << 0 << 3 << "0";
    QTest::newRow("one of eight") << 1 << 8 << "12.5";
    QTest::newRow("one of 200") << 1 << 200 << "0.5";
    QTest::newRow("199 of 200") << 199 << 200 << "99.5";
    QTest::newRow("one of seven") << 1 << 7 << "14.2857";
    QTest::newRow("all of 49") << 49 << 49 << "100";
    // A paper without questions has to give 0 instead of dividing by zero.
    QTest::newRow("empty paper") << 0 << 0 << "0";
}

void TestExamScoring::scoreText()
{
    QFETCH(int, right);
    QFETCH(int, total);
    QFETCH(QString, expected);
    QCOMPARE(ExamScoring::ScoreText(right, total), expected);
}

// Every score of every paper size the settings allow: a full paper is 100, and every text is
// the exact ratio to six significant digits, without exponent or trailing zeros.
void TestExamScoring::everyPaperSize()
{
    // Allows 0, 100, 12.5 or 0.5, but no sign, exponent, leading zero such as 05, or decimals
    // ending in 0.
    const QRegularExpression shape(QStringLiteral("^(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    for (int total = 1; total <= 200; ++total) {
        QCOMPARE(ExamScoring::ScoreText(total, total), QStringLiteral("100"));
        for (int right = 0; right <= total; ++right) {
            const QString text = ExamScoring::ScoreText(right, total);
            QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
            QString digits = text;
            digits.remove(QLatin1Char('.'));
            // Leading zeros are not significant: 0.5 becomes 05 and then 5. The size check keeps
            // the single digit of a plain 0.
            while (digits.startsWith(QLatin1Char('0')) && digits.size() > 1)
                digits.remove(0, 1);
            QVERIFY2(digits.size() <= 6, qPrintable(text));
            // Correctly rounded: within half a unit of the sixth significant digit.
            const double exact = 100.0 * right / total;
            // For 2 of 3, log10(66.67) has the floor 1, so the half unit is 0.5 * 10^-4 = 0.00005,
            // and 66.6667 is off by about 0.000033. Zero is handled apart because its logarithm is
            // not finite.
            const double halfUnit = exact > 0 ? 0.5 * std::pow(10.0, std::floor(std::log10(exact)) - 5) : 0.0;
            // The factor just above 1 leaves room for floating-point error when a value lies right
            // on the rounding limit.
            QVERIFY2(qAbs(text.toDouble() - exact) <= halfUnit * 1.000001,
                     qPrintable(QStringLiteral("%1/%2 gave %3").arg(right).arg(total).arg(text)));
        }
    }
}

void TestExamScoring::isCorrect_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("correct");

    QTest::newRow("same letter") << "B" << "B" << true;
    QTest::newRow("other letter") << "A" << "B" << false;
    // The answer may hold several letters, and choosing any one of them counts as correct.
    QTest::newRow("one of two letters") << "C" << "AC" << true;
    QTest::newRow("not among two letters") << "B" << "AC" << false;
    // Needs its own rule, since a plain substring search would find an empty choice in every
    // answer.
    QTest::newRow("not answered") << "" << "A" << false;
    QTest::newRow("case counts") << "a" << "A" << false;
}

void TestExamScoring::isCorrect()
{
    QFETCH(QString, chosen);
    QFETCH(QString, answer);
    QFETCH(bool, correct);
    QCOMPARE(ExamScoring::IsCorrect(chosen, answer), correct);
}

void TestExamScoring::answerText_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("expected");

    // An unanswered page keeps its id and underscore, so BRV002_ still holds its place; the hyphen
    // stands only between pages.
    QTest::newRow("answered and not") << QStringList{"BRV001", "BRV002", "BRV003"} << QStringList{"A", "", "D"}
                                      << "BRV001_A-BRV002_-BRV003_D";
    QTest::newRow("one page") << QStringList{"Q7"} << QStringList{"C"} << "Q7_C";
    QTest::newRow("no pages") << QStringList{} << QStringList{} << "";
}

void TestExamScoring::answerText()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, chosen);
    QFETCH(QString, expected);
    QList<QPair<QString, QString>> pages;
    for (int i = 0; i < ids.size(); ++i)
        pages.append({ids.at(i), chosen.at(i)});
    QCOMPARE(ExamScoring::AnswerText(pages), expected);
}

void TestExamScoring::recordTime()
{
    // Month, day, hour, minute and second are single digits, so the expected text also proves the
    // zero padding.
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    QCOMPARE(ExamScoring::RecordTimeText(time), QStringLiteral("2026-03-04 / 05:06:07"));
}

QTEST_GUILESS_MAIN(TestExamScoring)
#include "tst_examscoring.moc"
