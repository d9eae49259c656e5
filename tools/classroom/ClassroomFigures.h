#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What a classroom run counted from the shared database and the programs' outputs.
struct ClassroomFigures
{
    int workstations = 0;
    int scoresStored = 0;
    int examScoresStored = 0;
    int sessionsWronglyEnded = 0;
    int lostRows = 0;
    qint64 slowestStepMs = 0;
    QString slowestStep;
    // The longest time of each kind of step ("login", "report", "teacher mirror", ...).
    QMap<QString, qint64> slowestOfKind;
    // The session taken over on another workstation ended, leaving the newer one alone.
    bool takeOverEnded = false;
    // Each student listed on the teacher's users page while the students worked.
    bool usersPageListed = false;
    // Reports the teacher finished while the students worked.
    int teacherReports = 0;
    // What went wrong, one entry per fault, with the programs' last output.
    QStringList faults;

    // "classroom: <N> workstations, scores stored <k>/<N>, ..."
    QString Line() const;
    // Every score and exam score stored once, no session ended wrongly, no row lost.
    bool AllKept() const;
};
