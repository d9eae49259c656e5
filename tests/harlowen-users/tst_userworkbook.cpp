/*
 * Tests the import and export of users as workbooks, from the management window down to the
 * parsing of a single row. init() stores teacher t1 and student s1 and sets class key C1, so
 * counts start from 2. Window cases go through ManageWindow, which answers the file dialog by a
 * DialogSeam handler, clicks the real button and, for an import, waits for the window's title to
 * report completion. Other cases run DbProcessThread directly and read its error text and refusals
 * after it has finished, or call UserSheetRow alone. Workbooks come from the engine, from a Python
 * script for .xls, or from hand-written sheet XML.
 */
#include "common/widgets/DialogSeam.h"
#include "common/ScrambledLineFile.h"
#include "common/platform/ExcelEngine.h"
#include "tests/common/WorkbookFixtures.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DbProcessThread.h"
#include "harlowen/users/DlgUserManage.h"
#include "harlowen/users/UserSheetRow.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

using Rows = QList<QVariantList>;

void WriteClassKey(const QString &key)
{
    QDir().mkpath(QStringLiteral("ResultRecord"));
    QString scrambled = key;
    ScrambledLineFile(QStringLiteral("ResultRecord/SecretKeyDate.dat"), 0, scrambled);
}

// List indexes count from 0 and cells from 1, hence the + 1. A null value is skipped, so its cell
// is not set; rows may differ in length.
bool WriteXlsx(const QString &path, const Rows &rows)
{
    ExcelEngine engine(path);
    if (!engine.Open(1, false))
        return false;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            if (!rows.at(r).at(c).isNull() && !engine.SetCell(r + 1, c + 1, rows.at(r).at(c)))
                return false;
        }
    }
    return engine.Save() && engine.Close();
}

// Writes the rows as JSON beside the target and lets a Python script turn them into an .xls file.
// A null value becomes a JSON null. output receives what the script printed, errors included, so
// that a failed run can be explained in the test's message; a run longer than 60 seconds counts as
// failed.
bool WriteXls(const QString &path, const Rows &rows, QString *output)
{
    QJsonArray table;
    for (const QVariantList &row : rows)
        table.append(QJsonArray::fromVariantList(row));
    QFile json(path + QStringLiteral(".json"));
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(table).toJson()) < 0)
        return false;
    // Closing flushes the data to disk before the script opens the file.
    json.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(BREVIK_SOURCE_DIR "/tests/harlowen-users/fixtures/make_user_xls.py"), path,
                   json.fileName()});
    const bool done = process.waitForFinished(60000) && process.exitCode() == 0;
    *output = QString::fromUtf8(process.readAll());
    return done;
}

// The order is binding: the import compares titles by position and rejects the workbook when one
// is wrong, for example when column 3 is not “学号”.
QVariantList Header()
{
    return {QString::fromUtf8("序号"), QString::fromUtf8("用户名"), QString::fromUtf8("学号"), QString::fromUtf8("密码"),
            QString::fromUtf8("用户类型"), QString::fromUtf8("是否在线"), QString::fromUtf8("所属班级(团体/ID)")};
}

struct ManageWindow
{
    explicit ManageWindow(const UserInfo_t &actor) : window(QString(), actor) {}
    bool Loaded()
    {
        // Loading ends after the constructor or the click has returned, so this polls the title
        // while events go on being processed.
        return QTest::qWaitFor([&] { return window.windowTitle() == QString::fromUtf8("用户管理流程完成"); }, 60000);
    }
    void Click(const char *name)
    {
        QTest::mouseClick(window.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    // Chooses the file in the file dialog the button asks for (an open dialog for the import,
    // a save dialog otherwise), clicks the button and waits for the reload.
    bool Run(const char *button, const QString &path)
    {
        const bool import = QLatin1String(button) == QLatin1String("btnImportUser");
        const DialogSeam::Kind expected = import ? DialogSeam::OpenFile : DialogSeam::SaveFile;
        int asked = 0;
        // A request of the wrong kind gets an empty list, as if the dialog had been cancelled, so
        // a button that opens the wrong dialog doesn't receive the path.
        DialogSeam::SetHandler([path, expected, &asked](const DialogSeam::Request &request) {
            ++asked;
            return request.kind == expected ? QStringList{path} : QStringList();
        });
        // Clears the title left by the previous load; otherwise Loaded() would return at once,
        // before the import has finished.
        window.setWindowTitle(QString());
        Click(button);
        // The handler refers to the local variable asked, so it has to be removed before Run
        // returns.
        DialogSeam::SetHandler({});
        return asked == 1 && (!import || Loaded());
    }
    QTableWidget *Table() { return window.findChild<QTableWidget *>(QStringLiteral("userTableWidget")); }
    DlgUserManage window;
};

// A box can report several lines, so this gives one entry per line across the boxes. Without boxes
// the result is a list with one empty string, not an empty list.
QStringList Texts(const BoxRecorder &boxes)
{
    return boxes.Texts().join(QLatin1Char('\n')).split(QLatin1Char('\n'));
}

} // namespace

class UserWorkbookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void import_data();
    void import();
    void corruptWorkbookCreatesNoUser();
    void exportThenImportRefusesRowsWithoutPassword();
    void exportToXlsWritesXlsxBesideIt();
    void rowParsing_data();
    void rowParsing();
    void importKeepsCellsExactly_data();
    void importKeepsCellsExactly();
    void importNamesEveryRefusal_data();
    void importNamesEveryRefusal();
    void fileDialogTitles_data();
    void fileDialogTitles();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    UserInfo_t m_teacher;
};

void UserWorkbookTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("book0")));
}

void UserWorkbookTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("book%1").arg(++m_serial)));
    WriteClassKey(QStringLiteral("C1"));
    m_teacher = User(QStringLiteral("t1"), QStringLiteral("pw"), UserTypeTeacher, QStringLiteral("C1"), "Teacher");
    QVERIFY(InsertRow(m_teacher));
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"), "Old")));
}

void UserWorkbookTest::import_data()
{
    QTest::addColumn<bool>("xls");
    QTest::newRow("xlsx") << false;
    QTest::newRow("xls") << true;
}

void UserWorkbookTest::import()
{
    QFETCH(bool, xls);
    // The header is sheet row 1, so the record numbered 3 sits in row 4, the one that the message
    // about the missing password names. Records 1, 6 and 8 are to be stored; the others each meet
    // a different refusal: id taken, no password, dash in the name, no id, no right to create an
    // administrator.
    const Rows rows = {
        Header(),
        {1, QString::fromUtf8("张三"), 2024001, QStringLiteral("abc"), QString::fromUtf8("学生"), QString::fromUtf8("离线"),
         QStringLiteral("C9")},
        {2, QStringLiteral("Again"), QStringLiteral("s1"), QStringLiteral("x"), QString::fromUtf8("学生"), QVariant(),
         QStringLiteral("C9")},
        {3, QStringLiteral("NoPassword"), QStringLiteral("s7"), QVariant(), QString::fromUtf8("学生"), QVariant(),
         QStringLiteral("C9")},
        {4, QStringLiteral("Li-Na"), QStringLiteral("s8"), QStringLiteral("x"), QString::fromUtf8("学生"), QVariant(),
         QStringLiteral("C9")},
        {5, QStringLiteral("NoId"), QVariant(), QStringLiteral("x")},
        {6, QStringLiteral("a+b"), QStringLiteral(" s9 "), QStringLiteral(" pw9 "), QString::fromUtf8("评委"), QVariant(),
         QStringLiteral("C9")},
        {7, QStringLiteral("Boss"), QStringLiteral("b1"), QStringLiteral("x"), QString::fromUtf8("管理员"), QVariant(),
         QStringLiteral("C9")},
        {8, QStringLiteral("x'); DROP TABLE tb_common_user; /*"), QStringLiteral("q1"), QStringLiteral("x"),
         QString::fromUtf8("学生"), QVariant(), QStringLiteral("C9")},
    };
    const QString path = m_dir.filePath(xls ? QStringLiteral("users.xls") : QStringLiteral("users.xlsx"));
    QString output;
    QVERIFY2(xls ? WriteXls(path, rows, &output) : WriteXlsx(path, rows), qPrintable(output));
    QFile source(path);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Kept for the comparison at the end: an import has to leave the workbook unchanged, byte for
    // byte.
    const QByteArray original = source.readAll();
    source.close();

    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QVERIFY(manage.Run("btnImportUser", path));

    // The id was written as a number and must come back as its plain digits, without a fraction or
    // an exponent.
    const UserInfo_t zhang = StoredRow(QStringLiteral("2024001"));
    QCOMPARE(zhang.user_name, QString::fromUtf8("张三"));
    QCOMPARE(zhang.user_password, Stored(QStringLiteral("abc")));
    QCOMPARE(zhang.user_type, int(UserTypeStudent));
    QCOMPARE(zhang.user_class, QStringLiteral("C1"));
    QCOMPARE(zhang.user_projectid, QStringLiteral("default_projecId_0001"));
    QVERIFY(!zhang.user_online);
    const UserInfo_t trimmed = StoredRow(QStringLiteral("s9"));
    QCOMPARE(trimmed.user_name, QStringLiteral("a+b"));
    QCOMPARE(trimmed.user_password, Stored(QStringLiteral("pw9")));
    // The quote and the SQL text in the name must arrive as ordinary characters; the row counts
    // that follow also need the table to be still there.
    QCOMPARE(StoredRow(QStringLiteral("q1")).user_name, QStringLiteral("x'); DROP TABLE tb_common_user; /*"));
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("Old"));
    for (const QString &refused : QStringList{"s7", "s8", "b1"})
        QVERIFY2(StoredRow(refused).user_id.isEmpty(), qPrintable(refused));
    // t1 and s1 from init() plus 2024001, s9 and q1.
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 5);

    const QStringList texts = Texts(boxes);
    QVERIFY(texts.contains(QString::fromUtf8("第4行：密码为空，未导入")));
    QVERIFY(texts.contains(QString::fromUtf8("第5行：用户名不能包含“-”，未导入")));
    QVERIFY(texts.contains(QString::fromUtf8("当前用户Id:s1;用户名:Again已存在，请更换ID！")));
    QVERIFY(texts.contains(QString::fromUtf8("学号b1（Boss）：权限不足：不能操作该用户！")));
    QVERIFY(texts.contains(QString::fromUtf8("第6行：学号为空（公式单元格须保存计算结果），未导入")));
    // The result says where the class comes from: the workbook's C9 is not taken.
    QCOMPARE(boxes.Texts().first(), DlgUserManage::ImportDoneText());
    // One line for the result and five for the refused records.
    QCOMPARE(texts.size(), 6);
    QCOMPARE(manage.Table()->rowCount(), 5);

    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(source.readAll(), original);
}

void UserWorkbookTest::corruptWorkbookCreatesNoUser()
{
    // The content begins like a zip archive, which an .xlsx file is, but holds no workbook, so a
    // check of the first bytes alone would not detect it.
    QVERIFY(m_dir.writeFile(QStringLiteral("broken.xlsx"), "PK\x03\x04 this is not a workbook"));
    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    DialogSeam::SetHandler([this](const DialogSeam::Request &) { return QStringList{m_dir.filePath("broken.xlsx")}; });
    manage.Click("btnImportUser");
    DialogSeam::SetHandler({});
    // Waits for the box, as the import reports its failure after the click has returned.
    QTRY_COMPARE(boxes.Boxes().size(), 1);
    QVERIFY(boxes.Texts().first().startsWith(QString::fromUtf8("用户文件无法读取，未导入任何用户")));
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 2);
}

void UserWorkbookTest::exportThenImportRefusesRowsWithoutPassword()
{
    BoxRecorder boxes;
    const QString path = m_dir.filePath(QStringLiteral("export.xlsx"));
    {
        ManageWindow manage(m_teacher);
        QVERIFY(manage.Loaded());
        QVERIFY(manage.Run("btnSaveUser", path));
        QCOMPARE(boxes.Boxes().size(), 0);
    }
    ExcelEngine engine(path);
    QVERIFY(engine.Open(1, false));
    QCOMPARE(engine.GetCell(1, 3).toString(), QString::fromUtf8("学号"));
    QCOMPARE(engine.GetCell(1, 4).toString(), QString::fromUtf8("密码"));
    // Sorted because the order of the exported rows is not part of what is checked.
    QStringList ids = {engine.GetCell(2, 3).toString(), engine.GetCell(3, 3).toString()};
    ids.sort();
    QCOMPARE(ids, QStringList({"s1", "t1"}));
    QVERIFY(engine.GetCell(2, 4).toString().isEmpty() && engine.GetCell(3, 4).toString().isEmpty());
    QCOMPARE(engine.GetCell(2, 6).toString(), QString::fromUtf8("离线"));
    engine.Close();

    // With s1 gone, the import would have to create it again, but the export left the password
    // cells empty. t1 still exists and is refused for its password too, not for its id, so the
    // password check comes first.
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_user WHERE user_id = ?"), {Stored(QStringLiteral("s1"))}));
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QVERIFY(manage.Run("btnImportUser", path));
    QVERIFY(StoredRow(QStringLiteral("s1")).user_id.isEmpty());
    const QStringList texts = Texts(boxes);
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(0), QString::fromUtf8("工作簿中没有可导入的用户"));
    QVERIFY(texts.at(1).endsWith(QString::fromUtf8("密码为空，未导入")));
    QVERIFY(texts.at(2).endsWith(QString::fromUtf8("密码为空，未导入")));
}

void UserWorkbookTest::exportToXlsWritesXlsxBesideIt()
{
    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    // The file is written under the name list.xlsx, and a box appears, whereas the export to an
    // .xlsx name above shows none.
    QVERIFY(manage.Run("btnSaveUser", m_dir.filePath(QStringLiteral("list.xls"))));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("list.xlsx"))));
    QCOMPARE(boxes.Boxes().size(), 1);
}

void UserWorkbookTest::rowParsing_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<QString>("name");

    // The type cell names both student and teacher, so the result depends on the order in which
    // the words are tested.
    QTest::newRow("teacher wins over student") << QString::fromUtf8("1+N+i1+p+学生教师+离线+X") << true << 1 << "C1" << "N";
    QTest::newRow("student") << QString::fromUtf8("1+N+i1+p+学生+离线+X") << true << 2 << "C1" << "N";
    QTest::newRow("administrator") << QString::fromUtf8("1+N+i1+p+管理员+离线+X") << true << 0 << "C1" << "N";
    QTest::newRow("experiment space") << QString::fromUtf8("1+N+i1+p+实验空间用户++X") << true << 4 << "C1" << "N";
    QTest::newRow("judge reads as student") << QString::fromUtf8("1+N+i1+p+评委++X") << true << 2 << "C1" << "N";
    // With seven cells the class is the C1 passed in, not the X of the sheet; with four cells it
    // stays empty and the type falls back to 2, as for a student.
    QTest::newRow("short row has no class") << "1+N+i1+p" << true << 2 << "" << "N";
    // Cells are joined by +, so a plus sign inside a cell is written ^^ and a caret ^0. Thus a^^b
    // reads as a+b, and a^0^0b in the next row as a^^b.
    QTest::newRow("plus sign in a cell") << "1+a^^b+i1+p+++X" << true << 2 << "C1" << "a+b";
    QTest::newRow("carets kept") << "1+a^0^0b+i1+p+++X" << true << 2 << "C1" << "a^^b";
    QTest::newRow("no id") << "1+N++p" << false << 0 << "" << "";
    QTest::newRow("no name") << "1++i1+p" << false << 0 << "" << "";
    QTest::newRow("three cells") << "1+N+i1" << false << 0 << "" << "";
}

void UserWorkbookTest::rowParsing()
{
    QFETCH(QString, row);
    QFETCH(bool, imported);
    QFETCH(int, type);
    QFETCH(QString, userClass);
    QFETCH(QString, name);
    UserInfo_t user;
    QString problem;
    QCOMPARE(UserSheetRow::FromRowText(row, QStringLiteral("C1"), user, problem), imported);
    // A refused row gives no record to compare, so the remaining columns of its data row are
    // fillers.
    if (!imported)
        return;
    QCOMPARE(user.user_type, type);
    QCOMPARE(user.user_class, userClass);
    QCOMPARE(user.user_name, name);
    QCOMPARE(user.user_id, Stored(QStringLiteral("i1")));
}

void UserWorkbookTest::importKeepsCellsExactly_data()
{
    QTest::addColumn<QString>("name");
    // The names use the characters that have a meaning in the row text of UserSheetRow. Passed on
    // without escaping, a^^b would come back as a+b; in the table it has to match the cell
    // exactly.
    QTest::newRow("plus") << "a+b";
    QTest::newRow("two carets") << "a^^b";
    QTest::newRow("caret") << "a^b";
    QTest::newRow("caret and plus") << "^+^^+";
    QTest::newRow("caret and zero") << "a^0b";
}

void UserWorkbookTest::importKeepsCellsExactly()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(QStringLiteral("exact.xlsx"));
    QVERIFY(WriteXlsx(path, {Header(), {1, name, QStringLiteral("e1"), QStringLiteral("pw")}}));
    DbProcessThread job(path, QStringLiteral("C1"), m_teacher);
    job.start();
    // The results are read once the thread has ended, so nothing is still writing to them.
    QVERIFY(job.wait(30000));
    QCOMPARE(job.ErrorText(), QString());
    QCOMPARE(job.Refusals(), QStringList());
    QCOMPARE(StoredRow(QStringLiteral("e1")).user_name, name);
}

void UserWorkbookTest::importNamesEveryRefusal_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<int>("stored");

    // Builds a cell with its text inline, so the sheet needs no table of shared strings. The value
    // goes into the XML as it is and must not contain characters that need escaping.
    const auto text = [](const char *reference, const char *value) {
        return QByteArray("<c r=\"") + reference + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
    };
    QByteArray header = "<row r=\"1\">";
    const char *const titles[] = {"序号", "用户名", "学号", "密码", "用户类型", "是否在线", "所属班级(团体/ID)"};
    for (int c = 0; c < 7; ++c)
        header += text(QByteArray(1, char('A' + c)).append('1').constData(), titles[c]);
    header += "</row>";
    // Placed in row 9 after a gap: a valid record that must still be imported when an earlier row
    // is refused.
    const QByteArray good = "<row r=\"9\">" + text("B9", "Good") + text("C9", "g1") + text("D9", "pw") + "</row>";
    const QString notImported = QString::fromUtf8("第%1行：%2，未导入");
    const QString noId = QString::fromUtf8("学号为空（公式单元格须保存计算结果）");

    // A wrong title rejects the whole workbook, so even the valid row is not stored; the message
    // quotes the title it found, which is empty in the next case.
    QTest::newRow("column renamed")
        << QByteArray(header).replace("<t>学号</t>", "<t>编号</t>") + good
        << QString::fromUtf8("第3列的标题应为“学号”，此工作簿为“编号”") << QStringList() << 0;
    QTest::newRow("two columns")
        << "<row r=\"1\">" + text("A1", "序号") + text("B1", "用户名") + "</row><row r=\"2\">"
               + text("A2", "1") + text("B2", "Two") + "</row>"
        << QString::fromUtf8("第3列的标题应为“学号”，此工作簿为“”") << QStringList() << 0;
    QTest::newRow("row without id")
        << header + "<row r=\"2\">" + text("B2", "NoId") + text("D2", "pw") + "</row>" + good << QString()
        << QStringList{notImported.arg(2).arg(noId)} << 1;
    QTest::newRow("id as formula without result")
        << header + "<row r=\"2\">" + text("B2", "Formula") + "<c r=\"C2\"><f>B2&amp;\"1\"</f></c>" + text("D2", "pw")
               + "</row>" + good
        << QString() << QStringList{notImported.arg(2).arg(noId)} << 1;
    QTest::newRow("empty name")
        << header + "<row r=\"2\">" + text("C2", "n1") + text("D2", "pw") + "</row>" + good << QString()
        << QStringList{notImported.arg(2).arg(QString::fromUtf8("用户名为空"))} << 1;
    // The first record is stored and the second meets it in the table, so the message is the one
    // for an id already taken.
    QTest::newRow("same id twice")
        << header + good + "<row r=\"10\">" + text("B10", "Twice") + text("C10", "g1") + text("D10", "pw") + "</row>"
        << QString() << QStringList{QString::fromUtf8("当前用户Id:g1;用户名:Twice已存在，请更换ID！")} << 1;
    // A row whose cells are blank is skipped without a message, unlike a row that has a name but
    // no id.
    QTest::newRow("rows of blank cells")
        << header + "<row r=\"2\">" + text("A2", " ") + text("C2", "\t") + "<c r=\"D2\" t=\"inlineStr\"><is><t/></is></c></row>"
               + good
        << QString() << QStringList() << 1;
    QTest::newRow("no importable row")
        << header + "<row r=\"2\">" + text("B2", "NoId") + "</row><row r=\"3\">" + text("C3", "n2")
               + text("D3", "pw") + "</row>"
        << QString()
        << QStringList{QString::fromUtf8("工作簿中没有可导入的用户"), notImported.arg(2).arg(noId),
                       notImported.arg(3).arg(QString::fromUtf8("用户名为空"))}
        << 0;
}

// Every row that is not imported is named with its row number and the reason.
void UserWorkbookTest::importNamesEveryRefusal()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(QString, error);
    QFETCH(QStringList, refusals);
    QFETCH(int, stored);
    const QString path = m_dir.filePath(QStringLiteral("refusals.xlsx"));
    QVERIFY(WorkbookFixtures::WriteXlsx(path, sheetData));
    DbProcessThread job(path, QStringLiteral("C1"), m_teacher);
    job.start();
    QVERIFY(job.wait(30000));
    QCOMPARE(job.ErrorText(), error);
    const QStringList refused = job.Refusals();
    // value(i) gives an empty string past the end of a list that is too short, so a missing
    // refusal fails as a text mismatch instead of reading out of range; the size check then
    // catches surplus ones.
    for (int i = 0; i < refusals.size(); ++i)
        QCOMPARE(refused.value(i), refusals.at(i));
    QCOMPARE(refused.size(), error.isEmpty() ? refusals.size() : 0);
    // The two users from init() are in the count.
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 2 + stored);
}

void UserWorkbookTest::fileDialogTitles_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");

    QTest::newRow("import") << QByteArray("btnImportUser") << int(DialogSeam::OpenFile)
                            << QString::fromUtf8("选择要导入的用户表");
    QTest::newRow("export") << QByteArray("btnSaveUser") << int(DialogSeam::SaveFile)
                            << QString::fromUtf8("导出用户表");
}

void UserWorkbookTest::fileDialogTitles()
{
    QFETCH(QByteArray, button);
    QFETCH(int, kind);
    QFETCH(QString, caption);

    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QList<DialogSeam::Request> requests;
    // Records the request and answers like a cancelled dialog, so the click reaches the dialog's
    // caption and kind without an import or export following.
    DialogSeam::SetHandler([&requests](const DialogSeam::Request &request) {
        requests.append(request);
        return QStringList();
    });
    manage.Click(button.constData());
    DialogSeam::SetHandler({});
    QCOMPARE(requests.size(), 1);
    QCOMPARE(int(requests.first().kind), kind);
    QCOMPARE(requests.first().caption, caption);
}

QTEST_MAIN(UserWorkbookTest)
#include "tst_userworkbook.moc"
