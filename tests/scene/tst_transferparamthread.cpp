/*
 * Runs the parameter load on its own thread and checks the tree it leaves under a root node. The
 * root and the shared load state are handed to the thread, which fills the first and then marks
 * the second as loaded. One test joins the thread before looking; the other relies on the state
 * alone.
 */
#include "tessaran/scene/ParamLoadState.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/scene/TransferParamThread.h"

#include <QSharedPointer>
#include <QtTest>

using namespace tessaran;

class TransferParamThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void readerWaitsForTheLoad();
};

void TransferParamThreadTest::load_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("children");

    // In this text S1 is a plain value and 设备信息 holds an array, so only the latter is expected as
    // a child of the root.
    const QString tree = QStringLiteral("[{\"BTS-1\":[{\"SN码\":\"S1\"},{\"设备信息\":[{}]}]}]");
    QTest::newRow("mode 2 fills the tree") << 2 << tree << QStringList{QString::fromUtf8("设备信息")};
    QTest::newRow("mode 1 leaves it") << 1 << tree << QStringList{};
    QTest::newRow("four characters") << 2 << QStringLiteral("[{}]") << QStringList{};
    QTest::newRow("empty array") << 2 << QStringLiteral("[]") << QStringList{};
    QTest::newRow("no JSON") << 2 << QStringLiteral("[{\"BTS-1\":") << QStringList{};
    QTest::newRow("JSON object") << 2 << QStringLiteral("{\"BTS-1\":[]}") << QStringList{};
}

void TransferParamThreadTest::load()
{
    QFETCH(int, mode);
    QFETCH(QString, json);
    QFETCH(QStringList, children);

    ParamNode root;
    root.name = QStringLiteral("BTS-1");
    const auto state = QSharedPointer<ParamLoadState>::create();
    TransferParamThread thread(mode, json, &root, state);
    thread.start();
    QVERIFY(thread.wait(10000));
    // Every load ends loaded, even one that leaves the tree untouched.
    QVERIFY(state->IsLoaded());
    QCOMPARE(QStringList(root.children.keys()), children);
}

void TransferParamThreadTest::readerWaitsForTheLoad()
{
    ParamNode root;
    const auto state = QSharedPointer<ParamLoadState>::create();
    QVERIFY(!state->IsLoaded());
    TransferParamThread thread(
        2, QStringLiteral("[{\"A\":[{\"SN码\":\"S1\"},{\"硬件配置\":[{}]}]}]"), &root, state);
    thread.start();
    // The tree is read right after this call while the thread may still be running, so the load
    // has to finish filling it before it reports loaded.
    state->WaitLoaded();
    QVERIFY(state->IsLoaded());
    QCOMPARE(QStringList(root.children.keys()), QStringList{QString::fromUtf8("硬件配置")});
    QVERIFY(thread.wait(10000));
}

QTEST_GUILESS_MAIN(TransferParamThreadTest)
#include "tst_transferparamthread.moc"
