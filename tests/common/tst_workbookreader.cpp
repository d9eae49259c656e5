#include "tests/common/WorkbookFixtures.h"

#include "common/platform/WorkbookLimits.h"
#include "common/platform/WorkbookReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkbookFixtures;

namespace {

struct ExpectedCell
{
    int row;
    int column;
    const char *text;
};

// The shared fixture table, as both formats must read it.
const ExpectedCell TableCells[] = {
    { 3, 2, "序号" }, { 3, 3, "名称" }, { 3, 4, "数值" }, { 3, 5, "备注" },
    { 4, 2, "1" }, { 4, 3, "调度台 A" }, { 4, 4, "13800138000" }, { 4, 5, "主用链路" },
    { 5, 2, "2" }, { 5, 3, "内联文本" }, { 5, 4, "0.1" }, { 5, 5, "" },
    { 6, 2, "3" }, { 6, 3, "  前后空格  " }, { 6, 4, "-2.5" }, { 6, 5, "a+b" },
    { 1, 1, "" }, { 2, 2, "" }, { 7, 2, "" },
};

bool WriteText(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class WorkbookReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sharedTable_data();
    void sharedTable();
    void xlsxCells_data();
    void xlsxCells();
    void refused_data();
    void refused();

private:
    QTemporaryDir m_dir;
};

void WorkbookReaderTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(WriteTableXls(m_dir.path()), "the .xls fixtures need /usr/bin/python3 with python3-xlwt");
    QVERIFY(WriteTableXlsx(m_dir.filePath("table.xlsx")));
    QVERIFY(QFile::copy(m_dir.filePath("table.xlsx"), m_dir.filePath("xlsx-named.xls")));
    QVERIFY(QFile::copy(m_dir.filePath("table.xls"), m_dir.filePath("xls-named.xlsx")));
}

void WorkbookReaderTest::sharedTable_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("format");
    QTest::newRow("xls") << "table.xls" << int(WorkbookReader::Format::Xls);
    QTest::newRow("xlsx") << "table.xlsx" << int(WorkbookReader::Format::Xlsx);
    QTest::newRow("xlsx content named .xls") << "xlsx-named.xls" << int(WorkbookReader::Format::Xlsx);
    QTest::newRow("xls content named .xlsx") << "xls-named.xlsx" << int(WorkbookReader::Format::Xls);
}

void WorkbookReaderTest::sharedTable()
{
    QFETCH(QString, fileName);
    QFETCH(int, format);
    const QString path = m_dir.filePath(fileName);
    QCOMPARE(int(WorkbookReader::DetectFormat(path)), format);

    WorkbookReader reader;
    QVERIFY2(reader.Open(path), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.SheetNames(), QStringList({ "名单", "第二页" }));
    QVERIFY2(reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.FirstRow(), 3);
    QCOMPARE(reader.FirstColumn(), 2);
    QCOMPARE(reader.RowCount(), 4);
    QCOMPARE(reader.ColumnCount(), 4);
    for (const ExpectedCell &cell : TableCells) {
        QVERIFY2(reader.CellText(cell.row, cell.column) == QString::fromUtf8(cell.text),
                 qPrintable(QString("cell (%1, %2): \"%3\"")
                                .arg(cell.row).arg(cell.column)
                                .arg(reader.CellText(cell.row, cell.column))));
    }

    QVERIFY(reader.SelectSheet(1));
    QCOMPARE(reader.CellText(1, 1), QString("second"));
    QCOMPARE(reader.RowCount(), 1);
    QVERIFY(!reader.SelectSheet(2));
    QVERIFY(reader.ErrorText().contains(fileName));
}

void WorkbookReaderTest::xlsxCells_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<QByteArray>("sharedStrings");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    const QByteArray none;
    QTest::newRow("boolean true") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c></row>")
                                  << none << 1 << 1 << "true";
    QTest::newRow("boolean false") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"b\"><v>0</v></c></row>")
                                   << none << 1 << 1 << "false";
    QTest::newRow("formula text") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>abc</v></c></row>")
                                  << none << 1 << 1 << "abc";
    QTest::newRow("error") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c></row>")
                           << none << 1 << 1 << "#N/A";
    QTest::newRow("exponent") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1.0E+2</v></c></row>")
                              << none << 1 << 1 << "100";
    QTest::newRow("shortest exact") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>0.30000000000000004</v></c></row>")
                                    << none << 1 << 1 << "0.30000000000000004";
    QTest::newRow("large whole number") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1.3800138E+10</v></c></row>")
                                        << none << 1 << 1 << "13800138000";
    QTest::newRow("shared string out of range") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>")
                                                << QByteArray("<si><t>x</t></si>") << 1 << 1 << "";
    QTest::newRow("inline rich text") << QByteArray("<row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><r><t>北京</t></r><r><t xml:space=\"preserve\"> 南站</t></r></is></c></row>")
                                      << none << 2 << 3 << "北京 南站";
    QTest::newRow("phonetic run skipped") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")
                                          << QByteArray("<si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh></si>")
                                          << 1 << 1 << "東京";
    QTest::newRow("cell without r follows") << QByteArray("<row r=\"4\"><c r=\"C4\"><v>1</v></c><c><v>2</v></c></row>")
                                            << none << 4 << 4 << "2";
    QTest::newRow("row without r follows") << QByteArray("<row r=\"4\"><c r=\"A4\"><v>1</v></c></row><row><c><v>7</v></c></row>")
                                           << none << 5 << 1 << "7";
    QTest::newRow("prefixed elements") << QByteArray("<x:row xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" r=\"1\"><x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>前缀</x:t></x:is></x:c></x:row>")
                                       << none << 1 << 2 << "前缀";
    QTest::newRow("escaped text") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lt;b&gt; &amp; \\r\\n</t></is></c></row>")
                                  << none << 1 << 1 << "<b> & \\r\\n";
}

void WorkbookReaderTest::xlsxCells()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QByteArray, sharedStrings);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QString("cells-%1.xlsx").arg(QTest::currentDataTag()));
    QVERIFY(WriteXlsx(path, sheetData, sharedStrings));
    WorkbookReader reader;
    QVERIFY2(reader.Open(path) && reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.CellText(row, column), text);
}

void WorkbookReaderTest::refused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");

    const QString dir = m_dir.path() + '/';
    QVERIFY(WriteText(dir + "notes.xls", "序号,用户名\n1,张三\n"));
    QTest::newRow("text file named .xls") << "notes.xls" << "不是 Excel 工作簿";
    QVERIFY(WriteText(dir + "empty.xlsx", ""));
    QTest::newRow("empty file") << "empty.xlsx" << "不是 Excel 工作簿";

    QFile whole(dir + "table.xls");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QVERIFY(WriteText(dir + "truncated.xls", bytes.left(bytes.size() / 2)));
    QTest::newRow("truncated .xls") << "truncated.xls" << "已损坏";
    QVERIFY(WriteText(dir + "header-only.xls", bytes.left(512)));
    QTest::newRow(".xls header only") << "header-only.xls" << "已损坏";

    QTest::newRow("huge .xls") << "huge.xls" << "过大";

    QVERIFY(WriteText(dir + "broken.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(300, 'x')));
    QTest::newRow("broken zip") << "broken.xlsx" << "已损坏";

    const QByteArray padding(WorkbookLimits::MaxEntryBytes + 1024, ' ');
    QVERIFY(WriteXlsx(dir + "bomb.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + padding));
    QTest::newRow("zip bomb") << "bomb.xlsx" << "解压后超过 64 MiB";

    QVERIFY(WriteXlsx(dir + "wide.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c></row>"));
    QTest::newRow("column beyond XFD") << "wide.xlsx" << "16384 列";

    QVERIFY(WriteXlsx(dir + "sparse.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                          "<row r=\"40000\"><c r=\"Z40000\"><v>2</v></c></row>"));
    QTest::newRow("used range over a million cells") << "sparse.xlsx" << "1000000 个单元格";

    QVERIFY(WriteXlsx(dir + "badxml.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</c></row>"));
    QTest::newRow("broken sheet xml") << "badxml.xlsx" << "已损坏";

    QVERIFY(WriteXlsx(dir + "badref.xlsx", "<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"));
    QTest::newRow("bad cell reference") << "badref.xlsx" << "已损坏";

    QTest::newRow("missing file") << "absent.xlsx" << "找不到工作簿";
}

void WorkbookReaderTest::refused()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    WorkbookReader reader;
    const bool read = reader.Open(m_dir.filePath(fileName)) && reader.SelectSheet(0);
    QVERIFY(!read);
    QVERIFY2(reader.ErrorText().contains(reason), qPrintable(reader.ErrorText()));
    QVERIFY2(reader.ErrorText().contains(fileName), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.RowCount(), 0);
}

QTEST_GUILESS_MAIN(WorkbookReaderTest)
#include "tst_workbookreader.moc"
