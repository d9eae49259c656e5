/*
 * Reads a device type's menu tree from an INI file during construction and then answers path
 * lookups on it. The keys of an entry carry its position as a bracket suffix, so menu[1][0] is the
 * first child of menu[1]. ReadMenu follows these suffixes downwards and hands each new node and
 * definition to its parent, which owns it. The lookups by path go through FindNode, and the
 * pointers they return belong to the model.
 */
#include "tessaran/model/ParamMenuModel.h"

#include "tessaran/model/ParamDefinition.h"

#include <QDir>
#include <QSettings>

namespace tessaran {

ParamMenuModel::ParamMenuModel(const QString &deviceType)
    : deviceType(deviceType)
    , configPath(QDir::currentPath() + QStringLiteral("/Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"))
{
    QSettings settings(configPath, QSettings::IniFormat);
    // The codec has to be set before the first key is read, or non-ASCII text could be decoded
    // wrongly.
    settings.setIniCodec("UTF-8");
    settings.beginGroup(deviceType);
    // No entry can be described by fewer keys than entries; larger counts are cut there.
    const int countLimit = settings.childKeys().size();
    settings.endGroup();
    root.text = Value(settings, QStringLiteral("menu[0]"));
    const int topCount = Count(settings, QStringLiteral("sub_menu_number[0]"), countLimit);
    // Top entries count from 1, since index 0 is the root itself; deeper levels count from 0.
    for (int i = 1; i <= topCount; ++i)
        root.AddOwnedChild(ReadMenu(settings, QString(), i, countLimit));
}

ParamMenuModel::~ParamMenuModel() = default;

QString ParamMenuModel::Value(const QSettings &settings, const QString &key) const
{
    return settings.value(deviceType + QLatin1Char('/') + key).toString();
}

int ParamMenuModel::Count(const QSettings &settings, const QString &key, int countLimit) const
{
    // Missing or non-numeric text gives 0 and a negative count passes through; in both cases the
    // loops that use it do not run.
    return qMin(Value(settings, key).toInt(), countLimit);
}

ParamMenuNode *ParamMenuModel::ReadMenu(const QSettings &settings, const QString &parentSuffix,
                                        int index, int countLimit)
{
    const QString suffix = parentSuffix + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
    auto *node = new ParamMenuNode;
    // The fields are text, condition and action. split returns at least one field, so a missing
    // key still yields a node, with empty text.
    const QStringList fields = Value(settings, QStringLiteral("menu") + suffix).split(QLatin1Char('$'));
    if (fields.size() >= 2)
        node->condition.Parse(fields.at(1));
    if (fields.size() >= 3)
        node->actions.append(fields.at(2));
    node->text = fields.at(0);
    const int childCount = Count(settings, QStringLiteral("sub_menu_number") + suffix, countLimit);
    for (int j = 0; j < childCount; ++j)
        node->AddOwnedChild(ReadMenu(settings, suffix, j, countLimit));
    const int definitionCount = Count(settings, QStringLiteral("Parameter_Number") + suffix, countLimit);
    for (int k = 0; k < definitionCount; ++k) {
        auto *definition = new ParamDefinition;
        definition->Parse(Value(settings, QStringLiteral("Parameter") + suffix + QLatin1Char('[')
                                              + QString::number(k) + QLatin1Char(']')));
        node->AddOwnedDefinition(definition);
    }
    return node;
}

ParamMenuNode *ParamMenuModel::FindChild(ParamMenuNode *node, const QStringList &parts, int index)
{
    if (!node || index < 0 || index >= parts.size())
        return nullptr;
    for (ParamMenuNode *child : qAsConst(node->children)) {
        if (child->text == parts.at(index))
            return child;
    }
    return nullptr;
}

ParamMenuNode *ParamMenuModel::FindNode(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('.'));
    ParamMenuNode *node = &root;
    static const QStringList templateName = {QStringLiteral("*")};
    for (int i = 1; i < parts.size(); ++i) {
        // The choice is made level by level without backtracking: once an exact name matches, a
        // "*" sibling is not tried, even if the rest of the path fails below it.
        ParamMenuNode *next = FindChild(node, parts, i);
        if (!next)
            next = FindChild(node, templateName, 0);
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

QList<ParamDefinition *> *ParamMenuModel::GetDefinitions(const QString &path)
{
    ParamMenuNode *node = FindNode(path);
    // Points at the node's own list, so it must not be used after the model is gone, and changes
    // made through it change the menu.
    return node ? &node->definitions : nullptr;
}

ParamDefinition *ParamMenuModel::FindDefinition(const QString &path, const QString &paramName)
{
    ParamMenuNode *node = FindNode(path);
    if (!node)
        return nullptr;
    for (ParamDefinition *definition : qAsConst(node->definitions)) {
        if (definition->name == paramName)
            return definition;
    }
    return nullptr;
}

} // namespace tessaran
