#pragma once

#include <QString>
#include <QThread>
#include <QTime>

namespace tessaran {

// One check of the network to the database server and of the database itself: pings the
// host, reports the connection quality, probes the database on the thread's own connection
// and asks for a reconnect when it has gone.
class CheckNet : public QThread
{
    Q_OBJECT

public:
    struct PingResult
    {
        bool reachable = false;
        double averageMs = 0.0;
    };

    explicit CheckNet(QObject *parent = nullptr);

    // Host to ping; empty for the embedded database (the check then looks at the database only).
    void SetParam(const QString &host);

    // "ping -c 1 -W 2 <host>" under LC_ALL=C; a host starting with "-" is refused.
    static PingResult Ping(const QString &host);
    // Judges a finished ping by its exit status; the average comes from the "rtt ... = a/b/c/d ms" line.
    static PingResult ParsePing(bool normalExit, int exitCode, const QString &output);
    // The run-information lines of one verdict.
    static QString BrokenText();
    static QString HighDelayText(double averageMs);
    static QString GoodText();
    static QString DatabaseLostText();

signals:
    void Finish(bool databaseAlive);
    void ShowRunInfo(QString text);
    void ReconnectDataBase();

protected:
    void run() override;

private:
    bool ProbeDatabase();

    bool m_databaseAlive = false;
    QString m_host;
};

} // namespace tessaran
