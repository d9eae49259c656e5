#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

// One workstation for a road through the programs: a working directory prepared by
// setup-workdir (as "./make.sh run" prepares it), Harlowen started there in unattended mode
// with a private temporary folder and script folder, one output file that Harlowen and every
// program it starts write to, and the database file they share.
class Workstation
{
public:
    Workstation();
    ~Workstation();

    // Prepares the working directory, with the demo scenario's projects unless it is empty.
    bool Prepare(const QString &demoScenario);
    // After Prepare: this workstation works on the first one's database file (its own
    // database name becomes a link to it) with the first one's cipher key and accounts.
    bool ShareDatabase(const Workstation &first);
    // An account of the database that StartHarlowen may log in, and its password.
    void SetPassword(const QString &plainId, const QString &password);
    QString Password(const QString &plainId) const;
    // Harlowen starts through this command, with its own command line appended (for example
    // into a private network namespace, which the programs it starts share).
    void SetLauncher(const QStringList &command);
    // A variable of the environment Harlowen and the programs it starts get.
    void SetEnvironment(const QString &name, const QString &value);
    QString ErrorText() const;
    QString WorkPath(const QString &relative) const;
    // The stored form of a demo account's ID.
    QString StoredId(const QString &plainId) const;
    // The launcher's Brannock becomes the stand-in with these arguments.
    bool SetBrannockCommand(const QStringList &arguments);
    // The launcher's Brannock becomes the stand-in playing a whole session, without its window.
    bool SetBrannockSession();

    // Starts Harlowen and logs the demo account in through standard input; with refresh, the
    // login dialog's refresh clears a stale online flag first.
    bool StartHarlowen(const QString &plainId, bool refresh = false);
    // Appends a line to the program's script. A click or trigger waits until the program
    // reports it, and is repeated while its target is not there yet or is disabled.
    bool Script(const QString &program, const QString &line, int timeoutMs = 30000);
    // Types the text into the program's field (a line edit, or the item of a combo box),
    // repeated while the field is not there yet.
    bool Fill(const QString &program, const QString &objectName, const QString &text, int timeoutMs = 30000);
    // The program's next run follows a new script (once the last run has ended).
    void NewScript(const QString &program);
    // The lines the widget shows, as the program's script reports them; false when the
    // program names no such widget.
    bool Show(const QString &program, const QString &objectName, QStringList *lines, int timeoutMs = 30000);
    // Waits until Tessaran's run information holds the text (that many times).
    bool WaitRunInfo(const QString &text, int timeoutMs, int times = 1);
    // How often the run information holds the text; -1 when it cannot be read.
    int RunInfoCount(const QString &text);
    // Waits until the output holds the text after the position.
    bool WaitOutput(const QString &text, int timeoutMs, int from = 0);
    QByteArray Output();
    // The end of the output for a failure message: without the script's read-outs, zero bytes
    // shown as "\0".
    QByteArray Tail();

    bool WaitHarlowenEnd(int timeoutMs);

    // The steps of the road as the user takes them, each waiting until it has ended; false when
    // it did not end within the time.
    // Tessaran's centralised management: one more "完成集中网管!" line in its run information.
    bool Synchronise(int timeoutMs);
    bool SelfCheck(int timeoutMs);
    // The system's start, seen by the stand-in; from is where the output stood before it.
    bool StartSystem(int timeoutMs, int *from);
    // The experiment report: one more "实验报告生成完毕" line with its score.
    bool Report(int timeoutMs);
    // Harlowen's exit, confirmed: Harlowen and every program it started end.
    bool Quit(int timeoutMs);
    QProcess &Harlowen();
    // The programs started here that still run (their process ids), all or those of one
    // executable name.
    QStringList Leftovers(const QString &name = QString()) const;
    bool WaitOthersEnd(int timeoutMs);
    // Waits until no program of that executable name started here runs.
    bool WaitProgramEnd(const QString &name, int timeoutMs);
    // Ends Harlowen and every program it started that still runs.
    void EndLeftovers();

    QString Value(const QString &statement, const QVariantList &values = {}) const;
    QStringList Column(const QString &statement, const QVariantList &values = {}) const;
    bool Exec(const QString &statement, const QVariantList &values = {}) const;

private:
    bool RunSetup(const QString &demoScenario);
    // Triggers Tessaran's action and waits for one more run information line with the text.
    bool ActionEndsWith(const QString &action, const QString &done, int timeoutMs);
    bool WriteProgramsSetting(const QString &command);
    QString DatabasePath() const;
    bool ReadAccounts();
    bool OpenDatabase();
    void ReadOutput();

    QTemporaryDir m_root;
    QString m_error;
    QString m_keyText;
    QMap<QString, QString> m_passwords;
    QString m_connection;
    QStringList m_launcher;
    QProcessEnvironment m_environment;
    QProcess m_harlowen;
    QByteArray m_output;
};
