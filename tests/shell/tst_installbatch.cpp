/*
 * Checks how numbered JSON messages are gathered into a batch, with plain texts and neither window
 * nor network. The tests pass messages to Receive() and compare the outcome, the ids it hands back
 * and the metaData texts it keeps. A higher id than the last starts a new batch, the same id adds
 * a part and a lower one is ignored as stale. Resetting puts the last id back to -1 but leaves the
 * collected texts in place until the next batch begins.
 */
#include "tessaran/shell/InstallBatch.h"

#include <QtTest>

using namespace tessaran;

namespace {

QString Message(const QString &dataType, int id, const QString &metaData = QStringLiteral("{\"devices\":[]}"))
{
    // The metaData goes in as raw JSON, without quotes. It is also the last argument filled in, so
    // a percent sign inside it is left alone.
    return QStringLiteral("{\"dataType\":\"%1\",\"id\":%2,\"metaData\":%3}").arg(dataType).arg(id).arg(metaData);
}

} // namespace

class TestInstallBatch : public QObject
{
    Q_OBJECT

private slots:
    void batching_data();
    void batching();
    void metaDataIsCompact();
    void outcomes_data();
    void outcomes();
    void batchBounded_data();
    void batchBounded();
};

// Each step: a message (or "reset"), and the batch texts' count and last id after it.
void TestInstallBatch::batching_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("lastIds");

    const QString d = QStringLiteral("deviceInfo");
    // Three parts with id 3 count 1, 2, 3; id 4 starts over at 1; id 2 is below 4, so count and
    // last id stay at 1 and 4.
    QTest::newRow("3,3,3 then 4 then 2")
        << QStringList{Message(d, 3), Message(d, 3), Message(d, 3), Message(d, 4), Message(d, 2)}
        << QList<int>{1, 2, 3, 1, 1} << QList<int>{3, 3, 3, 4, 4};
    // The reset leaves the count at 2 and sets the last id to -1. Since 0 is greater than -1, the
    // next part starts a batch of 1.
    QTest::newRow("reset, then 0 starts a new batch")
        << QStringList{Message(d, 5), Message(d, 5), "{\"resetCountId\":1}", Message(d, 0)}
        << QList<int>{1, 2, 2, 1} << QList<int>{5, 5, -1, 0};
    // After the reset the last id is itself -1, yet a message with id -1 is not taken as another
    // part: the count stays 1.
    QTest::newRow("negative id after reset is stale")
        << QStringList{Message(d, 2), "resetCountId", Message(d, -1)} << QList<int>{1, 1, 1} << QList<int>{2, -1, -1};
    QTest::newRow("missing id reads as 0")
        << QStringList{"{\"dataType\":\"deviceInfo\",\"metaData\":{}}", Message(d, 0)} << QList<int>{1, 2}
        << QList<int>{0, 0};
    // The quoted "7" is a string, so it is not converted and the id becomes 0.
    QTest::newRow("id that is no number reads as 0")
        << QStringList{"{\"dataType\":\"deviceInfo\",\"id\":\"7\",\"metaData\":{}}"} << QList<int>{1} << QList<int>{0};
    // The closing brace is missing. The text is refused before its id 2 can replace the last id 1.
    QTest::newRow("broken JSON changes nothing")
        << QStringList{Message(d, 1), "{\"dataType\":\"deviceInfo\",\"id\":2"} << QList<int>{1, 1} << QList<int>{1, 1};
    // The cable message must not move the last id either: it stays -1, and the device message with
    // id 1 is the first part.
    QTest::newRow("cable messages are not devices")
        << QStringList{Message("lineInfo", 1, "{\"lans\":[]}"), Message(d, 1)} << QList<int>{0, 1} << QList<int>{-1, 1};
}

void TestInstallBatch::batching()
{
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, lastIds);

    InstallBatch batch(QStringLiteral("deviceInfo"));
    for (int i = 0; i < messages.size(); ++i) {
        const QString &message = messages.at(i);
        // A bare search for the word, so both spellings of a reset in the table end in ResetId()
        // and never reach Receive().
        if (message.contains(QLatin1String("resetCountId")))
            batch.ResetId();
        else {
            int id = 0;
            int previous = 0;
            batch.Receive(message, &id, &previous);
        }
        QCOMPARE(batch.Texts().size(), counts.at(i));
        QCOMPARE(batch.LastId(), lastIds.at(i));
    }
}

void TestInstallBatch::metaDataIsCompact()
{
    InstallBatch batch(QStringLiteral("lineInfo"));
    int id = 0;
    int previous = 0;
    const QString message = QStringLiteral("{ \"dataType\" : \"lineInfo\", \"id\" : 9,\n \"metaData\" : { \"lans\" : [ { \"lanType\" : 3 } ] } }");
    QCOMPARE(batch.Receive(message, &id, &previous), InstallBatch::Outcome::Collected);
    QCOMPARE(id, 9);
    // The second output is the last id from before this message: -1 for a fresh batch, then 9 for
    // the next part.
    QCOMPARE(previous, -1);
    QCOMPARE(batch.Texts(), QStringList{"{\"lans\":[{\"lanType\":3}]}"});

    QVERIFY(batch.Receive(QStringLiteral("{\"dataType\":\"lineInfo\",\"id\":9}"), &id, &previous)
            == InstallBatch::Outcome::Collected);
    // A message without metaData still counts as a part and is kept as an empty object.
    QCOMPARE(batch.Texts().last(), QString("{}"));
    QCOMPARE(previous, 9);
}

void TestInstallBatch::outcomes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");

    QTest::newRow("other kind") << "deviceInfo" << "{\"x\":1}" << int(InstallBatch::Outcome::OtherKind);
    // The array does contain the word "deviceInfo", so this outcome is about the shape of the
    // JSON, not about a missing kind.
    QTest::newRow("not an object") << "deviceInfo" << "[\"deviceInfo\"]" << int(InstallBatch::Outcome::NotAnObject);
    // The kind appears somewhere in the text but not in dataType; that is told apart from a text
    // that does not mention it at all.
    QTest::newRow("lineInfo mentioning deviceInfo")
        << "deviceInfo" << "{\"dataType\":\"lineInfo\",\"id\":1,\"metaData\":{\"note\":\"deviceInfo\"}}"
        << int(InstallBatch::Outcome::WrongType);
    QTest::newRow("the same text as a cable part")
        << "lineInfo" << "{\"dataType\":\"lineInfo\",\"id\":1,\"metaData\":{\"note\":\"deviceInfo\"}}"
        << int(InstallBatch::Outcome::Collected);
    QTest::newRow("negative id") << "deviceInfo" << "{\"dataType\":\"deviceInfo\",\"id\":-4}"
                                 << int(InstallBatch::Outcome::Stale);
    // The data type has to contain the kind, not equal it, so "deviceInfo_v2" is collected.
    QTest::newRow("data type containing the kind")
        << "deviceInfo" << "{\"dataType\":\"deviceInfo_v2\",\"id\":0}" << int(InstallBatch::Outcome::Collected);
}

void TestInstallBatch::outcomes()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, outcome);
    InstallBatch batch(kind);
    int id = 0;
    int previous = 0;
    QCOMPARE(int(batch.Receive(text, &id, &previous)), outcome);
}

void TestInstallBatch::batchBounded_data()
{
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<int>("kept");

    // Three parts too many: MaxParts are kept, one is reported as over the limit and two are
    // dropped.
    QTest::newRow("parts") << InstallBatch::MaxParts + 3 << 0 << InstallBatch::MaxParts;
    // Each pad is a third of MaxBytes and the JSON around it adds more, so two parts fit, the
    // third is over the limit and the fourth is dropped.
    QTest::newRow("size") << 4 << int(InstallBatch::MaxBytes / 3) << 2;
}

void TestInstallBatch::batchBounded()
{
    QFETCH(int, parts);
    QFETCH(int, partSize);
    QFETCH(int, kept);

    InstallBatch batch(QStringLiteral("deviceInfo"));
    const QString metaData = QStringLiteral("{\"devices\":[],\"pad\":\"%1\"}").arg(QString(partSize, 'x'));
    const QString message = Message(QStringLiteral("deviceInfo"), 7, metaData);
    QList<InstallBatch::Outcome> outcomes;
    for (int i = 0; i < parts; ++i) {
        int id = 0;
        int previous = 0;
        outcomes.append(batch.Receive(message, &id, &previous));
        // The refused part still hands back its id, so the caller can name the batch concerned.
        if (outcomes.last() == InstallBatch::Outcome::OverLimit)
            QCOMPARE(id, 7);
    }
    QCOMPARE(batch.Texts().size(), kept);
    QCOMPARE(outcomes.count(InstallBatch::Outcome::Collected), kept);
    // The user hears of it once; later parts go without a word.
    QCOMPARE(outcomes.count(InstallBatch::Outcome::OverLimit), 1);
    QCOMPARE(outcomes.count(InstallBatch::Outcome::Dropped), parts - kept - 1);

    // The next batch starts empty.
    int id = 0;
    int previous = 0;
    // Id 8 is higher than 7, which discards the full batch and lifts its limit.
    QCOMPARE(batch.Receive(Message(QStringLiteral("deviceInfo"), 8), &id, &previous),
             InstallBatch::Outcome::Collected);
    QCOMPARE(batch.Texts().size(), 1);
}

QTEST_APPLESS_MAIN(TestInstallBatch)
#include "tst_installbatch.moc"
