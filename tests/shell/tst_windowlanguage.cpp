/*
 * Opens three windows in turn and switches the language under them, comparing the texts they show
 * before and after. Each row carries a function that makes the window, so nothing is built until
 * the test runs and the translations are installed. ShownTexts gathers the texts and Chinese keeps
 * those with a Chinese character, so an empty result means fully translated.
 */
#include "tessaran/archive/DataOperate.h"
#include "tessaran/archive/MirrorDlg.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/shell/AppTranslator.h"
#include "tessaran/shell/HelpDialog.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestWorkDir.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tessaran;

namespace {

// Every text a user reads on the window: its title, buttons, labels, boxes and table headers.
QStringList ShownTexts(const QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    for (const QGroupBox *box : window->findChildren<QGroupBox *>())
        texts << box->title();
    for (const QTableWidget *table : window->findChildren<QTableWidget *>()) {
        for (int column = 0; column < table->columnCount(); ++column) {
            // A column without a header item of its own returns null.
            if (const QTableWidgetItem *item = table->horizontalHeaderItem(column))
                texts << item->text();
        }
    }
    return texts;
}

QStringList Chinese(const QStringList &texts)
{
    // One character in this range is enough, so a mixed text counts as untranslated; Chinese
    // punctuation alone does not.
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QStringList found;
    for (const QString &text : texts) {
        if (han.match(text).hasMatch())
            found << text;
    }
    return found;
}

using WindowMaker = std::function<QWidget *()>;

} // namespace

// Lets the function type be a test column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WindowMaker)

// Tessaran's windows other than the main window switch language while they are open: every
// text in English after the switch to English, Qt's own buttons in Chinese after the switch back.
class TestWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void switchesWhileOpen_data();
    void switchesWhileOpen();

private:
    std::unique_ptr<TestWorkDir> m_work;
};

void TestWindowLanguage::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(DataBaseManager::Connect());
    QVERIFY(ShellTestSupport::InstallTranslations());
}

void TestWindowLanguage::cleanupTestCase()
{
    // Puts Chinese back even after a failed test has left English loaded.
    AppTranslator::Load(QStringLiteral("ZH_CN"));
    m_work.reset();
}

void TestWindowLanguage::switchesWhileOpen_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<bool>("owned");
    // GetInstance hands out a shared window, which the test must not delete; the other two are its
    // own.
    QTest::newRow("archive window") << WindowMaker([] { return DataOperate::GetInstance(); }) << false;
    QTest::newRow("mirroring window") << WindowMaker([] { return new MirrorDlg(UserInfo_t()); }) << true;
    QTest::newRow("help box") << WindowMaker([] { return new HelpDialog; }) << true;
}

void TestWindowLanguage::switchesWhileOpen()
{
    QFETCH(WindowMaker, make);
    QFETCH(bool, owned);
    QVERIFY(AppTranslator::Load(QStringLiteral("ZH_CN")));
    QWidget *window = make();
    // Deletes an owned window even when a failed check returns early; for the shared one it holds
    // null.
    std::unique_ptr<QWidget> keeper(owned ? window : nullptr);
    window->show();
    // Without Chinese texts at the start, finding none after the switch would prove nothing.
    QVERIFY(!Chinese(ShownTexts(window)).isEmpty());

    QVERIFY(AppTranslator::Load(QStringLiteral("EN_US")));
    // Widgets learn of a new language through events, which have to be delivered before the texts
    // are read.
    QCoreApplication::processEvents();
    const QStringList left = Chinese(ShownTexts(window));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));

    QVERIFY(AppTranslator::Load(QStringLiteral("ZH_CN")));
    QCoreApplication::processEvents();
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Buttons without text have nothing to translate.
        if (!button->text().isEmpty())
            QVERIFY2(!Chinese({button->text()}).isEmpty(), qPrintable(button->text()));
    }
    window->hide();
}

QTEST_MAIN(TestWindowLanguage)
#include "tst_windowlanguage.moc"
