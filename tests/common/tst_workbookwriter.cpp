/*
 * Writes workbooks with WorkbookWriter and checks them through WorkbookReader and through a
 * script, then checks that a failed write leaves the earlier file byte for byte as it was. Each
 * test gets its own temporary folder from init(), so a folder listing shows just what that test
 * left behind. Rows and columns count from 1, and a file is read back after Close() has reported
 * its result.
 */
#include "tests/common/WorkbookFixtures.h"

#include "common/platform/WorkbookReader.h"
#include "common/platform/WorkbookWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkbookFixtures;

namespace {

// The texts the reader gives for the values of row r of the round trip.
QVariantList RoundTripRow(int r)
{
    // Row 7 gives 7, "用户7", 13800000007.0, 1.75, a null string and false. The phone number is a
    // double too large for 32 bits, and each seventh row has an empty remark.
    return { r, QString("用户%1").arg(r), 13800000000.0 + r, r * 0.25,
             r % 7 == 0 ? QString() : QString("a+b %1").arg(r), r % 2 == 0 };
}

QStringList RoundTripTexts(int r)
{
    // The phone text is built from an integer because QString::number(13800000007.0) would give
    // "1.38e+10". The reader has to return the plain digits.
    return { QString::number(r), QString("用户%1").arg(r), QString::number(13800000000LL + r),
             QString::number(r * 0.25), r % 7 == 0 ? QString() : QString("a+b %1").arg(r),
             r % 2 == 0 ? "true" : "false" };
}

} // namespace

class WorkbookWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTripThousandRows();
    void readByOpenpyxl();
    void replacesWholeFile();
    void failedWriteKeepsPreviousFile_data();
    void failedWriteKeepsPreviousFile();
    void unwritableFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void WorkbookWriterTest::init()
{
    // QtTest runs init() before each test function and each data row. Replacing the pointer
    // deletes the previous folder together with its files.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void WorkbookWriterTest::roundTripThousandRows()
{
    const QString path = m_dir->filePath("rows.xlsx");
    WorkbookWriter writer(path, "用户");
    QVERIFY(writer.WriteRow(1, { "序号", "用户名", "电话", "分数", "备注", "在线" }));
    for (int r = 1; r <= 1000; ++r)
        QVERIFY(writer.WriteRow(r + 1, RoundTripRow(r)));
    QVERIFY2(writer.Close(), qPrintable(writer.ErrorText()));

    WorkbookReader reader;
    QVERIFY2(reader.Open(path) && reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.SheetNames(), QStringList{ "用户" });
    // The header row plus 1000 data rows.
    QCOMPARE(reader.RowCount(), 1001);
    QCOMPARE(reader.ColumnCount(), 6);
    QCOMPARE(reader.CellText(1, 2), QString("用户名"));
    for (int r = 1; r <= 1000; ++r) {
        const QStringList expected = RoundTripTexts(r);
        for (int c = 0; c < expected.size(); ++c)
            QCOMPARE(reader.CellText(r + 1, c + 1), expected.at(c));
    }
}

void WorkbookWriterTest::readByOpenpyxl()
{
    const QString path = m_dir->filePath("cross.xlsx");
    WorkbookWriter writer(path);
    // "=1+1" must arrive as text and not as a formula, and the phone number must keep all its
    // digits.
    QVERIFY(writer.WriteRow(1, { "调度台", 13800138000LL, 0.1, true, "=1+1" }));
    // Row 2 and cell (3, 1) stay unwritten and must not appear in the dump. The outer spaces of
    // the text must survive.
    QVERIFY(writer.WriteCell(3, 2, " 前后 "));
    QVERIFY(writer.Close());

    QString output;
    QVERIFY2(RunScript("tests/common/fixtures/dump_xlsx.py", { path }, &output),
             qPrintable(output));
    // Output that is not valid JSON gives an empty array, which differs from the expected one and
    // so fails the comparison.
    const QJsonArray cells = QJsonDocument::fromJson(output.toUtf8()).array();
    const QJsonArray expected = QJsonDocument::fromJson(
        R"([[1,1,"text","调度台"],[1,2,"number","13800138000.0"],[1,3,"number","0.1"],
            [1,4,"bool","true"],[1,5,"text","=1+1"],[3,2,"text"," 前后 "]])").array();
    QCOMPARE(cells, expected);
}

void WorkbookWriterTest::replacesWholeFile()
{
    const QString path = m_dir->filePath("users.xlsx");
    {
        WorkbookWriter first(path);
        // The first file is wider and longer than the second, so a leftover cell would show in
        // column 2 or in the row count.
        QVERIFY(first.WriteRow(1, { "old", "old" }));
        QVERIFY(first.WriteRow(5, { "old" }));
        QVERIFY(first.Close());
    }
    WorkbookWriter second(path);
    QVERIFY(second.WriteRow(1, { "new" }));
    QVERIFY(second.Close());

    WorkbookReader reader;
    QVERIFY(reader.Open(path) && reader.SelectSheet(0));
    QCOMPARE(reader.CellText(1, 1), QString("new"));
    QCOMPARE(reader.CellText(1, 2), QString());
    QCOMPARE(reader.RowCount(), 1);
    // Hidden files are listed too, so a temporary file left beside the workbook fails the test.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "users.xlsx" });
}

void WorkbookWriterTest::failedWriteKeepsPreviousFile_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text over 32767 characters") << 1 << 1 << QVariant(QString(40000, 'x'));
    QTest::newRow("row 0") << 0 << 1 << QVariant("x");
    // XFD is column 16384, so 16385 is the first column outside the sheet.
    QTest::newRow("column beyond XFD") << 1 << 16385 << QVariant("x");
}

void WorkbookWriterTest::failedWriteKeepsPreviousFile()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    const QString path = m_dir->filePath("kept.xlsx");
    {
        WorkbookWriter previous(path);
        QVERIFY(previous.WriteRow(1, { "kept" }));
        QVERIFY(previous.Close());
    }
    const QByteArray before = FileBytes(path);

    WorkbookWriter writer(path);
    // A valid row goes in first, so the writer already holds good content when the bad cell
    // arrives. Close() must still fail after that.
    QVERIFY(writer.WriteRow(2, { "fine" }));
    QVERIFY(!writer.WriteCell(row, column, value));
    QVERIFY(!writer.Close());
    QVERIFY(!writer.ErrorText().isEmpty());
    QCOMPARE(FileBytes(path), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "kept.xlsx" });
}

void WorkbookWriterTest::unwritableFolder()
{
    const QString path = m_dir->filePath("absent/users.xlsx");
    WorkbookWriter writer(path);
    // The folder "absent" is never created, so the first write already fails, and the error text
    // has to name the path.
    QVERIFY(!writer.WriteRow(1, { "x" }));
    QVERIFY(!writer.Close());
    QVERIFY2(writer.ErrorText().contains("absent"), qPrintable(writer.ErrorText()));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(WorkbookWriterTest)
#include "tst_workbookwriter.moc"
