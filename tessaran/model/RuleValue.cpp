/*
 * Reads a rule operand as either a literal or an expression that fetches a parameter from selected
 * nodes. Parse decides which and leaves the node part to RulePath; Evaluate then appends the
 * literal, or the parameter of the selected nodes.
 */
#include "tessaran/model/RuleValue.h"

#include "tessaran/model/ParamNode.h"

namespace tessaran {

void RuleValue::Parse(const QString &text)
{
    if (!text.startsWith(QLatin1String("FROM_"))) {
        type = false;
        value = text;
        return;
    }
    type = true;
    const int open = text.indexOf(QLatin1Char('{'));
    const QString kind = open < 0 ? text : text.left(open);
    value_list_mode = kind.trimmed() == QLatin1String("FROM_VALUE_LIST");
    // With no opening brace, open is -1 and the text is read from its start.
    const int start = open + 1;
    const int end = text.lastIndexOf(QLatin1Char('}'));
    const QString inner = end < start ? text.mid(start) : text.mid(start, end - start);
    // The last colon divides path and parameter, so a colon inside a condition stays with the
    // path. FROM_VALUE_LIST{dev.*:ip} gives dev.* and ip.
    const int colon = inner.lastIndexOf(QLatin1Char(':'));
    parameter_name = colon < 0 ? inner : inner.mid(colon + 1);
    node_name.Parse(colon < 0 ? inner : inner.left(colon));
}

void RuleValue::Evaluate(const QString &context, const ParamNode *root, QStringList *out) const
{
    if (!root || !out)
        return;
    if (!type) {
        out->append(value);
        return;
    }
    QStringList paths;
    node_name.Evaluate(context, root, &paths);
    for (const QString &path : qAsConst(paths)) {
        out->append(root->GetParam(path, parameter_name));
        // Outside list mode the first selected path alone supplies the value.
        if (!value_list_mode)
            return;
    }
}

QString RuleValue::Description() const
{
    QString segments;
    for (int i = 0; i < node_name.node_name.size(); ++i) {
        segments += QStringLiteral("node_name[%1]=%2, condition[%3]=%4,")
                        .arg(QString::number(i), node_name.node_name.at(i), QString::number(i),
                             node_name.condition.value(i));
    }
    return QStringLiteral("type=%1, value_list_mode=%2, value=%3, node_name=%4, parameter_name=%5")
        .arg(QString::number(type), QString::number(value_list_mode), value, segments, parameter_name);
}

} // namespace tessaran
