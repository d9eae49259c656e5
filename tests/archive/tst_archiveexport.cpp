/*
 * Runs the folder check, the backup and both exports of DataOperate on real files in a temporary
 * work directory. Dialogs and message boxes are replaced: Answer installs a handler that plays the
 * user's choice and records what was asked and opened, and BoxRecorder collects the box texts. The
 * DataOperate singleton and its user are set up once and shared by the tests, while init empties
 * the folders and records before each one. A test therefore prepares its files first, then calls
 * Answer, then the operation.
 */
#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/data/StringFile.h"
#include "common/widgets/DialogSeam.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace tessaran;

namespace {

// The tests spell this id out again in file names such as "0a0b0c.qzt" and "lc0a0b0c.db", so
// change them together.
const QString UserId = QStringLiteral("0a0b0c");

// A missing file reads as empty, so comparing with expected content also proves that the file
// exists.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output of a poppler tool for the file.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    // A tool that can't start, runs over 30 seconds or exits with an error gives a null text,
    // which makes the caller's contains() checks fail.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Row n has id "s<n>" and score 60 + n, so three rows end at s2 with 62. Their 195 characters are
// well above the 100 that an export needs before it asks for a file.
QString ScoreTable(int rows)
{
    QString html = QStringLiteral("<table border=1><tr><th>ID</th><th>姓名</th><th>成绩</th></tr>");
    for (int row = 0; row < rows; ++row)
        html += QStringLiteral("<tr><td>s%1</td><td>学生%1</td><td>%2</td></tr>").arg(row).arg(60 + row);
    return html + QStringLiteral("</table>");
}

} // namespace

// The folder access test, the exam-data backup and the two exports, on real files.
class ArchiveExportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void accessTestNeverTouchesUserFiles();
    void backupCopiesTheExamData();
    void backupReportsAFailedCopy();
    void backupAsksBeforeReusingAFolder_data();
    void backupAsksBeforeReusingAFolder();
    void backupCancelled();
    void shortTextIsNoReport_data();
    void shortTextIsNoReport();
    void pdfHoldsTheRowsAndReplacesTheFile();
    void htmlExportCopiesTheReportPage();

private:
    // The dialogs answer with answer; the desktop requests are recorded.
    void Answer(const QString &answer)
    {
        // An empty answer returns an empty list, which stands for a cancelled dialog. Desktop
        // requests are kept apart, so m_asked holds the captions of real questions alone.
        DialogSeam::SetHandler([this, answer](const DialogSeam::Request &request) {
            if (request.kind == DialogSeam::Desktop) {
                m_opened.append(request.initial);
                return QStringList();
            }
            m_asked.append(request.caption);
            return answer.isEmpty() ? QStringList() : QStringList{answer};
        });
    }
    QString Backups() const { return m_work->filePath(QStringLiteral("backups")); }

    std::unique_ptr<TestWorkDir> m_work;
    // New for each test, so the texts of one test never count in the next.
    std::unique_ptr<BoxRecorder> m_boxes;
    // The shared singleton, not owned here.
    DataOperate *m_data = nullptr;
    QStringList m_opened;
    QStringList m_asked;
};

void ArchiveExportTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    UserInfo_t user;
    user.user_id = UserId;
    user.user_name = QStringLiteral("学生一");
    m_data = DataOperate::GetInstance();
    m_data->SetUser(user);
}

// The tests count folders and files under "backups", so anything left from the test before would
// break them. The installed data and the local cache go as well; a test that needs them writes its
// own.
void ArchiveExportTest::init()
{
    m_boxes = std::make_unique<BoxRecorder>();
    m_opened.clear();
    m_asked.clear();
    QDir(Backups()).removeRecursively();
    QVERIFY(QDir().mkpath(Backups()));
    QDir(m_work->filePath(QStringLiteral("Brannock_Data"))).removeRecursively();
    QFile::remove(LocalCache::GetInstance()->LocalCacheFilePath());
}

void ArchiveExportTest::cleanup()
{
    // The handler holds this test object, so it is removed before the next test.
    DialogSeam::SetHandler({});
    // Without this, init would build the next recorder while the old one still exists.
    m_boxes.reset();
}

// A user's own "test.t" is planted to show that the check neither overwrites nor deletes it. A
// folder and an existing file pass, a missing path fails, and no box appears in any case.
void ArchiveExportTest::accessTestNeverTouchesUserFiles()
{
    QVERIFY(m_work->writeFile(QStringLiteral("backups/test.t"), "mine"));
    QVERIFY(m_work->writeFile(QStringLiteral("backups/notes.txt"), "keep me"));

    QVERIFY(m_data->CheckPathAccess(Backups()));
    // Hidden files are listed too, so a leftover with a leading dot would show up.
    QCOMPARE(QDir(Backups()).entryList(QDir::Files | QDir::Hidden), (QStringList{"notes.txt", "test.t"}));
    QCOMPARE(ReadAll(Backups() + "/test.t"), QByteArray("mine"));

    QVERIFY(m_data->CheckPathAccess(Backups() + "/notes.txt"));
    QCOMPARE(ReadAll(Backups() + "/notes.txt"), QByteArray("keep me"));

    QVERIFY(!m_data->CheckPathAccess(Backups() + "/missing"));
    QVERIFY(m_boxes->Texts().isEmpty());
}

void ArchiveExportTest::backupCopiesTheExamData()
{
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/Temp/0a0b0c.qzt"), "cache"));
    QVERIFY(m_work->writeFile(QStringLiteral("Brannock_Data/StreamingAssets/Data/lc0a0b0c.db"), "installed"));
    Answer(Backups());

    QVERIFY(m_data->BackupExamData(nullptr));

    const QStringList folders = QDir(Backups()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders.size(), 1);
    QVERIFY(folders.first().startsWith(QString::fromUtf8("考试数据")));
    // The prefix is four characters long, so what remains is the 14-digit time stamp.
    const QString stamp = folders.first().mid(4);
    QVERIFY(QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmss")).isValid());
    const QDir backup(Backups() + '/' + folders.first());
    QCOMPARE(backup.entryList(QDir::Files | QDir::Hidden),
             (QStringList{"0a0b0c.qzt", "data.bin", "lc0a0b0c.db"}));
    // The record repeats the stamp of the folder name, so both must come from one reading of the
    // clock.
    QCOMPARE(ReadStringFile(backup.filePath("data.bin")), QString::fromUtf8("0a0b0c 学生一 ") + stamp);
    QCOMPARE(ReadAll(backup.filePath("0a0b0c.qzt")), QByteArray("cache"));
    QCOMPARE(ReadAll(backup.filePath("lc0a0b0c.db")), QByteArray("installed"));
    QCOMPARE(m_opened.size(), 1);
    // The folder opened is the one the user chose, not the new backup inside it.
    QCOMPARE(m_opened.first(), QUrl::fromLocalFile(Backups()).toString());
    QVERIFY(m_boxes->Texts().isEmpty());
}

void ArchiveExportTest::backupReportsAFailedCopy()
{
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/Temp/0a0b0c.qzt"), "cache"));
    // A folder in place of Brannock's file: it exists but cannot be copied, whoever runs the test.
    QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("Brannock_Data/StreamingAssets/Data/lc0a0b0c.db"))));
    Answer(Backups());

    QVERIFY(!m_data->BackupExamData(nullptr));

    QCOMPARE(m_boxes->Texts().size(), 1);
    QVERIFY(m_boxes->Texts().first().contains(QStringLiteral("lc0a0b0c.db")));
    // The extension matters here: the failed file's name also contains "0a0b0c", so the bare id
    // would match even though the cache file was copied.
    QVERIFY(!m_boxes->Texts().first().contains(QStringLiteral("0a0b0c.qzt")));
    QVERIFY(m_opened.isEmpty());
}

void ArchiveExportTest::backupAsksBeforeReusingAFolder_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("refused") << false;
    QTest::newRow("confirmed") << true;
}

void ArchiveExportTest::backupAsksBeforeReusingAFolder()
{
    QFETCH(bool, confirm);
    // The folders of this second and the next ones already hold an earlier backup.
    const QDateTime now = QDateTime::currentDateTime();
    // The stamp depends on when the backup runs. Five folders, from now to four seconds ahead,
    // make it meet an existing one as long as it starts within that time.
    for (int second = 0; second < 5; ++second) {
        const QString name = QString::fromUtf8("考试数据") + now.addSecs(second).toString("yyyyMMddhhmmss");
        QVERIFY(m_work->writeFile("backups/" + name + "/data.bin", "old"));
    }
    QVERIFY(m_work->writeFile(QStringLiteral("ConfigDatas/Temp/0a0b0c.qzt"), "new cache"));
    // This recorder takes the boxes in place of m_boxes. The question with a Yes button gets the
    // row's answer, any other box gets Ok.
    BoxRecorder answers([confirm](const MessageBoxRequest &request) {
        return request.buttons.testFlag(QMessageBox::Yes) ? (confirm ? QMessageBox::Yes : QMessageBox::No)
                                                          : QMessageBox::Ok;
    });
    Answer(Backups());

    QCOMPARE(m_data->BackupExamData(nullptr), confirm);

    QCOMPARE(answers.Boxes().first().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(answers.Boxes().first().defaultButton, QMessageBox::No);
    // Which of the five folders was hit isn't known, so the ones with the new cache are counted:
    // one after Yes, none after No.
    int replaced = 0;
    for (const QString &folder : QDir(Backups()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (ReadAll(Backups() + '/' + folder + "/0a0b0c.qzt") == "new cache")
            ++replaced;
    }
    QCOMPARE(replaced, confirm ? 1 : 0);
    QCOMPARE(m_opened.size(), confirm ? 1 : 0);
    if (!confirm)
        QCOMPARE(answers.Texts().last(), QString::fromUtf8("取消备份"));
}

// Cancelling the folder dialog counts as failure, shows one box and must leave no half-made folder
// behind.
void ArchiveExportTest::backupCancelled()
{
    Answer(QString());
    QVERIFY(!m_data->BackupExamData(nullptr));
    QCOMPARE(m_boxes->Texts(), QStringList{QString::fromUtf8("取消备份")});
    QVERIFY(QDir(Backups()).isEmpty());
    QVERIFY(m_opened.isEmpty());
}

void ArchiveExportTest::shortTextIsNoReport_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("asked");
    QTest::newRow("99 characters") << 99 << false;
    QTest::newRow("100 characters") << 100 << true;
}

// At 99 characters both exports refuse with a box each and open no dialog. At 100 both ask for a
// file, and cancelling that dialog is silent, unlike a cancelled backup.
void ArchiveExportTest::shortTextIsNoReport()
{
    QFETCH(int, length);
    QFETCH(bool, asked);
    Answer(QString());
    QVERIFY(!m_data->ExportReportPdf(QString(length, QLatin1Char('x')), QStringLiteral("成绩.pdf")));
    QVERIFY(!m_data->ExportReportHtml(QString(length, QLatin1Char('x')), QStringLiteral("报告.pdf")));
    QCOMPARE(m_asked.size(), asked ? 2 : 0);
    QCOMPARE(m_boxes->Texts().size(), asked ? 0 : 2);
    QVERIFY(m_opened.isEmpty());
}

void ArchiveExportTest::pdfHoldsTheRowsAndReplacesTheFile()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString target = Backups() + QString::fromUtf8("/成绩.pdf");
    QVERIFY(m_work->writeFile(QString::fromUtf8("backups/成绩.pdf"), "an older export"));
    Answer(target);

    QVERIFY(m_data->ExportReportPdf(ScoreTable(3), QStringLiteral("成绩.pdf")));

    // The target held plain text before, so the PDF signature proves that it was replaced.
    QVERIFY(ReadAll(target).startsWith("%PDF"));
    const QString text = Poppler(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    // First and last row are checked, with Chinese names, so the text must be extractable from the
    // PDF and not just drawn.
    for (const QString &cell : QStringList{"s0", "学生0", "60", "s2", "学生2", "62"})
        QVERIFY2(text.contains(cell), qPrintable(text));
    QVERIFY(Poppler(QStringLiteral("pdfinfo"), {target}).contains(QStringLiteral("(A4)")));
    // Nothing but the target may remain, so a temporary file left by the export would fail here.
    QCOMPARE(QDir(Backups()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8("成绩.pdf")});
    QCOMPARE(m_asked, QStringList{QString::fromUtf8("保存文件")});
    QCOMPARE(m_opened, QStringList{QUrl::fromLocalFile(Backups()).toString()});
}

// The table passed in only has to be long enough to count as a report: the exported file must
// equal "Resource/index.html" byte for byte, whatever the table says.
void ArchiveExportTest::htmlExportCopiesTheReportPage()
{
    const QByteArray page = QString::fromUtf8("<html><body>实验报告</body></html>").toUtf8();
    QVERIFY(m_work->writeFile(QStringLiteral("Resource/index.html"), page));
    QVERIFY(m_work->writeFile(QStringLiteral("backups/report.html"), "an older report"));
    Answer(Backups() + "/report.html");

    QVERIFY(m_data->ExportReportHtml(ScoreTable(3), QStringLiteral("报告.pdf")));

    QCOMPARE(ReadAll(Backups() + "/report.html"), page);
    QCOMPARE(QDir(Backups()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.html"});
    QCOMPARE(m_opened, QStringList{QUrl::fromLocalFile(Backups()).toString()});
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(ArchiveExportTest)
#include "tst_archiveexport.moc"
