#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tessaran {

// One node of a device's parameter tree. Paths are "."-joined node names whose first
// element stands for the node the operation is called on and is never compared.
class ParamCondition;

class ParamNode
{
public:
    ParamNode();
    ~ParamNode();

    ParamNode *FindNode(const QStringList &path, int index);
    const ParamNode *FindNode(const QStringList &path, int index) const;
    ParamNode *FindNodeByPath(const QString &path);

    // Appends the names of the addressed node's children (ascending order).
    void GetChildNames(const QString &path, QStringList &out) const;
    // The new child, or null when the parent is missing or already holds the name.
    ParamNode *AddChild(const QString &path, const QString &childName);
    void RemoveChild(const QString &path, const QString &childName);

    // "NODE_NAME" reads the node's own name; other names are trimmed.
    QString GetParam(const QString &path, const QString &paramName) const;
    void SetParam(const QString &paramName, const QString &value);
    void SetParamByPath(const QString &path, const QString &paramName, const QString &value);

    // Value expression "FROM_<kind>{selector:parameter}"; other texts leave the list alone.
    void GetValueList(const QString &expression, QStringList &out) const;
    // Appends the paths a selector yields ("*" wildcards, "{selector IF{condition}}").
    void SelectNodes(const QString &selector, const QString &condition, QStringList &out) const;

    QString name;
    QMap<QString, ParamNode *> children;
    QMap<QString, QString> params;
    QString fullPath;
    float matchedScore = 0.0f;
    float totalWeight = 0.0f;

private:
    Q_DISABLE_COPY(ParamNode)

    const ParamNode *FindNodeByText(const QString &path) const;
    ParamNode *FindNodeByText(const QString &path);
    void SelectNodes(const QString &selector, const QString &condition, QStringList &out,
                     int depth) const;
    void ExpandWildcard(const QString &prefix, const QString &rest, const QString &condition,
                        QStringList &out, int depth) const;
    bool PassesCondition(const QString &prefix, const QString &candidate,
                         const QList<ParamCondition> &items, int depth) const;
    void GetValueList(const QString &expression, QStringList &out, int depth) const;
};

} // namespace tessaran
