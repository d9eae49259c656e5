#include "common/widgets/DialogSeam.h"
#include "common/ScrambledLineFile.h"
#include "common/platform/ExcelEngine.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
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

bool WriteXls(const QString &path, const Rows &rows, QString *output)
{
    QJsonArray table;
    for (const QVariantList &row : rows)
        table.append(QJsonArray::fromVariantList(row));
    QFile json(path + QStringLiteral(".json"));
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(table).toJson()) < 0)
        return false;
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
        DialogSeam::SetHandler([path, expected, &asked](const DialogSeam::Request &request) {
            ++asked;
            return request.kind == expected ? QStringList{path} : QStringList();
        });
        window.setWindowTitle(QString());
        Click(button);
        DialogSeam::SetHandler({});
        return asked == 1 && (!import || Loaded());
    }
    QTableWidget *Table() { return window.findChild<QTableWidget *>(QStringLiteral("userTableWidget")); }
    DlgUserManage window;
};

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
    const QByteArray original = source.readAll();
    source.close();

    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QVERIFY(manage.Run("btnImportUser", path));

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
    QCOMPARE(StoredRow(QStringLiteral("q1")).user_name, QStringLiteral("x'); DROP TABLE tb_common_user; /*"));
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("Old"));
    for (const QString &refused : QStringList{"s7", "s8", "b1"})
        QVERIFY2(StoredRow(refused).user_id.isEmpty(), qPrintable(refused));
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 5);

    const QStringList texts = Texts(boxes);
    QVERIFY(texts.contains(QString::fromUtf8("第4行：密码为空，未导入")));
    QVERIFY(texts.contains(QString::fromUtf8("第5行：用户名不能包含“-”，未导入")));
    QVERIFY(texts.contains(QString::fromUtf8("当前用户Id:s1;用户名:Again已存在，请更换ID！")));
    QVERIFY(texts.contains(QString::fromUtf8("学号b1（Boss）：权限不足：不能操作该用户！")));
    QCOMPARE(texts.size(), 4);
    QCOMPARE(manage.Table()->rowCount(), 5);

    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(source.readAll(), original);
}

void UserWorkbookTest::corruptWorkbookCreatesNoUser()
{
    QVERIFY(m_dir.writeFile(QStringLiteral("broken.xlsx"), "PK\x03\x04 this is not a workbook"));
    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    DialogSeam::SetHandler([this](const DialogSeam::Request &) { return QStringList{m_dir.filePath("broken.xlsx")}; });
    manage.Click("btnImportUser");
    DialogSeam::SetHandler({});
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
    QStringList ids = {engine.GetCell(2, 3).toString(), engine.GetCell(3, 3).toString()};
    ids.sort();
    QCOMPARE(ids, QStringList({"s1", "t1"}));
    QVERIFY(engine.GetCell(2, 4).toString().isEmpty() && engine.GetCell(3, 4).toString().isEmpty());
    QCOMPARE(engine.GetCell(2, 6).toString(), QString::fromUtf8("离线"));
    engine.Close();

    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_user WHERE user_id = ?"), {Stored(QStringLiteral("s1"))}));
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QVERIFY(manage.Run("btnImportUser", path));
    QVERIFY(StoredRow(QStringLiteral("s1")).user_id.isEmpty());
    const QStringList texts = Texts(boxes);
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.at(0).endsWith(QString::fromUtf8("密码为空，未导入")));
}

void UserWorkbookTest::exportToXlsWritesXlsxBesideIt()
{
    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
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

    QTest::newRow("teacher wins over student") << QString::fromUtf8("1+N+i1+p+学生教师+离线+X") << true << 1 << "C1" << "N";
    QTest::newRow("student") << QString::fromUtf8("1+N+i1+p+学生+离线+X") << true << 2 << "C1" << "N";
    QTest::newRow("administrator") << QString::fromUtf8("1+N+i1+p+管理员+离线+X") << true << 0 << "C1" << "N";
    QTest::newRow("experiment space") << QString::fromUtf8("1+N+i1+p+实验空间用户++X") << true << 4 << "C1" << "N";
    QTest::newRow("judge reads as student") << QString::fromUtf8("1+N+i1+p+评委++X") << true << 2 << "C1" << "N";
    QTest::newRow("short row has no class") << "1+N+i1+p" << true << 2 << "" << "N";
    QTest::newRow("plus sign in a cell") << "1+a^^b+i1+p+++X" << true << 2 << "C1" << "a+b";
    QTest::newRow("no id") << "1+N++p" << false << 0 << "" << "";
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
    if (!imported)
        return;
    QCOMPARE(user.user_type, type);
    QCOMPARE(user.user_class, userClass);
    QCOMPARE(user.user_name, name);
    QCOMPARE(user.user_id, Stored(QStringLiteral("i1")));
}

QTEST_MAIN(UserWorkbookTest)
#include "tst_userworkbook.moc"
