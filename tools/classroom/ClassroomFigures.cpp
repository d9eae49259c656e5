/*
 * Turns a run's counts into the summary line and the verdict.
 */
#include "tools/classroom/ClassroomFigures.h"

QString ClassroomFigures::Line() const
{
    // QString::arg replaces each occurrence of %1, so workstations is passed once.
    return QStringLiteral("classroom: %1 workstations, scores stored %2/%1, exam scores stored %3/%1, sessions wrongly "
                          "ended %4, lost rows %5, slowest step %6 ms (%7)")
        .arg(workstations)
        .arg(scoresStored)
        .arg(examScoresStored)
        .arg(sessionsWronglyEnded)
        .arg(lostRows)
        .arg(slowestStepMs)
        .arg(slowestStep);
}

bool ClassroomFigures::AllKept() const
{
    // The faults and usersPageListed have no part in the verdict.
    return scoresStored == workstations && examScoresStored == workstations && sessionsWronglyEnded == 0
        && lostRows == 0 && takeOverEnded;
}
