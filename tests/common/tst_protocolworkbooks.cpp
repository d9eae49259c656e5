/*
 * Compares each shipped protocol workbook with one freshly made by the generator script, cell by
 * cell, and checks the layout on the way. The script runs once into a temporary folder, and each
 * table row then opens both copies of one file. Placeholder words are collected per sheet and held
 * against the list of that row.
 */
#include "tests/common/WorkbookFixtures.h"

#include "common/platform/WorkbookReader.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkbookFixtures;

// The shipped protocol workbooks: what the generator script makes, in the layout that the
// protocol view reads.
class ProtocolWorkbooksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedWorkbook_data();
    void shippedWorkbook();

private:
    // Filled once and read by each row; the folder goes with the test object.
    QTemporaryDir m_regenerated;
};

// A failure here keeps the rows from running, so none of them meets a half-filled folder. The
// script's output becomes the failure text.
void ProtocolWorkbooksTest::initTestCase()
{
    QVERIFY(m_regenerated.isValid());
    QString output;
    QVERIFY2(RunScript("tools/protocol-workbooks/make_protocol_workbooks.py", { m_regenerated.path() },
                       &output),
             qPrintable(output));
}

void ProtocolWorkbooksTest::shippedWorkbook_data()
{
    QTest::addColumn<QString>("fileName");
    // The words that either sheet may use; the first sheet has to use them all.
    QTest::addColumn<QStringList>("placeholders");
    // The softswitch is named in the workbook: neither side of the query stands for it.
    const QStringList call{ "pelorine_telIp1", "pelorine_telIp2", "pelorine_telNo1", "pelorine_telNo2" };
    QTest::newRow("PcTcpIp") << "PcTcpIp.xls" << QStringList{ "pelorine_pc1", "pelorine_pc2" };
    QTest::newRow("H323") << "H323.xls" << call;
    QTest::newRow("Phone") << "Phone.xls"
                           << QStringList{ "pelorine_phoneNumber", "pelorine_4gNodeB", "pelorine_4gCoreNet" };
    QTest::newRow("SIP") << "SIP.xls" << call;
}

void ProtocolWorkbooksTest::shippedWorkbook()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, placeholders);
    WorkbookReader shipped;
    WorkbookReader regenerated;
    QVERIFY2(shipped.Open(QStringLiteral(BREVIK_SOURCE_DIR "/workdir/ProtocalData/") + fileName),
             qPrintable(shipped.ErrorText()));
    QVERIFY(regenerated.Open(m_regenerated.filePath(fileName)));
    // Equal cells would not show a change of file format, so the format is checked by itself.
    QCOMPARE(WorkbookReader::DetectFormat(m_regenerated.filePath(fileName)), WorkbookReader::Format::Xls);
    QCOMPARE(shipped.SheetCount(), 2);
    QCOMPARE(regenerated.SheetNames(), shipped.SheetNames());

    const QRegularExpression placeholder("pelorine_[A-Za-z0-9]+");
    // -1 means that no sheet has been read yet, so the first one has nothing to match.
    int rowCount = -1;
    for (int sheet = 0; sheet < 2; ++sheet) {
        QVERIFY(shipped.SelectSheet(sheet) && regenerated.SelectSheet(sheet));
        // The used range has to begin at row 1, column 1, as the loops below count from there.
        QCOMPARE(shipped.FirstRow(), 1);
        QCOMPARE(shipped.FirstColumn(), 1);
        QCOMPARE(shipped.ColumnCount(), 6);
        QCOMPARE(regenerated.RowCount(), shipped.RowCount());
        QVERIFY(shipped.RowCount() >= 8);
        if (rowCount >= 0)
            QCOMPARE(shipped.RowCount(), rowCount); // the view shows the shorter sheet's length
        rowCount = shipped.RowCount();

        QSet<QString> used;
        for (int row = 1; row <= shipped.RowCount(); ++row) {
            // The first column numbers the rows as text: row 3 holds "3".
            QCOMPARE(shipped.CellText(row, 1), QString::number(row));
            for (int column = 1; column <= 6; ++column) {
                const QString text = shipped.CellText(row, column);
                QVERIFY2(!text.isEmpty(), qPrintable(QString("row %1 column %2").arg(row).arg(column)));
                QCOMPARE(regenerated.CellText(row, column), text);
                auto matches = placeholder.globalMatch(text);
                while (matches.hasNext()) {
                    const QString word = matches.next().captured();
                    QVERIFY2(column >= 2 && column <= 5, qPrintable(word + " outside columns 2 to 5"));
                    used.insert(word);
                }
            }
        }
        // The second sheet may leave words out but may not bring in new ones; a failure lists the
        // words found.
        const QSet<QString> expected(placeholders.cbegin(), placeholders.cend());
        QVERIFY2(expected.contains(used), qPrintable(QStringList(used.values()).join(' ')));
        if (sheet == 0)
            QCOMPARE(used, expected);
    }
}

QTEST_GUILESS_MAIN(ProtocolWorkbooksTest)
#include "tst_protocolworkbooks.moc"
