/*
 * Turns a loaded scenario into plain device and cable records that can be stored as they are. The
 * constructor does all the work: for each device it builds a parameter tree and keeps it as JSON
 * text, and for each cable it keeps the two serial numbers and a JSON text for each end.
 * Afterwards the lists are only read.
 */
#include "tools/brannock-sim/ScenarioProject.h"

#include "tools/brannock-sim/BrannockScenario.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamNode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tessaran;

namespace {

// The two "lanType" values whose cables the constructor leaves out.
constexpr int FeederLine = 4;
constexpr int PowerLine = 5;

QString Compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Sets every parameter of "params" ({"node.path": {"parameter": "value"}}) on a fresh tree,
// creating the nodes on the way.
QString ParamJson(const QString &type, const QString &name, const QString &sn, const QJsonObject &params)
{
    ParamNode root;
    root.name = name;
    // The path starts at the device type and grows by one element at a time. For type "T" and node
    // path "a.b" it looks for "a" under "T", then for "b" under "T.a", and sets the parameter on
    // "T.a.b".
    auto set = [&root, &type](const QString &nodePath, const QString &param, const QString &value) {
        QString path = type;
        for (const QString &element : nodePath.split(QLatin1Char('.'))) {
            QStringList children;
            root.GetChildNames(path, children);
            // Adding only missing nodes lets several parameters with the same path, or paths with
            // a common beginning, share their nodes.
            if (!children.contains(element))
                root.AddChild(path, element);
            path += QLatin1Char('.') + element;
        }
        root.SetParamByPath(path, param, value);
    };
    set(QStringLiteral("设备信息"), QStringLiteral("SN码"), sn);
    // {"a.b": {"p": "1", "q": "2"}} leads to two calls, for p and for q on "a.b". A value that is
    // not a JSON string, such as a bare number, arrives as an empty string.
    for (auto node = params.begin(); node != params.end(); ++node) {
        const QJsonObject values = node.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value)
            set(node.key(), value.key(), value.value().toString());
    }
    return QString::fromUtf8(
        QJsonDocument(ParamJsonTool::GetInstance()->NodeToJson(&root)).toJson(QJsonDocument::Compact));
}

// The end-point text the synchronisation stores for one end of a cable.
QString PortText(const QJsonObject &meta)
{
    // A member missing from the metadata becomes 0 for the slot number and an empty string for the
    // others, so the text has the same six keys for every cable end.
    return Compact(QJsonObject{{QStringLiteral("BoardSlotNumber"), meta.value(QStringLiteral("BoardSlotNumber")).toInt()},
                               {QStringLiteral("BoradType"), meta.value(QStringLiteral("BoardType")).toString()},
                               {QStringLiteral("DeviceName"), meta.value(QStringLiteral("DeviceName")).toString()},
                               {QStringLiteral("DeviceType"), meta.value(QStringLiteral("DeviceType")).toString()},
                               {QStringLiteral("PortName"), meta.value(QStringLiteral("PortName")).toString()},
                               {QStringLiteral("PortType"), meta.value(QStringLiteral("PortType")).toString()}});
}

} // namespace

ScenarioProject::ScenarioProject(const BrannockScenario &scenario)
{
    for (const QJsonValue &value : scenario.Devices()) {
        const QJsonObject device = value.toObject();
        Device record;
        record.type = device.value(QStringLiteral("deviceType")).toString();
        record.name = device.value(QStringLiteral("title")).toString();
        record.sn = device.value(QStringLiteral("sNumber")).toString();
        record.paramJson = ParamJson(record.type, record.name, record.sn,
                                     device.value(QStringLiteral("params")).toObject());
        m_devices.append(record);
    }
    for (const QJsonValue &value : scenario.Lans()) {
        const QJsonObject lan = value.toObject();
        const int lineType = lan.value(QStringLiteral("lanType")).toInt();
        if (lineType == FeederLine || lineType == PowerLine)
            continue;
        const QJsonObject start = lan.value(QStringLiteral("c1Meta")).toObject();
        const QJsonObject end = lan.value(QStringLiteral("c2Meta")).toObject();
        // The values fill Cable in the order its members are declared, so a change of that order
        // has to be made here too. "c1Meta" is the start and "c2Meta" the end.
        m_cables.append({lineType, start.value(QStringLiteral("DeviceSN")).toString(), PortText(start),
                         end.value(QStringLiteral("DeviceSN")).toString(), PortText(end)});
    }
}

const QList<ScenarioProject::Device> &ScenarioProject::Devices() const
{
    return m_devices;
}

const QList<ScenarioProject::Cable> &ScenarioProject::Cables() const
{
    return m_cables;
}
