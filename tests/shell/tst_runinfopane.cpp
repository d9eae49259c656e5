#include "tessaran/shell/RunInfoPane.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

using namespace tessaran;

// The run-information pane on a real text browser: bounded, oldest lines first to go, the
// newest always kept, lines never cut.
class TestRunInfoPane : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheNewestLines_data();
    void keepsTheNewestLines();
    void removedLinesLeaveNoTrace();
};

void TestRunInfoPane::keepsTheNewestLines_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("appends");
    QTest::addColumn<int>("first");

    QTest::newRow("below the limit") << 50 << 49 << 0;
    QTest::newRow("at the limit") << 50 << 50 << 0;
    QTest::newRow("one over: the oldest tenth goes") << 50 << 51 << 5;
    QTest::newRow("refilled") << 50 << 96 << 50;
    QTest::newRow("many times over") << 50 << 1000 << 950;
    QTest::newRow("limit below ten") << 5 << 12 << 7;
}

void TestRunInfoPane::keepsTheNewestLines()
{
    QFETCH(int, limit);
    QFETCH(int, appends);
    QFETCH(int, first);

    QTextBrowser pane;
    for (int i = 0; i < appends; ++i)
        RunInfoPane::Append(&pane, QStringLiteral("<span style=\"color:#000000\">line %1</span>").arg(i), limit);
    QTextDocument *document = pane.document();
    QVERIFY(document->blockCount() <= limit);
    QCOMPARE(document->blockCount(), appends - first);
    int expected = first;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.text(), QStringLiteral("line %1").arg(expected++));
    QCOMPARE(expected, appends);
}

void TestRunInfoPane::removedLinesLeaveNoTrace()
{
    // A line break inside one text keeps it one line of the pane; once it goes, its colour
    // goes with it.
    QTextBrowser pane;
    RunInfoPane::Append(&pane, QStringLiteral("<font color=#ff0000>a<br>b</font>"), 3);
    QCOMPARE(pane.document()->blockCount(), 1);
    RunInfoPane::Append(&pane, QStringLiteral("c"), 3);
    RunInfoPane::Append(&pane, QStringLiteral("d"), 3);
    RunInfoPane::Append(&pane, QStringLiteral("e"), 3);
    QCOMPARE(pane.document()->blockCount(), 3);
    QCOMPARE(pane.toPlainText(), QStringLiteral("c\nd\ne"));
    QVERIFY(!pane.toHtml().contains(QStringLiteral("#ff0000")));
}

QTEST_MAIN(TestRunInfoPane)
#include "tst_runinfopane.moc"
