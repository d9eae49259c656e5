#pragma once

#include <QList>
#include <QString>

#include <functional>

class Workstation;

// One student's road on one workstation, driven through the programs' unattended scripts:
// login, the stand-in and Tessaran, the stand-in's batches, synchronisation, a parameter
// change, self-check, start with the answered queries, report, archive, exam paper and
// hand-in, logout. Each step is timed.
class StudentRoad
{
public:
    struct StepTime
    {
        QString step;
        qint64 ms = 0;
    };

    StudentRoad(Workstation &station, const QString &plainId, int expectedDevices, int expectedQueries);

    // The end of the station's output for a fault, without the heartbeat's frames.
    static QString Tail(Workstation &station);

    // Logs in; with refresh, after clearing the stale online flag of a session elsewhere.
    bool Login(bool refresh);
    // Every step after the login, in order; false at the first that fails.
    bool Walk();

    QString ErrorText() const;
    QList<StepTime> Steps() const;
    // The score the report showed (an integer) and the score the exam showed; empty until then.
    QString ReportedScore() const;
    QString ReportedExamScore() const;
    // How many devices the synchronisation said it stored.
    int SyncedDevices() const;
    // True when Harlowen had ended before the road's logout.
    bool EndedByItself() const;

private:
    bool Step(const QString &name, const std::function<bool()> &work);
    bool Fail(const QString &text);
    bool StartPrograms();
    bool Batches();
    bool Sync();
    bool ChangeParameter();
    bool SelfCheck();
    bool StartSystem();
    bool Report();
    bool Archive();
    bool ExamPaper();
    bool HandIn();
    bool Logout();
    QString RunInfoMatch(const QString &pattern);

    Workstation &m_station;
    QString m_plainId;
    QString m_storedId;
    int m_expectedDevices = 0;
    int m_expectedQueries = 0;
    QString m_error;
    QList<StepTime> m_steps;
    QString m_reportedScore;
    QString m_reportedExamScore;
    int m_syncedDevices = -1;
    bool m_endedByItself = false;
};
