#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TestWorkDir;

namespace tessaran {

// Rows of a scored project in the embedded database: users, devices with their parameter
// JSON, cables with end-point texts, SceneDevice rows by location and stored test results.
namespace ScoreFixture {

struct Param
{
    QString nodePath; // below the device root: "硬件配置.板卡0.FE0"
    QString name;
    QString value;
};

struct SceneItem
{
    QString type;
    QString title;
    QString sn;
    QString parentSn;
};

// Writes the SQLite settings with a key text and opens the default connection.
bool OpenDatabase(const TestWorkDir &dir, const QString &databaseName);
// Writes the three rule files; a null text leaves the file away (removes the shipped one).
bool WriteRules(const TestWorkDir &dir, const QByteArray &allJson, const QByteArray &scoreRuleJson,
                const QByteArray &workJson);

bool AddUser(const QString &storedId, const QString &name, const QString &projectId, int userType,
             const QString &userClass = QStringLiteral("c1"), const QString &score = QString());
// The parameter JSON of a device tree holding the given values.
QString ParamJson(const QString &type, const QList<Param> &params);
int AddDevice(const QString &userId, const QString &projectId, const QString &type, const QString &sn,
              const QString &name, const QList<Param> &params = {});
QString PortText(const QString &type, const QString &deviceName, const QString &board, int slot,
                 const QString &portType, const QString &portName);
int AddConnection(const QString &userId, const QString &projectId, int startId, int endId, int lineType,
                  const QString &startPort, const QString &endPort);
// One SceneDevice row: the devices of one building and room.
bool AddScene(const QString &userId, const QString &projectId, const QString &building, const QString &room,
              const QString &subRoom, const QList<SceneItem> &devices,
              const QList<SceneItem> &cabinets = {});
bool AddWorkData(const QString &userId, const QString &json);
QStringList WorkData(const QString &userId);

} // namespace ScoreFixture

} // namespace tessaran
