/*
 * Gives the cross-device checks short ways to read parameter trees, device records and cable ends.
 * The tree readers turn a null root into an empty result, so callers can chain them without
 * testing. Cable ends go from the stored connection text through ParsePort, which keeps what it
 * has parsed.
 */
#include "tessaran/check/CheckSupport.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/model/ParamNode.h"

#include <QHash>

namespace tessaran {

namespace CheckSupport {

QString Param(ParamNode *root, const QString &path, const QString &name)
{
    return root ? root->GetParam(path, name) : QString();
}

QStringList Values(ParamNode *root, const QString &selector)
{
    QStringList values;
    if (root)
        root->GetValueList(selector, values);
    return values;
}

QStringList Children(ParamNode *root, const QString &path)
{
    QStringList names;
    if (root)
        root->GetChildNames(path, names);
    return names;
}

bool FindRecord(int id, DeviceRecord &record)
{
    const GraphicsItemDevice *item = ParamJudge::GetInstance()->FindDevice(id);
    if (!item)
        return false;
    record = item->Record();
    return true;
}

PortMeta ParsePort(const QString &text)
{
    // A check reads the same cable ends again and again: each text is parsed once per thread.
    constexpr int CacheLimit = 8192;
    // One cache per thread needs no lock. Entries are not refreshed, so a parsed port may depend
    // on nothing but its text.
    thread_local QHash<QString, PortMeta> parsed;
    const auto found = parsed.constFind(text);
    if (found != parsed.constEnd())
        return found.value();
    PortMeta port;
    if (!text.isEmpty())
        ParamJsonTool::GetInstance()->ParsePortMeta(text, &port);
    // At 8192 entries the next new text empties the whole cache before it is stored, which bounds
    // the memory.
    if (parsed.size() >= CacheLimit)
        parsed.clear();
    parsed.insert(text, port);
    return port;
}

void PortsBetween(int a, int b, PortMeta &portA, PortMeta &portB)
{
    QString textA;
    QString textB;
    DataBaseOperation::GetInstance()->GetConnectionPorts(a, b, textA, textB);
    portA = ParsePort(textA);
    portB = ParsePort(textB);
}

// The order of the arguments picks the side: PortOf(b, a) gives the other end of the same cable.
PortMeta PortOf(int a, int b)
{
    PortMeta portA;
    PortMeta portB;
    PortsBetween(a, b, portA, portB);
    return portA;
}

QString BoardNodeName(const PortMeta &port, const DeviceRecord &device)
{
    if (!device.paramRoot)
        return QString();
    return ParamJsonTool::GetInstance()->GetBoardNodeName(&port, &device);
}

// Pairs values and child names by position: if the values are 5, 7, 7 and 7 is wanted, index 1
// names the second child. entryName is unchanged on failure.
bool FindEntry(ParamNode *root, const QString &parentPath, const QString &param,
               const QString &value, QString &entryName)
{
    const QStringList values =
        Values(root, QStringLiteral("FROM_VALUE_LIST{") + parentPath + QStringLiteral(".*:") + param
                         + QLatin1Char('}'));
    const QStringList names = Children(root, parentPath);
    const int index = IndexOf(values, value);
    // The two lists are read separately, so the index is checked against the names too.
    if (index < 0 || index >= names.size())
        return false;
    entryName = names.at(index);
    return true;
}

int IndexOf(const QStringList &values, const QString &text)
{
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i) == text)
            return i;
    }
    return -1;
}

} // namespace CheckSupport

} // namespace tessaran
