/*
 * Checks that one key has one holder at a time and that a later instance can send it a message.
 * Two objects in the same process play the two programs, and the first one asked becomes the
 * holder.
 */
#include "common/SingleInstance.h"

#include <QUuid>
#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondSeesFirst();
    void messageReachesFirst();
    void releasedKeyCanBeTaken();
    void keysAreIndependent();

private:
    // A new random key for each call, so cases and parallel runs do not meet on one key.
    static QString FreshKey() { return QStringLiteral("tst_single_") + QUuid::createUuid().toString(QUuid::Id128); }
};

void TestSingleInstance::secondSeesFirst()
{
    const QString key = FreshKey();
    SingleInstance first(key);
    SingleInstance second(key);
    QVERIFY(!first.IsRunning());
    QVERIFY(second.IsRunning());
    // Asking again does not change the holder's answer.
    QVERIFY(!first.IsRunning());
}

void TestSingleInstance::messageReachesFirst()
{
    const QString key = FreshKey();
    SingleInstance first(key);
    QVERIFY(!first.IsRunning());
    // The spy is in place before anything is sent; the message arrives through the event loop,
    // hence the retrying comparison below.
    QSignalSpy spy(&first, &SingleInstance::MessageReceived);

    SingleInstance second(key);
    QVERIFY(second.IsRunning());
    QVERIFY(second.SendMessage(QStringLiteral("raise_window_noop"), 5000));
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("raise_window_noop"));
}

void TestSingleInstance::releasedKeyCanBeTaken()
{
    const QString key = FreshKey();
    {
        // The inner scope destroys the holder, which frees the key for the next one.
        SingleInstance first(key);
        QVERIFY(!first.IsRunning());
    }
    SingleInstance next(key);
    QVERIFY(!next.IsRunning());
    SingleInstance other(key);
    QVERIFY(other.IsRunning());
    QVERIFY(other.SendMessage(QStringLiteral("x"), 5000));
}

void TestSingleInstance::keysAreIndependent()
{
    SingleInstance a(FreshKey());
    SingleInstance b(FreshKey());
    QVERIFY(!a.IsRunning());
    QVERIFY(!b.IsRunning());
    SingleInstance nobody(FreshKey());
    // With no holder to reach, sending fails; the 200 ms keep the wait short.
    QVERIFY(!nobody.SendMessage(QStringLiteral("nobody"), 200));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
