/*
 * Runs the workbook engine on real files: reading .xls and .xlsx, joining cells into row text and
 * splitting it again, exporting a table widget, and refusing bad input. Every test function and
 * every data row starts with fresh fixture workbooks in its own temporary folder, so a test may
 * overwrite them freely. Exports are checked by opening the written file again, either with the
 * engine or directly with WorkbookReader.
 */
#include "tests/common/WorkbookFixtures.h"

#include "common/platform/ExcelEngine.h"
#include "common/platform/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkbookFixtures;

namespace {

// A user table as the user window shows it: seven headers, two rows, one item missing.
void FillUserTable(QTableWidget *table)
{
    const QStringList headers{ "序号", "用户名", "学号", "密码", "用户类型", "是否在线", "所属班级(团体/ID)" };
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(2);
    const QStringList first{ "1", "张三", "2026001", "", "学生", "离线", "一班" };
    const QStringList second{ "2", "李四+王", "2026002", "", "教师", "在线" };
    // The table takes ownership of the items. The second row has six texts for seven columns, so
    // its last cell has no item at all, unlike the password cells, whose items hold empty text.
    for (int c = 0; c < first.size(); ++c)
        table->setItem(0, c, new QTableWidgetItem(first.at(c)));
    for (int c = 0; c < second.size(); ++c)
        table->setItem(1, c, new QTableWidgetItem(second.at(c)));
}

} // namespace

class ExcelEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readAllRows_data();
    void readAllRows();
    void headerOnlySheet();
    void rowTextRoundTrip_data();
    void rowTextRoundTrip();
    void importLeavesFileUntouched();
    void exportTable_data();
    void exportTable();
    void exportReplacesExistingWorkbook();
    void exportIntoMissingFolderFails();
    void openRefused_data();
    void openRefused();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test function and each data row. Resetting the pointer deletes
// the previous folder with all its files.
void ExcelEngineTest::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteTableXls(m_dir->path()));
    QVERIFY(WriteTableXlsx(m_dir->filePath("table.xlsx")));
}

void ExcelEngineTest::readAllRows_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("xls") << "table.xls";
    QTest::newRow("xlsx") << "table.xlsx";
}

void ExcelEngineTest::readAllRows()
{
    QFETCH(QString, fileName);
    ExcelEngine engine(m_dir->filePath(fileName));
    QVERIFY2(engine.Open(1, false), qPrintable(engine.ErrorText()));
    // The used range starts at row 3, column 2, and GetCell counts in sheet coordinates from 1,
    // not relative to that range. So (3, 2) is the first header and (1, 1) lies outside and gives
    // an invalid QVariant.
    QCOMPARE(engine.GetStartRow(), 3);
    QCOMPARE(engine.GetStartColumn(), 2);
    QCOMPARE(engine.GetRowCount(), 4);
    QCOMPARE(engine.GetColumnCount(), 4);
    QCOMPARE(engine.GetCell(3, 2).toString(), QString("序号"));
    QVERIFY(!engine.GetCell(1, 1).isValid());

    // ReadAllRows appends to the list and leaves out the header row: four rows in the sheet add
    // three texts behind "kept". An empty last cell still leaves its separator, as in "0.1+".
    QStringList rows{ "kept" };
    QVERIFY(engine.ReadAllRows(rows));
    QCOMPARE(rows, QStringList({ "kept", "1+调度台 A+13800138000+主用链路", "2+内联文本+0.1+",
                                 "3+  前后空格  +-2.5+a^^b" }));

    // An open engine can be opened again on another sheet. If that fails it ends up closed and
    // does not fall back to the sheet it had before.
    QVERIFY(engine.Open(2, false));
    QCOMPARE(engine.GetCell(1, 1).toString(), QString("second"));
    QVERIFY(!engine.Open(3, false));
    QVERIFY(!engine.IsOpen());
    rows.clear();
    QVERIFY(!engine.ReadAllRows(rows));
    QVERIFY(rows.isEmpty());
}

void ExcelEngineTest::headerOnlySheet()
{
    const QString path = m_dir->filePath("header.xlsx");
    // A sheet with nothing but its header is a valid import with no rows, not an error.
    QVERIFY(WriteXlsx(path, "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>序号</t></is></c></row>"));
    ExcelEngine engine(path);
    QVERIFY(engine.Open(1, false));
    QStringList rows;
    QVERIFY(engine.ReadAllRows(rows));
    QVERIFY(rows.isEmpty());
}

void ExcelEngineTest::rowTextRoundTrip_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("rowText");
    QTest::addColumn<bool>("blank");
    QTest::newRow("plain") << QStringList{ "1", "张三", "2026001" } << "1+张三+2026001" << false;
    // The plus sign separates cells, so a plus inside a cell is written as ^^ and a caret as ^0.
    // After a caret comes either ^ or 0, which lets the text be read back in pairs from the left.
    QTest::newRow("plus") << QStringList{ "a+b", "+" } << "a^^b+^^" << false;
    QTest::newRow("carets") << QStringList{ "a^b", "^", "^^", "b^" } << "a^0b+^0+^0^0+b^0" << false;
    // "^+" becomes ^0 followed by ^^; the pairs keep this apart from other mixes of carets and
    // zeros.
    QTest::newRow("caret and zero") << QStringList{ "^0", "^+" } << "^00+^0^^" << false;
    // Empty text stands for one empty cell, not for a row without cells.
    QTest::newRow("one empty cell") << QStringList{ "" } << "" << true;
    QTest::newRow("empty cells") << QStringList{ "", "", "" } << "++" << true;
    // The ideographic space U+3000 counts as white space too, so such a row is blank.
    QTest::newRow("white space") << QStringList{ " ", "\t", "", "\u3000" } << " +\t++\u3000" << true;
    QTest::newRow("one visible cell") << QStringList{ " ", "", "x" } << " ++x" << false;
}

// RowCells gives back exactly the cells RowText joined; RowIsBlank tells rows of blank cells.
void ExcelEngineTest::rowTextRoundTrip()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, rowText);
    QFETCH(bool, blank);
    QCOMPARE(ExcelEngine::RowText(cells), rowText);
    QCOMPARE(ExcelEngine::RowCells(rowText), cells);
    QCOMPARE(ExcelEngine::RowIsBlank(rowText), blank);
}

void ExcelEngineTest::importLeavesFileUntouched()
{
    const QString path = m_dir->filePath("table.xls");
    const QByteArray before = FileBytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    // Hidden files are listed as well, so a lock or temporary file left beside the workbook would
    // be noticed.
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    {
        ExcelEngine engine(path);
        QVERIFY(engine.Open(1, false));
        QStringList rows;
        QVERIFY(engine.ReadAllRows(rows));
        QVERIFY(engine.Close());
        // Left open on purpose: the closing brace destroys the engine, and that must not write to
        // the file either.
        QVERIFY(engine.Open(1, false));
    }
    QCOMPARE(FileBytes(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), files);
}

void ExcelEngineTest::exportTable_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("written");
    QTest::newRow("xlsx") << "users.xlsx" << "users.xlsx";
    // Exports are written as .xlsx. A name ending in .xls, in either case, gets the new ending,
    // and NoticeText tells the user the path really used.
    QTest::newRow("xls name") << "users.xls" << "users.xlsx";
    QTest::newRow("XLS name") << "USERS.XLS" << "USERS.xlsx";
}

void ExcelEngineTest::exportTable()
{
    QFETCH(QString, asked);
    QFETCH(QString, written);
    QTableWidget table;
    FillUserTable(&table);
    ExcelEngine engine(m_dir->filePath(asked));
    // The file does not exist yet; opening still succeeds, so that a new workbook can be exported.
    QVERIFY(engine.Open(1, false));
    QVERIFY2(engine.WriteTable(&table), qPrintable(engine.ErrorText()));
    QVERIFY(engine.Close());
    QCOMPARE(engine.SavedFileName(), m_dir->filePath(written));
    QCOMPARE(engine.NoticeText().isEmpty(), asked == written);
    if (asked != written) {
        QVERIFY(engine.NoticeText().contains(m_dir->filePath(written)));
        QVERIFY(!QFile::exists(m_dir->filePath(asked)));
    }

    QCOMPARE(WorkbookReader::DetectFormat(m_dir->filePath(written)), WorkbookReader::Format::Xlsx);
    ExcelEngine reading(m_dir->filePath(written));
    QVERIFY(reading.Open(1, false));
    QCOMPARE(reading.GetCell(1, 7).toString(), QString("所属班级(团体/ID)"));
    QStringList rows;
    QVERIFY(reading.ReadAllRows(rows));
    // The empty password shows as two separators in a row, the missing item as a trailing one, and
    // the plus in the second name as ^^.
    QCOMPARE(rows, QStringList({ "1+张三+2026001++学生+离线+一班", "2+李四^^王+2026002++教师+在线+" }));
}

void ExcelEngineTest::exportReplacesExistingWorkbook()
{
    const QString path = m_dir->filePath("table.xlsx");
    QTableWidget table;
    FillUserTable(&table);
    ExcelEngine engine(path);
    QVERIFY(engine.Open(1, false));
    QVERIFY(engine.WriteTable(&table));
    QVERIFY(engine.Close());

    WorkbookReader reader;
    QVERIFY(reader.Open(path));
    // The fixture had a second sheet and began at row 3. One sheet starting at row 1 shows that
    // the export replaces the workbook and does not merge into it.
    QCOMPARE(reader.SheetCount(), 1);
    // WorkbookReader counts sheets from 0, while the engine's Open counts them from 1.
    QVERIFY(reader.SelectSheet(0));
    QCOMPARE(reader.FirstRow(), 1);
    QCOMPARE(reader.RowCount(), 3);
    // The old workbook had its first data row here; the export ends at row 3, so any text left
    // would be a remnant.
    QCOMPARE(reader.CellText(4, 3), QString());
    QCOMPARE(reader.CellText(2, 2), QString("张三"));
}

void ExcelEngineTest::exportIntoMissingFolderFails()
{
    QTableWidget table;
    FillUserTable(&table);
    ExcelEngine engine(m_dir->filePath("absent/users.xlsx"));
    // The missing folder is not noticed on opening; the failure comes with WriteTable, and Close
    // reports it again.
    QVERIFY(engine.Open(1, false));
    QVERIFY(!engine.WriteTable(&table));
    QVERIFY(!engine.ErrorText().isEmpty());
    QVERIFY(!engine.Close());
    QVERIFY(!QFile::exists(m_dir->filePath("absent/users.xlsx")));
}

void ExcelEngineTest::openRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("sheet");
    QTest::newRow("empty path") << QString() << 1;
    QTest::newRow("missing sheet") << "table.xlsx" << 3;
    QTest::newRow("sheet 0") << "table.xls" << 0;
    QTest::newRow("huge .xls") << "huge.xls" << 1;
}

void ExcelEngineTest::openRefused()
{
    QFETCH(QString, fileName);
    QFETCH(int, sheet);
    // An empty name is passed on as it is, because filePath would turn it into the path of the
    // folder.
    ExcelEngine engine(fileName.isEmpty() ? QString() : m_dir->filePath(fileName));
    QVERIFY(!engine.Open(sheet, false));
    QVERIFY(!engine.IsOpen());
    QVERIFY(!engine.ErrorText().isEmpty());
    // After a refused Open the engine must reject edits and report no rows, so a caller that
    // missed the error cannot work on stale data.
    QVERIFY(!engine.SetCell(1, 1, "x"));
    QCOMPARE(engine.GetRowCount(), 0);
}

// QTableWidget is a widget and needs a QApplication, which this macro creates.
QTEST_MAIN(ExcelEngineTest)
#include "tst_excelengine.moc"
