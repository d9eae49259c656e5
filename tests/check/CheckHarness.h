#pragma once

#include "tests/support/TestWorkDir.h"
#include "tessaran/data/UserInfo.h"
#include "tessaran/model/DeviceRecord.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <functional>

namespace tessaran {

class GraphicsScene;
class TestNetwork;

// A fresh working directory with its database, a scene for a test user and the means to
// install a network the way Brannock's batches would, run a self-check and ask queries.
class CheckHarness : public QObject
{
    Q_OBJECT

public:
    CheckHarness();
    ~CheckHarness() override;

    bool IsReady() const;
    GraphicsScene *Scene() const;
    // Stores the devices with their parameters, then synchronises the scene with the
    // network's batches; false when the synchronisation did not finish.
    bool Install(const TestNetwork &network);
    // Builds a fresh network with the given function and installs it; false when the
    // harness is not ready or the installation failed.
    bool Install(const std::function<void(TestNetwork &)> &build);
    // Stores the devices (type, name, serial number and parameter JSON), then synchronises
    // the scene with the device and line batches (their metaData texts).
    bool Install(const QList<DeviceRecord> &devices, const QStringList &deviceBatches,
                 const QStringList &lineBatches, int cables);
    // Runs one self-check to its end; false when it did not finish in time.
    bool RunSelfCheck(int timeoutMs = 60000);
    // Answers a connectivity query; the reply text.
    QString Query(const QString &type, const QString &startSn, const QString &endParam,
                  const QString &bakUp = QString());
    int DeviceId(const QString &sn) const;

    // Texts of the listed alarms, in order.
    static QStringList AlarmTexts();
    // "level A B" per listed alarm, A and B the device names it carries ("-" for none); an
    // id that does not belong to its name among the judged devices is shown as "?".
    static QStringList AlarmDevices();
    QStringList StatusLines() const;
    void ClearStatusLines();

private:
    TestWorkDir workDir;
    UserInfo_t user;
    GraphicsScene *scene = nullptr;
    QStringList statusLines;
    bool ready = false;
};

} // namespace tessaran
