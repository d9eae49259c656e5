#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QTextStream;

// Prepares a working directory: copies the shipped content without overwriting anything,
// gives it a random cipher key text, creates the database with its schema and, for an
// empty user table, three demo accounts with random passwords.
class WorkDirSetup
{
    Q_DECLARE_TR_FUNCTIONS(WorkDirSetup)

public:
    static constexpr int KeyTextLength = 49;
    static constexpr int PasswordLength = 12;

    struct DemoAccount
    {
        QString role;
        int userType = 0;
        QString id;
        QString name;
        QString password;
    };

    // Every step in order; false with errorText at the first failure. What the user must
    // see (the demo accounts, once) goes to out. With a demo scenario, new demo accounts get
    // its configured project: the teacher's as the reference, the student's to start from.
    static bool Run(const QString &templateDir, const QString &workDir, QTextStream &out,
                    QString &errorText, const QString &demoScenario = QString());

    // Copies files and folders of from into to; files already in to are left alone.
    static bool CopyMissing(const QString &from, const QString &to, QString &errorText);
    // ASCII letters and digits from the system's random source.
    static QString RandomText(int length);
    // The settings folder and the database settings made owner-only.
    static bool SecureSettings(QString &errorText);
    // The key text of the settings file, written first when it is empty.
    static bool EnsureKeyText(const QString &iniPath, QString &keyText, QString &errorText);
    static QList<DemoAccount> NewDemoAccounts();
    // The accounts as the file and the console show them.
    static QString AccountsText(const QList<DemoAccount> &accounts);
    // Writes the text to a file readable and writable by its owner only.
    static bool WriteOwnerOnlyFile(const QString &path, const QString &text, QString &errorText);

private:
    static QString DemoClass();
    static QString DemoProject();
    static bool UserTableEmpty(QSqlDatabase &db, bool &empty, QString &errorText);
    static bool InsertAccounts(QSqlDatabase &db, const QString &keyText,
                               const QList<DemoAccount> &accounts, QString &errorText);
    static bool PrepareDatabase(const QString &keyText, const QString &demoScenario, QTextStream &out,
                                QString &errorText);
    static bool WriteDemoProjects(const QString &keyText, const QList<DemoAccount> &accounts,
                                  const QString &demoScenario, QTextStream &out, QString &errorText);
};
