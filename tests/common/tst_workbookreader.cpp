/*
 * Writes small .xls and .xlsx workbooks into a temporary directory and checks what WorkbookReader
 * makes of them: format, sheet names, used range, cell texts and the reason for a refusal.
 * initTestCase has to run first, because later rows open or cut up the table files it creates. The
 * other tests build a workbook per data row, either from XML fragments in the test itself or, for
 * refusals, while the rows are being listed. Each test then opens its file with a fresh reader and
 * selects the first sheet.
 */
#include "tests/common/WorkbookFixtures.h"

#include "common/platform/WorkbookLimits.h"
#include "common/platform/WorkbookReader.h"

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

using namespace WorkbookFixtures;

namespace {

// Rows and columns count from 1, as in the sheet itself, so A1 is (1, 1). The text is UTF-8 and is
// decoded when compared.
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

// Replaces what the file held and succeeds only if every byte was written. Empty content is fine:
// zero bytes are written and an empty file remains.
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
    void xlsxLayout_data();
    void xlsxLayout();
    void xlsxEncodings_data();
    void xlsxEncodings();
    void refused_data();
    void refused();

private:
    // Shared by all tests, so a file written by one stays available to the later ones until the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

// QtTest runs this before any data function, and a failure here stops the other tests from
// running.
void WorkbookReaderTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(WriteTableXls(m_dir.path()), "the .xls fixtures need /usr/bin/python3 with python3-xlwt");
    QVERIFY(WriteTableXlsx(m_dir.filePath("table.xlsx")));
    // The two copies carry the wrong extension on purpose, to show that the content decides the
    // format and not the name.
    QVERIFY(QFile::copy(m_dir.filePath("table.xlsx"), m_dir.filePath("xlsx-named.xls")));
    QVERIFY(QFile::copy(m_dir.filePath("table.xls"), m_dir.filePath("xls-named.xlsx")));
}

// The format travels as int, so the enum needs no metatype registration.
void WorkbookReaderTest::sharedTable_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("format");
    QTest::newRow("xls") << "table.xls" << int(WorkbookReader::Format::Xls);
    QTest::newRow("xlsx") << "table.xlsx" << int(WorkbookReader::Format::Xlsx);
    QTest::newRow("xlsx content named .xls") << "xlsx-named.xls" << int(WorkbookReader::Format::Xlsx);
    QTest::newRow("xls content named .xlsx") << "xls-named.xlsx" << int(WorkbookReader::Format::Xls);
}

// Both formats are held to the same expectations, whichever extension the file carries.
void WorkbookReaderTest::sharedTable()
{
    QFETCH(QString, fileName);
    QFETCH(int, format);
    const QString path = m_dir.filePath(fileName);
    // Detection takes just a path and works before any reader has opened the file.
    QCOMPARE(int(WorkbookReader::DetectFormat(path)), format);

    WorkbookReader reader;
    QVERIFY2(reader.Open(path), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.SheetNames(), QStringList({ "名单", "第二页" }));
    QVERIFY2(reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    // The used range starts at the first stored cell, not at A1. Rows 3 to 6 and columns 2 to 5
    // are filled, which gives a count of 4 for each.
    QCOMPARE(reader.FirstRow(), 3);
    QCOMPARE(reader.FirstColumn(), 2);
    QCOMPARE(reader.RowCount(), 4);
    QCOMPARE(reader.ColumnCount(), 4);
    // Positions are those of the sheet, not offsets into the used range. (1, 1) and (7, 2) lie
    // outside it and read empty.
    for (const ExpectedCell &cell : TableCells) {
        QVERIFY2(reader.CellText(cell.row, cell.column) == QString::fromUtf8(cell.text),
                 qPrintable(QString("cell (%1, %2): \"%3\"")
                                .arg(cell.row).arg(cell.column)
                                .arg(reader.CellText(cell.row, cell.column))));
    }

    // Selecting another sheet replaces the range of the first: the row count drops from 4 to 1.
    QVERIFY(reader.SelectSheet(1));
    QCOMPARE(reader.CellText(1, 1), QString("second"));
    QCOMPARE(reader.RowCount(), 1);
    // Index 2 is one past the last of the two sheets. The failed call must leave an error text
    // that names the file.
    QVERIFY(!reader.SelectSheet(2));
    QVERIFY(reader.ErrorText().contains(fileName));
}

// Each row gives the rows of a sheet, the items of its shared string table, and one cell with its
// expected text. Row and column count from 1, so C2 is row 2, column 3.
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
    // The cell shows the stored result of the formula, not the formula itself.
    QTest::newRow("formula text") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>abc</v></c></row>")
                                  << none << 1 << 1 << "abc";
    QTest::newRow("error") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"e\"><v>#N/A</v></c></row>")
                           << none << 1 << 1 << "#N/A";
    // Numbers are parsed and written anew rather than copied: 1.0E+2 becomes 100.
    QTest::newRow("exponent") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1.0E+2</v></c></row>")
                              << none << 1 << 1 << "100";
    // This value needs all 17 significant digits. Fewer would turn it into 0.3, a different
    // double.
    QTest::newRow("shortest exact") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>0.30000000000000004</v></c></row>")
                                    << none << 1 << 1 << "0.30000000000000004";
    // A whole number of this size must come out without an exponent, since it may be a telephone
    // number like the one in the shared table.
    QTest::newRow("large whole number") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1.3800138E+10</v></c></row>")
                                        << none << 1 << 1 << "13800138000";
    // The table holds one string, so index 9 points nowhere. The cell reads empty and the workbook
    // is still accepted.
    QTest::newRow("shared string out of range") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>")
                                                << QByteArray("<si><t>x</t></si>") << 1 << 1 << "";
    // The text of the runs is joined in order, and the blank that opens the second run is kept.
    QTest::newRow("inline rich text") << QByteArray("<row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><r><t>北京</t></r><r><t xml:space=\"preserve\"> 南站</t></r></is></c></row>")
                                      << none << 2 << 3 << "北京 南站";
    // The rPh element holds a reading aid for the characters, not cell text, so its t element must
    // not be appended.
    QTest::newRow("phonetic run skipped") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>")
                                          << QByteArray("<si><t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh></si>")
                                          << 1 << 1 << "東京";
    // A cell without a reference takes the column after the previous one: C4 is column 3, so this
    // one is column 4.
    QTest::newRow("cell without r follows") << QByteArray("<row r=\"4\"><c r=\"C4\"><v>1</v></c><c><v>2</v></c></row>")
                                            << none << 4 << 4 << "2";
    // A row without a number follows the previous one, here 4 + 1 = 5, and its first cell starts
    // again at column 1.
    QTest::newRow("row without r follows") << QByteArray("<row r=\"4\"><c r=\"A4\"><v>1</v></c></row><row><c><v>7</v></c></row>")
                                           << none << 5 << 1 << "7";
    // A namespace prefix is legal in XML, so elements must be recognised without regard to it.
    QTest::newRow("prefixed elements") << QByteArray("<x:row xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" r=\"1\"><x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>前缀</x:t></x:is></x:c></x:row>")
                                       << none << 1 << 2 << "前缀";
    // Entities are decoded, but the backslash sequences are four plain characters in the sheet and
    // must not become line ends.
    QTest::newRow("escaped text") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lt;b&gt; &amp; \\r\\n</t></is></c></row>")
                                  << none << 1 << 1 << "<b> & \\r\\n";
    // Decimal and hexadecimal references both count. The last one lies above U+FFFF, so it takes
    // two code units in a QString.
    QTest::newRow("character references") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&#21271;&#x4EAC;&quot;&apos;&#x1F600;</t></is></c></row>")
                                          << none << 1 << 1 << QString::fromUtf8("北京\"'\xF0\x9F\x98\x80");
    // XML turns a literal CR LF or a lone CR into LF, while a CR written as a character reference
    // stays. Normalising after decoding the references would lose the last character.
    QTest::newRow("line ends normalised") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a\r\nb\rc&#13;</t></is></c></row>")
                                          << none << 1 << 1 << "a\nb\nc\r";
    // Comments and processing instructions vanish without splitting the text around them, and
    // CDATA content is taken literally, so x, <&> and w join up.
    QTest::newRow("cdata and comments") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x<!-- y --><![CDATA[<&>]]><?pi z?>w</t></is></c></row>")
                                        << none << 1 << 1 << "x<&>w";
    // Index 1 is the second item. Its formatting is ignored, and the empty third run adds nothing.
    QTest::newRow("shared rich text runs") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>")
                                           << QByteArray("<si><t>x</t></si><si><r><rPr><b/><sz val=\"11\"/></rPr><t xml:space=\"preserve\">主用 </t></r>"
                                                         "<r><rPr><i/></rPr><t>链路</t></r><r><t/></r></si>")
                                           << 1 << 1 << "主用 链路";
    QTest::newRow("shared string index with blanks") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v> 1 </v></c></row>")
                                                     << QByteArray("<si><t>x</t></si><si><t>y</t></si>") << 1 << 1 << "y";
    QTest::newRow("inline string with formula") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><f>B1</f><is><t>内联</t></is></c></row>")
                                                << none << 1 << 1 << "内联";
    QTest::newRow("leading zeros") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>007</v></c></row>")
                                   << none << 1 << 1 << "7";
    // The sign of a negative zero is dropped.
    QTest::newRow("negative zero") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>-0</v></c></row>")
                                   << none << 1 << 1 << "0";
    QTest::newRow("negative whole number") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>-42</v></c></row>")
                                           << none << 1 << 1 << "-42";
    // Below 2^53, so a double holds it exactly; no digit may be rounded away and no exponent may
    // appear.
    QTest::newRow("sixteen digits") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1234567890123456</v></c></row>")
                                    << none << 1 << 1 << "1234567890123456";
    QTest::newRow("number between blanks") << QByteArray("<row r=\"1\"><c r=\"A1\"><v> 12 </v></c></row>")
                                           << none << 1 << 1 << "12";
    // Text that does not parse as a number in full is passed on unchanged, not cut down to 12.
    QTest::newRow("not a number") << QByteArray("<row r=\"1\"><c r=\"A1\"><v>12ab</v></c></row>")
                                  << none << 1 << 1 << "12ab";
    QTest::newRow("empty value") << QByteArray("<row r=\"1\"><c r=\"A1\"><v/></c><c r=\"B1\"><v>2</v></c></row>")
                                 << none << 1 << 1 << "";
    // Column letters count in either case, so b1 is column 2.
    QTest::newRow("lower-case reference") << QByteArray("<row r=\"1\"><c r=\"b1\"><v>5</v></c></row>")
                                          << none << 1 << 2 << "5";
    QTest::newRow("single-quoted attributes") << QByteArray("<row r='2'><c r='C2' t='inlineStr'><is><t>单引号</t></is></c></row>")
                                              << none << 2 << 3 << "单引号";
}

void WorkbookReaderTest::xlsxCells()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QByteArray, sharedStrings);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    // The row's tag goes into the file name, so no row can read a workbook left by another.
    const QString path = m_dir.filePath(QString("cells-%1.xlsx").arg(QTest::currentDataTag()));
    QVERIFY(WriteXlsx(path, sheetData, sharedStrings));
    WorkbookReader reader;
    // A sheet is selected only if opening worked, and the error text then belongs to whichever
    // step failed.
    QVERIFY2(reader.Open(path) && reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.CellText(row, column), text);
}

// The used range is packed into a QRect: x is the first column, y the first row, width the columns
// and height the rows.
void WorkbookReaderTest::xlsxLayout_data()
{
    QTest::addColumn<QByteArray>("sheetXml");
    QTest::addColumn<QRect>("usedRange");
    QTest::addColumn<QStringList>("cells");

    const QByteArray dimension("<dimension ref=\"A1:Z900\"/>");
    // Cells at B2, D2 and C5 span columns 2 to 4 and rows 2 to 5, hence QRect(2, 2, 3, 4).
    const QByteArray rows("<sheetData><row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>左</t></is></c>"
                          "<c r=\"D2\"><v>4</v></c></row><row r=\"5\"><c r=\"C5\" t=\"s\"><v>0</v></c></row></sheetData>");
    // Each entry reads "row,column=text"; nothing after the equals sign means that the cell must
    // read empty.
    const QStringList gaps{ "2,2=左", "2,3=", "2,4=4", "3,2=", "4,3=", "5,3=共享", "5,4=" };
    QTest::newRow("without dimension") << rows << QRect(2, 2, 3, 4) << gaps;
    QTest::newRow("dimension larger than the cells") << dimension + rows << QRect(2, 2, 3, 4) << gaps;
    QTest::newRow("dimension smaller than the cells")
        << QByteArray("<dimension ref=\"B2\"/>") + rows << QRect(2, 2, 3, 4) << gaps;
    // The bounds have to be kept as minimum and maximum. C5, E2 and B2 give columns 2 to 5 and
    // rows 2 to 5, although the first cell met is neither the top nor the left one.
    QTest::newRow("rows out of order")
        << QByteArray("<sheetData><row r=\"5\"><c r=\"C5\"><v>5</v></c></row><row r=\"2\"><c r=\"E2\"><v>2</v></c>"
                      "<c r=\"B2\"><v>1</v></c></row></sheetData>")
        << QRect(2, 2, 4, 4) << QStringList{ "2,2=1", "2,5=2", "5,3=5", "3,3=" };
    QTest::newRow("later cell replaces earlier")
        << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row></sheetData>")
        << QRect(1, 1, 1, 1) << QStringList{ "1,1=2" };
    // A1 has only a style, C1 an empty text and row 9 no cells, so B1 alone makes up the range.
    QTest::newRow("empty cells do not count")
        << QByteArray("<sheetData><row r=\"1\"><c r=\"A1\" s=\"3\"/><c r=\"B1\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t/></is></c>"
                      "</row><row r=\"9\" spans=\"1:3\"/></sheetData>")
        << QRect(2, 1, 1, 1) << QStringList{ "1,2=1", "1,1=", "9,1=" };
    // Without cells the range still starts at (1, 1), but both counts are 0.
    QTest::newRow("empty sheet") << QByteArray("<sheetData/>") << QRect(1, 1, 0, 0) << QStringList{ "1,1=" };
    // Line ends between elements are not cell text, the merged range does not widen the used one,
    // and the c element outside sheetData must not be read as a cell.
    QTest::newRow("elements around the data")
        << QByteArray("<sheetPr><outlinePr summaryBelow=\"0\"/></sheetPr><sheetViews><sheetView workbookViewId=\"0\">"
                      "<selection activeCell=\"A1\"/></sheetView></sheetViews><sheetData>\n  <row r=\"1\">\n"
                      "    <c r=\"A1\" t=\"s\">\n      <v>0</v>\n    </c>\n  </row>\n</sheetData>"
                      "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"
                      "<extLst><ext uri=\"{x}\"><x14:c xmlns:x14=\"urn:x\">9</x14:c></ext></extLst>")
        << QRect(1, 1, 1, 1) << QStringList{ "1,1=共享" };
}

// Whole worksheets: the used range comes from the cells alone (never from <dimension>),
// cells between and around the stored ones read empty.
void WorkbookReaderTest::xlsxLayout()
{
    QFETCH(QByteArray, sheetXml);
    QFETCH(QRect, usedRange);
    QFETCH(QStringList, cells);
    const QString path = m_dir.filePath(QString("layout-%1.xlsx").arg(QTest::currentDataTag()));
    QVERIFY(WriteXlsxSheet(path, sheetXml, "<si><t>共享</t></si>"));
    WorkbookReader reader;
    QVERIFY2(reader.Open(path) && reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    // The rectangle takes the column first, while CellText below takes the row first.
    QCOMPARE(QRect(reader.FirstColumn(), reader.FirstRow(), reader.ColumnCount(), reader.RowCount()), usedRange);
    for (const QString &cell : cells) {
        // "2,3=" gives row 2, column 3 and an empty expected text. Everything after the first
        // equals sign belongs to the text.
        const QStringList position = cell.section('=', 0, 0).split(',');
        QCOMPARE(reader.CellText(position.at(0).toInt(), position.at(1).toInt()), cell.section('=', 1));
    }
}

// Each row holds the complete bytes of a worksheet part, so the byte-order mark and the
// declaration reach the reader untouched.
void WorkbookReaderTest::xlsxEncodings_data()
{
    QTest::addColumn<QByteArray>("part");

    // The sample mixes a Latin letter outside ASCII with Chinese characters, so decoding with the
    // wrong codec shows up in the comparison.
    const QString sheet = QString::fromUtf8(
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Zürich 北京</t></is></c></row></sheetData></worksheet>");
    const QByteArray utf8 = sheet.toUtf8();
    QTest::newRow("UTF-8 without declaration") << utf8;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>") + utf8;
    QByteArray utf16("\xFF\xFE");
    const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + sheet;
    // utf16() yields code units in the byte order of the host, so the FF FE mark above fits a
    // little-endian machine. Each unit takes two bytes, hence the doubled size.
    utf16.append(reinterpret_cast<const char *>(declared.utf16()), declared.size() * 2);
    QTest::newRow("UTF-16 with byte-order mark") << utf16;
    // No byte-order mark here, so the declaration alone names the codec. It is plain ASCII and can
    // be read before the codec is known.
    QTest::newRow("GB18030 declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"GB18030\"?>")
               + QTextCodec::codecForName("GB18030")->fromUnicode(sheet);
}

// Worksheets in other encodings than UTF-8 are read as their declaration or byte-order mark says.
void WorkbookReaderTest::xlsxEncodings()
{
    QFETCH(QByteArray, part);
    const QString path = m_dir.filePath(QString("encoding-%1.xlsx").arg(QTest::currentDataTag()));
    QVERIFY(WriteXlsxWithSheetPart(path, part));
    WorkbookReader reader;
    QVERIFY2(reader.Open(path) && reader.SelectSheet(0), qPrintable(reader.ErrorText()));
    QCOMPARE(reader.CellText(1, 1), QString::fromUtf8("Zürich 北京"));
}

// The files are written while the rows are listed, which relies on initTestCase having left
// table.xls in the directory. The reason is a fragment of the error text, enough to tell the kinds
// of refusal apart.
void WorkbookReaderTest::refused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");

    const QString dir = m_dir.path() + '/';
    // A familiar extension does not help: plain text is turned down as no workbook at all, not as
    // a damaged one.
    QVERIFY(WriteText(dir + "notes.xls", "序号,用户名\n1,张三\n"));
    QTest::newRow("text file named .xls") << "notes.xls" << "不是 Excel 工作簿";
    QVERIFY(WriteText(dir + "empty.xlsx", ""));
    QTest::newRow("empty file") << "empty.xlsx" << "不是 Excel 工作簿";

    QFile whole(dir + "table.xls");
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Half a file still begins like a real .xls, so it is recognised first and then found damaged.
    QVERIFY(WriteText(dir + "truncated.xls", bytes.left(bytes.size() / 2)));
    QTest::newRow("truncated .xls") << "truncated.xls" << "已损坏";
    // The first 512 bytes are the header of the compound file, so everything it refers to is gone.
    QVERIFY(WriteText(dir + "header-only.xls", bytes.left(512)));
    QTest::newRow(".xls header only") << "header-only.xls" << "已损坏";

    // This row writes nothing itself. The file must already be in the directory, or the reason
    // would be that of the missing file below.
    QTest::newRow("huge .xls") << "huge.xls" << "过大";

    // The first four bytes are the signature of a ZIP entry, so the file passes as .xlsx and fails
    // only when the archive is read.
    QVERIFY(WriteText(dir + "broken.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(300, 'x')));
    QTest::newRow("broken zip") << "broken.xlsx" << "已损坏";

    // Blanks between elements are valid XML, so the size of the unpacked part is the only reason
    // left to refuse it. The padding alone is 1024 bytes over the limit.
    const QByteArray padding(WorkbookLimits::MaxEntryBytes + 1024, ' ');
    QVERIFY(WriteXlsx(dir + "bomb.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + padding));
    QTest::newRow("zip bomb") << "bomb.xlsx" << "解压后超过 64 MiB";

    // XFD is column 16384, and XFE comes to 24 * 676 + 6 * 26 + 5 = 16385, one too many.
    QVERIFY(WriteXlsx(dir + "wide.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c></row>"));
    QTest::newRow("column beyond XFD") << "wide.xlsx" << "16384 列";

    // Only two cells are stored, but the range they span is 26 * 40000 = 1040000 cells. The limit
    // applies to the range, not to the number of stored cells.
    QVERIFY(WriteXlsx(dir + "sparse.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                          "<row r=\"40000\"><c r=\"Z40000\"><v>2</v></c></row>"));
    QTest::newRow("used range over a million cells") << "sparse.xlsx" << "1000000 个单元格";

    QVERIFY(WriteXlsx(dir + "badxml.xlsx", "<row r=\"1\"><c r=\"A1\"><v>1</c></row>"));
    QTest::newRow("broken sheet xml") << "badxml.xlsx" << "已损坏";

    // The digits come before the letter, so this names no cell. It is refused rather than skipped
    // or placed by guesswork.
    QVERIFY(WriteXlsx(dir + "badref.xlsx", "<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"));
    QTest::newRow("bad cell reference") << "badref.xlsx" << "已损坏";

    // Each fragment breaks one rule of XML or of cell references. The description serves both as
    // the row's tag and as part of the file name.
    const QList<QPair<const char *, QByteArray>> brokenSheets = {
        { "end tag of another element", "<row r=\"1\"><c r=\"A1\"><v>1</v></row></c>" },
        { "unclosed element", "<row r=\"1\"><c r=\"A1\"><v>1</v></c>" },
        { "unquoted attribute", "<row r=1><c r=\"A1\"><v>1</v></c></row>" },
        { "attribute without value", "<row r><c r=\"A1\"><v>1</v></c></row>" },
        { "unknown entity", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&nbsp;</t></is></c></row>" },
        { "bare ampersand", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a & b</t></is></c></row>" },
        { "reference to no character", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&#0;</t></is></c></row>" },
        { "unterminated comment", "<row r=\"1\"><!-- <c r=\"A1\"><v>1</v></c></row>" },
        { "unterminated CDATA", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[x</t></is></c></row>" },
        { "less-than in attribute", "<row r=\"1\"><c r=\"A<1\"><v>1</v></c></row>" },
        { "cell reference with sign", "<row r=\"1\"><c r=\"A+1\"><v>1</v></c></row>" },
    };
    for (const auto &sheet : brokenSheets) {
        // Blanks become hyphens: "bare ampersand" is stored as broken-bare-ampersand.xlsx.
        const QString name = QString("broken-%1.xlsx").arg(QString(sheet.first).replace(' ', '-'));
        QVERIFY(WriteXlsx(dir + name, sheet.second));
        QTest::newRow(sheet.first) << name << "已损坏";
    }
    // The declaration is legal XML, yet a worksheet that carries one is refused, so no entity
    // defined there ever has to be expanded.
    QVERIFY(WriteXlsxSheet(dir + "doctype.xlsx", "<sheetData/>", QByteArray(), "<!DOCTYPE worksheet [<!ENTITY x \"y\">]>"));
    QTest::newRow("document type declaration") << "doctype.xlsx" << "已损坏";
    // The sheet itself is well formed here and in the next row; only what follows the root element
    // is wrong, so reading must go on to the end of the part.
    QVERIFY(WriteXlsxSheet(dir + "tworoots.xlsx", "<sheetData/>", QByteArray(), QByteArray(), "<worksheet/>"));
    QTest::newRow("second root element") << "tworoots.xlsx" << "已损坏";
    QVERIFY(WriteXlsxSheet(dir + "trailing.xlsx", "<sheetData/>", QByteArray(), QByteArray(), "text"));
    QTest::newRow("text after the root element") << "trailing.xlsx" << "已损坏";
    // A shared string table that cannot be parsed refuses the workbook, unlike an index outside a
    // sound table, which just reads empty.
    QVERIFY(WriteXlsx(dir + "badstrings.xlsx", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                      "<si><t>x</si>"));
    QTest::newRow("broken shared strings") << "badstrings.xlsx" << "已损坏";
    // An encoding without a codec is an error; the reader must not fall back to UTF-8, although
    // these bytes would be readable that way.
    QVERIFY(WriteXlsxWithSheetPart(dir + "badcodec.xlsx", "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?><worksheet/>"));
    QTest::newRow("unknown encoding") << "badcodec.xlsx" << "已损坏";

    // No file is written for this row, and its reason has to differ from that of a damaged one.
    QTest::newRow("missing file") << "absent.xlsx" << "找不到工作簿";
}

void WorkbookReaderTest::refused()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    WorkbookReader reader;
    // The refusal may come from either call, so the test does not depend on which of them notices
    // the damage.
    const bool read = reader.Open(m_dir.filePath(fileName)) && reader.SelectSheet(0);
    QVERIFY(!read);
    QVERIFY2(reader.ErrorText().contains(reason), qPrintable(reader.ErrorText()));
    QVERIFY2(reader.ErrorText().contains(fileName), qPrintable(reader.ErrorText()));
    // After a refusal no rows may remain, not even those read before the damage was met.
    QCOMPARE(reader.RowCount(), 0);
}

// The reader is tested without widgets, so no display is needed; QRect belongs to QtCore.
QTEST_GUILESS_MAIN(WorkbookReaderTest)
#include "tst_workbookreader.moc"
