#pragma once

#include "tools/classroom/ClassroomFigures.h"
#include "tools/classroom/StudentRoad.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class Workstation;

// A class on one machine and one shared database file: the teacher's workstation and one per
// student, each in its own network namespace with its own MAC address and working directory.
// The teacher mirrors the reference project to the class; then every student walks the whole
// road at once while the teacher opens the users page and writes reports; the last student
// first logs in on a spare workstation and takes the session over on his own. The figures are
// counted from the database and the programs' outputs.
class Classroom
{
public:
    explicit Classroom(int students);
    ~Classroom();

    // False when the class could not be set up or the teacher could not start it (ErrorText);
    // the students' faults are in the figures.
    bool Run();
    QString ErrorText() const;
    ClassroomFigures Figures() const;

private:
    struct Student
    {
        int number = 0;
        QString plainId;
        QString name;
        QString password;
        QString macAddress;
        QString reportedScore;
        QString reportedExamScore;
        int syncedDevices = -1;
        int logins = 1;
        bool wronglyEnded = false;
        QList<StudentRoad::StepTime> steps;
        QString fault;
    };

    bool PrepareTeacher();
    bool AddStudents();
    bool TeacherStarts();
    bool Mirror();
    void RunStudents();
    void TeacherWorks();
    void TeacherQuits();
    void Walk(Student &student);
    bool TakeOver(Student &student, Workstation &station, StudentRoad &road);
    bool StartStation(Workstation &station, const QString &macAddress);
    bool WaitRows(const QString &program, const QString &objectName, const QStringList &texts, int timeoutMs);
    bool TeacherStep(const QString &name, const std::function<bool()> &work);
    void NoteStep(const QString &kind, const QString &name, qint64 ms);
    void CountMirror();
    void Count();
    int CountRows(const QString &statement, const QVariantList &values) const;

    int m_studentCount = 0;
    std::unique_ptr<Workstation> m_teacher;
    std::vector<Student> m_students;
    int m_sceneRows = 0;
    int m_deviceRows = 0;
    int m_expectedQueries = 0;
    QString m_error;
    ClassroomFigures m_figures;
};
