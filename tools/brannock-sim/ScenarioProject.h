#pragma once

#include <QList>
#include <QString>

class BrannockScenario;

// The project a scenario stands for once it is configured: every device with the parameter
// JSON of its "params" and every cable as the synchronisation stores it (feeder and power
// cables are not stored). A teacher's finished project, or a student's prepared one.
class ScenarioProject
{
public:
    struct Device
    {
        QString type;
        QString name;
        QString sn;
        QString paramJson;
    };
    struct Cable
    {
        int lineType = 0;
        QString startSn;
        QString startPort;
        QString endSn;
        QString endPort;
    };

    explicit ScenarioProject(const BrannockScenario &scenario);

    const QList<Device> &Devices() const;
    const QList<Cable> &Cables() const;

private:
    QList<Device> m_devices;
    QList<Cable> m_cables;
};
