/*
 * Prepares the files and database rows that scoring tests start from. OpenDatabase has to succeed
 * before the functions that insert or read rows, since they work on the connection it opens.
 * ParamJson and PortText only build JSON text, which callers pass on to the functions storing
 * devices and cables. WriteRules touches files alone and needs no database.
 */
#include "tests/score/ScoreFixture.h"

#include "tessaran/data/DataBaseManager.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamNode.h"
#include "tests/support/RecordBuilders.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaran {

namespace ScoreFixture {

namespace {

QJsonArray SceneArray(const QList<SceneItem> &items)
{
    QJsonArray array;
    for (const SceneItem &item : items) {
        QJsonObject object;
        object.insert(QStringLiteral("deviceType"), item.type);
        object.insert(QStringLiteral("title"), item.title);
        object.insert(QStringLiteral("sNumber"), item.sn);
        object.insert(QStringLiteral("parentSN"), item.parentSn);
        array.append(object);
    }
    return array;
}

// A null text means the file must be absent, and a file that is already missing counts as success.
// An empty but non-null text is different: it writes an empty file.
bool WriteOrRemove(const TestWorkDir &dir, const QString &name, const QByteArray &text)
{
    const QString relative = QStringLiteral("Dunmere/Oxbel/Varto/Spec/ScoreParams/") + name;
    if (text.isNull())
        return !QFile::exists(dir.filePath(relative)) || QFile::remove(dir.filePath(relative));
    return dir.writeFile(relative, text);
}

} // namespace

bool OpenDatabase(const TestWorkDir &dir, const QString &databaseName)
{
    // The configuration has to be on disk before Connect is called, and a failed write skips the
    // connection attempt.
    return TestDatabase::WriteSqliteConfig(dir, databaseName,
                                           QStringLiteral("Sc7Rk2Pq9Wm4Xt6Vb1Nz8Hy3Jd5Lf0Ga"))
           && DataBaseManager::Connect();
}

// Passing a null text for one of the files tests a missing rule file. The first failure stops the
// rest, so after false the directory may hold a mix of old and new files.
bool WriteRules(const TestWorkDir &dir, const QByteArray &allJson, const QByteArray &scoreRuleJson,
                const QByteArray &workJson)
{
    return WriteOrRemove(dir, QStringLiteral("all.json"), allJson)
           && WriteOrRemove(dir, QStringLiteral("ScoreRule.json"), scoreRuleJson)
           && WriteOrRemove(dir, QStringLiteral("work.json"), workJson);
}

bool AddUser(const QString &storedId, const QString &name, const QString &projectId, int userType,
             const QString &userClass, const QString &score)
{
    // The score is stored in reserve3. The bound values follow the column order, so userClass
    // comes before userType although the parameters are the other way round.
    return TestDatabase::Exec(
        QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, "
                       "user_class, user_type, user_online, reserve1, reserve2, reserve3) "
                       "VALUES (?, ?, 'pw', ?, ?, ?, 0, 0, 0, ?)"),
        {storedId, name, projectId, userClass, userType, score});
}

QString ParamJson(const QString &type, const QList<Param> &params)
{
    ParamNode root;
    root.name = type;
    for (const Param &param : params) {
        QString path = type;
        // Creates the node path level by level. For type BTS and nodePath Board.Port it adds Board
        // under BTS, then Port under BTS.Board, and the value is set at BTS.Board.Port. An empty
        // nodePath adds no level and sets the value on the root itself.
        for (const QString &level : param.nodePath.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
            root.AddChild(path, level);
            path += QLatin1Char('.') + level;
        }
        root.SetParamByPath(path, param.name, param.value);
    }
    return QString::fromUtf8(
        QJsonDocument(ParamJsonTool::GetInstance()->NodeToJson(&root)).toJson(QJsonDocument::Compact));
}

int AddDevice(const QString &userId, const QString &projectId, const QString &type, const QString &sn,
              const QString &name, const QList<Param> &params)
{
    // Without parameters the stored text is a null string, not the JSON of a bare root node.
    const QString paramData = params.isEmpty() ? QString() : ParamJson(type, params);
    return RecordBuilders::InsertDeviceRow(RecordBuilders::Device(type, name, sn, 0, 0, paramData), userId,
                                           projectId);
}

QString PortText(const QString &type, const QString &deviceName, const QString &board, int slot,
                 const QString &portType, const QString &portName)
{
    QJsonObject object;
    object.insert(QStringLiteral("DeviceType"), type);
    object.insert(QStringLiteral("DeviceName"), deviceName);
    object.insert(QStringLiteral("BoradType"), board);
    // Stored as a JSON number, unlike the other values, which are strings.
    object.insert(QStringLiteral("BoardSlotNumber"), slot);
    object.insert(QStringLiteral("PortType"), portType);
    object.insert(QStringLiteral("PortName"), portName);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The two ids are row ids of devices, so both devices have to be stored before their cable.
int AddConnection(const QString &userId, const QString &projectId, int startId, int endId, int lineType,
                  const QString &startPort, const QString &endPort)
{
    return RecordBuilders::InsertConnectionRow(
        RecordBuilders::Connection(startId, endId, lineType, startPort, endPort), userId, projectId);
}

bool AddScene(const QString &userId, const QString &projectId, const QString &building, const QString &room,
              const QString &subRoom, const QList<SceneItem> &devices, const QList<SceneItem> &cabinets)
{
    QJsonObject object;
    object.insert(QStringLiteral("buildSN"), building);
    object.insert(QStringLiteral("roomFirstSN"), room);
    object.insert(QStringLiteral("roomSecondSN"), subRoom);
    object.insert(QStringLiteral("devices"), SceneArray(devices));
    // The cabinets key is left out when there are none, whereas devices is written even as an
    // empty array.
    if (!cabinets.isEmpty())
        object.insert(QStringLiteral("cabinets"), SceneArray(cabinets));
    return TestDatabase::Exec(QStringLiteral("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES (?, ?, ?)"),
                              {userId, projectId, QString::fromUtf8(QJsonDocument(object).toJson())});
}

// Work data shares the MapConnection table and is told apart by the fixed ProjectId work_config,
// which WorkData filters on. A second call for the same user adds a row and does not replace the
// first.
bool AddWorkData(const QString &userId, const QString &json)
{
    return TestDatabase::Exec(QStringLiteral("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, "
                                             "'work_config', ?)"),
                              {userId, json});
}

// The query has no ORDER BY, so with several rows for one user their order is not guaranteed.
QStringList WorkData(const QString &userId)
{
    return TestDatabase::Column(
        QStringLiteral("SELECT MetaData FROM MapConnection WHERE UserId = ? AND ProjectId = 'work_config'"), {userId});
}

} // namespace ScoreFixture

} // namespace tessaran
