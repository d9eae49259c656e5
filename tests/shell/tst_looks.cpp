/*
 * Checks two small helpers: one chooses the next style sheet from a sorted folder list, the other
 * keeps a single integer in a text file. A look is remembered by its position counted from 1,
 * while 0 stands for the default look chosen at start. Start and change follow different rules for
 * the same saved number, so the table covers them separately. The file tests write through m_dir
 * and read by relative path, so they need its directory to be the current one.
 */
#include "tessaran/shell/IntValueFile.h"
#include "tessaran/shell/StyleSheetCycle.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace tessaran;

class TestLooks : public QObject
{
    Q_OBJECT

private slots:
    void cycle_data();
    void cycle();
    void shippedLooks();
    void listOrderAndFilter();
    void colorIndex_data();
    void colorIndex();
    void intValueFile_data();
    void intValueFile();
    void intValueFileWrite();

private:
    TestWorkDir m_dir;
};

namespace {

const QStringList Three = {"a_light.qss", "b_dark.qss", "styleSheet_light_default.qss"};

} // namespace

void TestLooks::cycle_data()
{
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kept");

    // -1 is also what IntValueFile gives for a missing or empty file, so a first start leads to
    // the default.
    QTest::newRow("start, nothing saved") << Three << -1 << true << "styleSheet_light_default.qss" << 0;
    QTest::newRow("start, saved 0") << Three << 0 << true << "styleSheet_light_default.qss" << 0;
    // Positions count from 1, so saved 2 is the entry at index 1.
    QTest::newRow("start, saved 2 restores the second") << Three << 2 << true << "b_dark.qss" << 2;
    // At start a saved number equal to the list's size is not restored: the default is chosen and
    // 0 is kept, although position 3 exists.
    QTest::newRow("start, saved 3 (the last) gives the default") << Three << 3 << true << "styleSheet_light_default.qss" << 0;
    QTest::newRow("start, saved 45") << Three << 45 << true << "styleSheet_light_default.qss" << 0;
    // A change uses the saved position as the index of the next sheet: 0 picks entry 0 and keeps
    // 1.
    QTest::newRow("change from 0") << Three << 0 << false << "a_light.qss" << 1;
    QTest::newRow("change from 1") << Three << 1 << false << "b_dark.qss" << 2;
    QTest::newRow("change from 2") << Three << 2 << false << "styleSheet_light_default.qss" << 3;
    // Index 3 is past the end of three entries, so the cycle returns to entry 0 and keeps 1.
    QTest::newRow("change from 3 wraps") << Three << 3 << false << "a_light.qss" << 1;
    QTest::newRow("change from -1") << Three << -1 << false << "a_light.qss" << 1;
}

void TestLooks::cycle()
{
    QFETCH(QStringList, sheets);
    QFETCH(int, saved);
    QFETCH(bool, atStart);
    QFETCH(QString, name);
    QFETCH(int, kept);
    const StyleSheetCycle::Choice choice = StyleSheetCycle::Choose(saved, sheets, atStart);
    QCOMPARE(choice.name, name);
    QCOMPARE(choice.styleIndex, kept);
}

void TestLooks::shippedLooks()
{
    QVERIFY(m_dir.isValid());
    const QStringList sheets = StyleSheetCycle::List(StyleSheetCycle::Folder());
    QCOMPARE(sheets.size(), 6);
    QVERIFY(sheets.contains(StyleSheetCycle::DefaultName()));
    int light = 0;
    int dark = 0;
    for (const QString &name : sheets) {
        // The comparison adds 1 or 0. With -1 as the current index, a name with neither word
        // counts on neither side, so 3 and 3 of 6 shows that each name was classed.
        light += StyleSheetCycle::ColorIndexFor(name, -1) == 0;
        dark += StyleSheetCycle::ColorIndexFor(name, -1) == 1;
        QFile file(StyleSheetCycle::Folder() + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.size() > 100);
    }
    QCOMPARE(light, 3);
    QCOMPARE(dark, 3);
    // Six changes from the start look come back to it.
    int index = -1;
    const QString start = StyleSheetCycle::Choose(index, sheets, true).name;
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
        const StyleSheetCycle::Choice choice = StyleSheetCycle::Choose(index, sheets, false);
        seen.append(choice.name);
        // The returned position is fed back in; the walk begins at -1, so the first change gives
        // the first sheet and six give the whole list in order.
        index = choice.styleIndex;
    }
    QCOMPARE(seen, sheets);
    QVERIFY(seen.contains(start));
}

void TestLooks::listOrderAndFilter()
{
    // The capital B would sort before "a" by character code; the expected order shows that case is
    // ignored.
    QVERIFY(m_dir.writeFile("looks/B_dark.qss", "x"));
    QVERIFY(m_dir.writeFile("looks/a_light.qss", "x"));
    QVERIFY(m_dir.writeFile("looks/c.txt", "x"));
    QVERIFY(QDir().mkpath("looks/d.qss"));
    // Three entries must be left out: a file with another suffix, a directory named like a sheet,
    // and this link to a sheet.
    QVERIFY(QFile::link(m_dir.filePath("looks/a_light.qss"), m_dir.filePath("looks/z_link.qss")));
    QCOMPARE(StyleSheetCycle::List("looks/"), QStringList({"a_light.qss", "B_dark.qss"}));
    QVERIFY(StyleSheetCycle::List("missing/").isEmpty());
}

void TestLooks::colorIndex_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");

    QTest::newRow("light") << "styleSheet_light_1.qss" << 1 << 0;
    QTest::newRow("dark") << "styleSheet_dark_3.qss" << 0 << 1;
    QTest::newRow("light wins over dark") << "light_dark.qss" << 1 << 0;
    QTest::newRow("neither keeps the current") << "plain.qss" << 1 << 1;
    // "DARK" is not recognised, so the current 0 is kept; a match would have given 1.
    QTest::newRow("case-sensitive") << "DARK.qss" << 0 << 0;
}

void TestLooks::colorIndex()
{
    QFETCH(QString, name);
    QFETCH(int, current);
    QFETCH(int, index);
    QCOMPARE(StyleSheetCycle::ColorIndexFor(name, current), index);
}

void TestLooks::intValueFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("value");

    // A file without a line gives -1, whereas a line that is no number gives 0. Callers can tell
    // the two apart.
    QTest::newRow("missing") << false << QByteArray() << -1;
    QTest::newRow("empty") << true << QByteArray() << -1;
    QTest::newRow("12") << true << QByteArray("12\n") << 12;
    QTest::newRow("45") << true << QByteArray("45\n") << 45;
    QTest::newRow("no number") << true << QByteArray("abc\n") << 0;
    QTest::newRow("first line only") << true << QByteArray("3\n4\n") << 3;
}

void TestLooks::intValueFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(int, value);
    // Removes the file of the row before; without this the "missing" row could read an old value.
    QFile::remove("value.dat");
    if (present)
        QVERIFY(m_dir.writeFile("value.dat", content));
    // The 7 is a value to write and must play no part in reading; no row expects it.
    QCOMPARE(IntValueFile("value.dat", true, 7), value);
}

void TestLooks::intValueFileWrite()
{
    // The old content is longer than the new on purpose: overwriting without truncating would
    // leave "30\n456789\n".
    QVERIFY(m_dir.writeFile("value.dat", "123456789\n"));
    QCOMPARE(IntValueFile("value.dat", false, 30), -1);
    QFile file("value.dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("30\n"));
}

QTEST_GUILESS_MAIN(TestLooks)
#include "tst_looks.moc"
