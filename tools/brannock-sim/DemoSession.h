#ifndef DEMOSESSION_H
#define DEMOSESSION_H

#include <QString>

// Logs a demo account in on this workstation the way Harlowen's login would (online flag and
// the workstation's MAC address in bak_1) and gives the hand-off argument for Tessaran.
class DemoSession
{
public:
    // Opens the database of the working directory and marks the user (plain id) online.
    bool Login(const QString &plainId, const QString &macAddress);
    // "<name>-<stored id>--" after a successful Login.
    QString HandOff() const;
    QString StoredId() const;
    QString ErrorText() const;

private:
    QString m_storedId;
    QString m_name;
    QString m_error;
};

#endif
