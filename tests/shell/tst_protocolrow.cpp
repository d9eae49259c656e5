/*
 * Checks the value type behind one line of the protocol table: writing cells by their sheet
 * column, putting the two query texts in place of placeholders, and turning stored line breaks
 * into real ones. The tests work on plain row values with no window or workbook, so a GUI-less
 * main is enough. In the placeholder test every data row fills all six columns with one text, so a
 * single case shows both where substitution applies and where it must not.
 */
#include "tessaran/shell/ProtocolRow.h"

#include <QtTest>

using namespace tessaran;

// A protocol message as the view shows it: placeholders of columns 2 to 5 replaced by the
// query's texts in the order of the query kind's table.
class TestProtocolRow : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data();
    void placeholders();
    void columnsOfTheSheet();
    void detailLineBreaks();
};

void TestProtocolRow::placeholders_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("tel ip 1") << 1 << "pelorine_telIp1" << "FIRST";
    QTest::newRow("tel ip 2") << 1 << "pelorine_telIp2" << "SECOND";
    QTest::newRow("tel ngn fe") << 1 << "pelorine_ngnfe" << "FIRST";
    QTest::newRow("tel calling number") << 1 << "pelorine_telNo1" << "FIRST";
    QTest::newRow("tel called number") << 1 << "pelorine_telNo2" << "SECOND";
    QTest::newRow("tel every occurrence") << 1 << "pelorine_telNo1 / pelorine_telNo1" << "FIRST / FIRST";
    // For kind 2 the cases expect the second text for the number, the base station and the core
    // alike.
    QTest::newRow("mob called number") << 2 << "INVITE sip:pelorine_phoneNumber" << "INVITE sip:SECOND";
    QTest::newRow("mob eNodeB") << 2 << "pelorine_4gNodeB" << "SECOND";
    QTest::newRow("mob core") << 2 << "pelorine_4gCoreNet" << "SECOND";
    QTest::newRow("ping pc 1") << 3 << "Who has pelorine_pc2? Tell pelorine_pc1" << "Who has SECOND? Tell FIRST";
    QTest::newRow("case-sensitive") << 3 << "Pelorine_pc1 pelorine_PC1" << "Pelorine_pc1 pelorine_PC1";
    // Each kind has its own words: a kind 1 placeholder passes through a kind 3 query untouched.
    QTest::newRow("other kind's word") << 3 << "pelorine_telIp1" << "pelorine_telIp1";
    QTest::newRow("no query") << 0 << "pelorine_pc1" << "pelorine_pc1";
}

void TestProtocolRow::placeholders()
{
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    ProtocolRow row;
    for (int column = 1; column <= 6; ++column)
        row.SetColumn(column, stored);
    const ProtocolRow result = row.Shown(kind, "FIRST", "SECOND");
    QCOMPARE(result.Column(1), stored);
    for (int column = 2; column <= 5; ++column)
        QCOMPARE(result.Column(column), shown);
    QCOMPARE(result.Column(6), stored);
    QCOMPARE(result.reserved, QString());
}

void TestProtocolRow::columnsOfTheSheet()
{
    ProtocolRow row;
    // Columns 0, 7 and 8 lie outside the sheet's 1 to 6. Writing them must change no field, and
    // reading column 7 gives an empty text.
    for (int column = 0; column <= 8; ++column)
        row.SetColumn(column, QString("c%1").arg(column));
    QCOMPARE(row.protocolType, QString("c4"));
    QCOMPARE(row.sequence, QString("c1"));
    QCOMPARE(row.reserved, QString());
    QCOMPARE(row.source, QString("c2"));
    QCOMPARE(row.destination, QString("c3"));
    QCOMPARE(row.content, QString("c5"));
    QCOMPARE(row.detail, QString("c6"));
    QCOMPARE(row.Column(7), QString());
}

void TestProtocolRow::detailLineBreaks()
{
    // The doubled backslashes put a literal backslash and letter into the input, as the cell
    // stores them.
    QCOMPARE(ProtocolRow::DetailText("a\\r\\nb\\nc\\rd"), QString("a\r\nb\nc\rd"));
    // Other backslash sequences stay as they are, so a path with \t in it survives.
    QCOMPARE(ProtocolRow::DetailText("C:\\temp\\x"), QString("C:\\temp\\x"));
}

QTEST_GUILESS_MAIN(TestProtocolRow)
#include "tst_protocolrow.moc"
