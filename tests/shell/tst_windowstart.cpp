// What the main window spends at start: the look is set before the form is built and again only
// when it changes, the pages not in sight are built when first shown (but the device preview,
// which sets the window's size), and the web engine waits in the report view's module until the
// report is first shown.

#include "tessaran/shell/MainWindow.h"
#include "tessaran/shell/ReportViewLoader.h"
#include "tessaran/shell/StyleSheetCycle.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

// Whether a shared library whose file name contains the text is mapped into this process.
bool Mapped(const QByteArray &library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Counts the style changes a widget is told of.
class StyleChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        count += event->type() == QEvent::StyleChange;
        return QObject::eventFilter(watched, event);
    }
};

// Filtering the application, keeps its style sheet as it was when the first widget was added to
// a main window.
class SheetAtFirstChild : public QObject
{
public:
    bool seen = false;
    QString sheet;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::ChildAdded && qobject_cast<MainWindow *>(watched)
            && static_cast<QChildEvent *>(event)->child()->isWidgetType()) {
            seen = true;
            sheet = qApp->styleSheet();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class WindowStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookIsAppliedOnlyWhenItChanges();
    void formIsBuiltInTheSavedLook();
    void widgetsMeasureInTheSheetFont_data();
    void widgetsMeasureInTheSheetFont();
    void hiddenPagesWaitUntilShown_data();
    void hiddenPagesWaitUntilShown();
    void usersPageKeepsTheLayout_data();
    void usersPageKeepsTheLayout();
    void webEngineWaitsForTheReport();
    void missingModuleIsNamed_data();
    void missingModuleIsNamed();

private:
    UdpPortsLock m_ports;
    TestWorkDir m_dir;
    BoxRecorder m_boxes;
    QString m_student;
};

void WindowStartTest::initTestCase()
{
    QVERIFY(m_ports.Locked());
    QVERIFY(m_dir.isValid());
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("cannot run here: no /proc/self/maps to tell which libraries are loaded");
    QVERIFY(PrepareDatabase(m_dir));
    m_student = AddUser("s-start", QStringLiteral("学生"), 2, true, QString());
    QVERIFY(!m_student.isEmpty());
    SetModConfig("ReportShow/Flag", true);
    QVERIFY(InstallTranslations());
}

// Applying the sheet that is already the application's leaves every widget as it is.
void WindowStartTest::lookIsAppliedOnlyWhenItChanges()
{
    QVERIFY(m_dir.writeFile("Resource/styleSheet/cut.qss",
                            QByteArray("QLabel{color:red;}") + '\0' + "QLabel{color:blue;}"));
    QWidget widget;
    widget.show();
    StyleChangeCounter counter;
    widget.installEventFilter(&counter);

    StyleSheetCycle::Apply(QStringLiteral("cut.qss"));
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel{color:red;}"));
    const int first = counter.count;
    QVERIFY(first > 0);
    StyleSheetCycle::Apply(QStringLiteral("cut.qss"));
    QCOMPARE(counter.count, first);
    StyleSheetCycle::Apply(StyleSheetCycle::DefaultName());
    QVERIFY(counter.count > first);
    QVERIFY(QFile::remove(m_dir.filePath("Resource/styleSheet/cut.qss")));
    qApp->setStyleSheet(QString());
}

// The saved look is the application's before the form's widgets exist, so that each is polished
// in it once.
void WindowStartTest::formIsBuiltInTheSavedLook()
{
    QVERIFY(m_dir.writeFile("Resource/themeSave/themeData.txt", "2"));
    QFile sheet(m_dir.filePath("Resource/styleSheet/styleSheet_dark_2.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(sheet.readAll());
    SheetAtFirstChild first;
    qApp->installEventFilter(&first);
    {
        MainWindow window(m_student);
        qApp->removeEventFilter(&first);
        QVERIFY(first.seen);
        QCOMPARE(first.sheet, saved);
        QCOMPARE(qApp->styleSheet(), saved);
    }
    QVERIFY(QFile::remove(m_dir.filePath("Resource/themeSave/themeData.txt")));
    qApp->setStyleSheet(QString());
}

void WindowStartTest::widgetsMeasureInTheSheetFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");

    QTest::newRow("shipped look") << StyleSheetCycle::DefaultName() << 12;
    QTest::newRow("own font size") << QStringLiteral("big.qss") << 20;
}

// A widget not yet polished measures its text in the font the sheet will give it, so that its
// size is worked out once and only the sheet's font is loaded.
void WindowStartTest::widgetsMeasureInTheSheetFont()
{
    QFETCH(QString, name);
    QFETCH(int, pixels);

    QVERIFY(m_dir.writeFile("Resource/styleSheet/big.qss",
                            "QWidget{font-family: \"WenQuanYi Micro Hei\"; font-size: 20px;}"));
    const QFont before = QApplication::font();
    StyleSheetCycle::Apply(name);
    QLabel label(QStringLiteral("系统退出 Quit"));
    QCOMPARE(label.font().pixelSize(), pixels);
    const QSize unpolished = label.sizeHint();
    label.ensurePolished();
    QCOMPARE(label.font(), QApplication::font());
    QCOMPARE(label.sizeHint(), unpolished);
    qApp->setStyleSheet(QString());
    QApplication::setFont(before);
    QVERIFY(QFile::remove(m_dir.filePath("Resource/styleSheet/big.qss")));
}

void WindowStartTest::hiddenPagesWaitUntilShown_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("widget");

    QTest::newRow("protocol") << 2 << QStringLiteral("m_protocolWidget");
    QTest::newRow("scene preview") << 3 << QStringLiteral("m_pLabelScenePicture");
    QTest::newRow("users") << 5 << QStringLiteral("userTableWidget");
}

void WindowStartTest::hiddenPagesWaitUntilShown()
{
    QFETCH(int, index);
    QFETCH(QString, widget);

    MainWindow window(m_student);
    window.show();
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("m_pMainStackedWidget"));
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(!window.findChild<QWidget *>(widget));
    pages->setCurrentIndex(index);
    auto *shown = window.findChild<QWidget *>(widget);
    QVERIFY(shown);
    QVERIFY(pages->widget(index)->isAncestorOf(shown));
    QVERIFY(shown->isVisible());
}

void WindowStartTest::usersPageKeepsTheLayout_data()
{
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QSize>("size");

    const int looks = QDir(m_dir.filePath("Resource/styleSheet")).entryList({QStringLiteral("*.qss")}).size();
    QVERIFY(looks > 1);
    for (int look = 0; look < looks; ++look) {
        for (const bool english : {false, true}) {
            for (const QSize &size : {QSize(1600, 900), QSize(1366, 768)}) {
                QTest::addRow("look %d, %s, %dx%d", look, english ? "English" : "Chinese", size.width(), size.height())
                    << look << english << size;
            }
        }
    }
}

// The device preview page sets the window's minimum size: it is there from the start, out of
// sight. The users page, built when first shown, moves nothing in the window at the usual screen
// sizes, in every shipped look and both languages.
void WindowStartTest::usersPageKeepsTheLayout()
{
    QFETCH(int, look);
    QFETCH(bool, english);
    QFETCH(QSize, size);

    QVERIFY(m_dir.writeFile("Resource/themeSave/themeData.txt", QByteArray::number(look)));
    SetModConfig("Language/Current", "ZH_CN");
    MainWindow window(m_student);
    const auto restore = qScopeGuard([this, &window] {
        window.findChild<QAction *>(QStringLiteral("ShowChinese"))->trigger();
        QFile::remove(m_dir.filePath("Resource/themeSave/themeData.txt"));
        qApp->setStyleSheet(QString());
    });
    window.findChild<QAction *>(english ? QStringLiteral("ShowEnglish") : QStringLiteral("ShowChinese"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("m_pSysStartAction"))->text(),
             english ? QStringLiteral("Start") : QStringLiteral("系统开启"));
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *picture = window.findChild<QWidget *>(QStringLiteral("m_pLabelDevPicture"));
    QVERIFY(picture);
    QVERIFY(!picture->isVisible());
    QVERIFY(!window.findChild<QTableWidget *>(QStringLiteral("userTableWidget")));
    auto *pages = window.findChild<QStackedWidget *>(QStringLiteral("m_pMainStackedWidget"));
    const QSize windowSize = window.size();
    const QRect pagesGeometry = pages->geometry();

    pages->setCurrentIndex(5);
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("userTableWidget"));
    QVERIFY(table);
    QVERIFY(table->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(window.size(), windowSize);
    QCOMPARE(pages->geometry(), pagesGeometry);
    QVERIFY(pages->width() >= pages->minimumSizeHint().width());
}

void WindowStartTest::webEngineWaitsForTheReport()
{
    MainWindow window(m_student);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!Mapped("libQt5WebKit"));
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("m_pWebReport")));

    window.findChild<QAction *>(QStringLiteral("m_pReportAction"))->trigger();
    auto *view = window.findChild<QWidget *>(QStringLiteral("m_pWebReport"));
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QCOMPARE(view->property("url").toUrl(), QUrl(QStringLiteral("about:blank")));
    QVERIFY(Mapped("libQt5WebKitWidgets"));
    const auto *runInfo = window.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    QTRY_VERIFY_WITH_TIMEOUT(runInfo->toPlainText().contains(QStringLiteral("实验报告生成完毕")), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(view->property("url").toUrl(),
                              QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Resource/index.html"))), 20000);
}

void WindowStartTest::missingModuleIsNamed_data()
{
    QTest::addColumn<QString>("content");

    QTest::newRow("no such file") << QString();
    QTest::newRow("not a module") << QStringLiteral("plain text");
}

void WindowStartTest::missingModuleIsNamed()
{
    QFETCH(QString, content);

    const QString path = m_dir.filePath(QStringLiteral("reportview.so"));
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
    }
    QString problem;
    QVERIFY(!ReportViewLoader::Load({path}, &problem));
    QVERIFY2(problem.contains(QStringLiteral("reportview")), qPrintable(problem));
    // The shipped module loads.
    QVERIFY(ReportViewLoader::Load(ReportViewLoader::Candidates(), &problem));
}

QTEST_MAIN(WindowStartTest)
#include "tst_windowstart.moc"
