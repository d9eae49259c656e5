#pragma once

#include "common/ProcessSingleton.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace harlowen {

// A program to start: the executable and the arguments put before the one argument the
// launcher hands over.
struct ProgramCommand
{
    QString program;
    QStringList leadingArguments;
};

// Starts the other programs of the workstation with one command-line argument: Brannock with
// an empty one, Tessaran and Pondrel with the hand-off argument "<name>-<stored id>--".
// "Tessaran.exe", "Pondrel.exe" and "Brannock.exe" are the executables of this build next to
// harlowen, or the command lines of "Programs/TESSARAN", "Programs/PONDREL" and
// "Programs/BRANNOCK" in "InitParam/modConfig.ini".
class ProgramLauncher : public ProcessSingleton<ProgramLauncher>
{
    Q_DECLARE_TR_FUNCTIONS(ProgramLauncher)

public:
    // Stores the user and builds the hand-off argument.
    void SetStartArgs(const QString &userId, const QString &userName, const QString &field3,
                      const QString &field4);
    QString StartArgs() const;
    // False when the user name holds "-": the receivers split the argument there and would
    // take a wrong user.
    bool HandOffUsable() const;

    // Each returns false when nothing was started.
    bool StartInstall();
    bool StartConfig();
    bool StartExam();

    // Opens the learning address of the settings "Learning/ACCOUNT", "Learning/PASSWORD" and
    // "Learning/HOST" (port 5683), then the further address of "./Dunmere/Varto/NetAdress.dat".
    void OpenLearning();

    // The command a program file name stands for; an empty program for an unknown name.
    static ProgramCommand ResolveProgram(const QString &fileName);

private:
    friend class ProcessSingleton<ProgramLauncher>;
    ProgramLauncher() = default;
    bool StartHandOff(const QString &fileName);

    QString m_userId;
    QString m_userName;
    QString m_field3;
    QString m_field4;
    QString m_startArgs;
};

// Starts the program detached with exactly one argument (which may be empty); false when
// it could not be started.
bool StartProgram(const QString &fileName, const QString &argument);
// Opens the address, then the first line of "./Dunmere/Varto/NetAdress.dat" when that is an
// http or https address, else the address a second time; both through DialogSeam::OpenUrl.
void OpenLearningUrl(const QString &address);

} // namespace harlowen
