#include "tools/classroom/Classroom.h"
#include "tools/classroom/NetworkNamespace.h"

#include <QtTest>

// A class on one database: the teacher mirrors the reference project to three students, who
// then walk the whole road at once while the teacher opens the users page and writes reports;
// the last student first logs in on a spare workstation and takes the session over. Every
// score and exam score is stored once, only the session taken over ends, and no row is lost.
class TestClassroom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threeStudents();
};

void TestClassroom::initTestCase()
{
    const QString unavailable = NetworkNamespace::Unavailable();
    if (!unavailable.isEmpty())
        QSKIP(qPrintable(QStringLiteral("cannot run here: ") + unavailable));
}

void TestClassroom::threeStudents()
{
    Classroom classroom(3);
    QVERIFY2(classroom.Run(), qPrintable(classroom.ErrorText() + QLatin1Char('\n')
                                          + classroom.Figures().faults.join(QLatin1Char('\n'))));
    const ClassroomFigures figures = classroom.Figures();
    qInfo("%s", qPrintable(figures.Line()));
    for (const QString &fault : figures.faults)
        qWarning("%s", qPrintable(fault));
    QVERIFY(figures.faults.isEmpty());
    QCOMPARE(figures.scoresStored, 3);
    QCOMPARE(figures.examScoresStored, 3);
    QCOMPARE(figures.sessionsWronglyEnded, 0);
    QCOMPARE(figures.lostRows, 0);
    QVERIFY(figures.takeOverEnded);
    QVERIFY(figures.usersPageListed);
    QVERIFY(figures.teacherReports >= 1);
}

QTEST_GUILESS_MAIN(TestClassroom)
#include "tst_classroom.moc"
