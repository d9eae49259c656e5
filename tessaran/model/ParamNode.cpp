/*
 * Holds a tree of named nodes with text parameters, reached by "."-joined paths, and evaluates
 * selector expressions over it. A path's first element stands for the node the call is made on and
 * is not compared with its name. The GetValueList and SelectNodes overloads without a depth try
 * the cached compiled form first and fall back to the text evaluation when it declines. There
 * SelectNodes unwraps braces, ExpandWildcard replaces each "*" by child names, and PassesCondition
 * may call GetValueList and SelectNodes again, one level deeper.
 */
#include "tessaran/model/ParamNode.h"

#include "tessaran/model/CompiledSelector.h"
#include "tessaran/model/ParamCondition.h"

namespace tessaran {

namespace {

const QString NodeNameKey = QStringLiteral("NODE_NAME");
const QString CurrentWord = QStringLiteral("CURRENT");

// Nested selectors and conditions deeper than this are not followed (guards against
// node names that themselves look like selectors).
constexpr int MaxSelectorDepth = 64;

} // namespace

ParamNode::ParamNode() = default;

ParamNode::~ParamNode()
{
    qDeleteAll(children);
}

ParamNode *ParamNode::FindNode(const QStringList &path, int index)
{
    // The cast to const selects the other overload; without it this would call itself endlessly.
    return const_cast<ParamNode *>(static_cast<const ParamNode *>(this)->FindNode(path, index));
}

// The index is this node's own position in the path: with "D", "A", "B", index 0 steps to "A" and
// then "B", index 2 returns this node, and index 3 returns null.
const ParamNode *ParamNode::FindNode(const QStringList &path, int index) const
{
    const ParamNode *node = this;
    const int last = path.size() - 1;
    if (index < 0)
        return nullptr;
    while (index < last) {
        node = node->children.value(path.at(index + 1), nullptr);
        if (!node)
            return nullptr;
        ++index;
    }
    return index == last ? node : nullptr;
}

ParamNode *ParamNode::FindNodeByPath(const QString &path)
{
    return FindNode(path.split(QLatin1Char('.')), 0);
}

// FindNode of the split path from index 0, walking the text without splitting it.
const ParamNode *ParamNode::FindNodeByText(const QString &path) const
{
    const ParamNode *node = this;
    int dot = path.indexOf(QLatin1Char('.'));
    while (dot >= 0) {
        const int start = dot + 1;
        dot = path.indexOf(QLatin1Char('.'), start);
        const int length = (dot < 0 ? path.size() : dot) - start;
        // The key borrows the path's characters without copying them, so it must not outlive the
        // path; for "D.A.B" the keys are "A" and then "B".
        const QString key = QString::fromRawData(path.constData() + start, length);
        node = node->children.value(key, nullptr);
        if (!node)
            return nullptr;
    }
    return node;
}

ParamNode *ParamNode::FindNodeByText(const QString &path)
{
    return const_cast<ParamNode *>(static_cast<const ParamNode *>(this)->FindNodeByText(path));
}

void ParamNode::GetChildNames(const QString &path, QStringList &out) const
{
    const ParamNode *node = FindNodeByText(path);
    if (!node)
        return;
    out.append(node->children.keys());
}

ParamNode *ParamNode::AddChild(const QString &path, const QString &childName)
{
    ParamNode *parent = FindNodeByText(path);
    // An existing child is left untouched and the caller gets null; a new child belongs to its
    // parent.
    if (!parent || parent->children.contains(childName))
        return nullptr;
    auto *child = new ParamNode;
    child->name = childName;
    parent->children.insert(childName, child);
    return child;
}

void ParamNode::RemoveChild(const QString &path, const QString &childName)
{
    ParamNode *parent = FindNodeByText(path);
    if (!parent)
        return;
    // Deleting the child deletes its whole subtree, so pointers into it become invalid; for an
    // unknown name take gives null.
    ParamNode *child = parent->children.take(childName);
    delete child;
}

QString ParamNode::GetParam(const QString &path, const QString &paramName) const
{
    const ParamNode *node = FindNodeByText(path);
    if (!node)
        return QString();
    // Tested before the parameters, so a parameter stored under this name is not what the caller
    // gets.
    if (paramName == NodeNameKey)
        return node->name;
    return node->params.value(paramName.trimmed());
}

void ParamNode::SetParam(const QString &paramName, const QString &value)
{
    params.insert(paramName, value);
}

void ParamNode::SetParamByPath(const QString &path, const QString &paramName, const QString &value)
{
    ParamNode *node = FindNodeByText(path);
    if (!node)
        return;
    node->params.insert(paramName.trimmed(), value);
}

void ParamNode::GetValueList(const QString &expression, QStringList &out) const
{
    if (!expression.startsWith(QLatin1String("FROM_")))
        return;
    // The compiled form is used at once, because it is valid only until this thread's next lookup.
    if (!CompiledSelector::ForExpression(expression)->Values(this, out))
        GetValueList(expression, out, 0);
}

void ParamNode::GetValueList(const QString &expression, QStringList &out, int depth) const
{
    if (!expression.startsWith(QLatin1String("FROM_")))
        return;
    out.clear();
    const QString inner = CompiledSelector::InnerText(expression);
    // The last colon is taken because a condition inside the selector can have colons of its own;
    // "D.A.*:P" gives selector "D.A.*" and parameter "P".
    const int colon = inner.lastIndexOf(QLatin1Char(':'));
    const QString selector = colon < 0 ? inner : inner.left(colon);
    const QString paramName = colon < 0 ? inner : inner.mid(colon + 1);
    if (selector.isEmpty())
        return;
    QStringList paths;
    SelectNodes(selector, QString(), paths, depth + 1);
    out.reserve(paths.size());
    for (const QString &path : qAsConst(paths))
        out.append(GetParam(path, paramName));
}

void ParamNode::SelectNodes(const QString &selector, const QString &condition, QStringList &out) const
{
    if (!CompiledSelector::ForSelector(selector, condition)->Paths(this, out))
        SelectNodes(selector, condition, out, 0);
}

void ParamNode::SelectNodes(const QString &selector, const QString &condition, QStringList &out,
                            int depth) const
{
    if (depth > MaxSelectorDepth)
        return;
    if (selector.contains(QLatin1Char('{'))) {
        const QString inner = CompiledSelector::InnerText(selector);
        const int ifPos = inner.indexOf(QLatin1String("IF"));
        if (ifPos < 0)
            return;
        // One character on each side of "IF" and the last character are dropped: "D.A.* IF(a=b)"
        // gives selector "D.A.*" and condition "a=b". The inner condition replaces the one passed
        // in.
        const QString innerSelector = inner.left(qMax(ifPos - 1, 0));
        const int condStart = ifPos + 3;
        const QString innerCondition = inner.mid(condStart, qMax(inner.size() - 1 - condStart, 0));
        SelectNodes(innerSelector, innerCondition, out, depth + 1);
        return;
    }
    const int star = selector.indexOf(QLatin1Char('*'));
    if (star < 0) {
        // Without a wildcard the path is passed on without checking that it exists, and the
        // condition is not applied.
        out.append(selector);
        return;
    }
    // The dots around the star are cut with it: "D.A.*.B" gives prefix "D.A" and rest "B".
    const QString prefix = star > 0 ? selector.left(star - 1) : QString();
    ExpandWildcard(prefix, selector.mid(star + 2), condition, out, depth);
}

// Expands the "*" that followed the prefix; the rest is the selector text after it. Child
// names are spliced in as they are and never scanned for further wildcards.
void ParamNode::ExpandWildcard(const QString &prefix, const QString &rest, const QString &condition,
                               QStringList &out, int depth) const
{
    QStringList candidates;
    GetChildNames(prefix, candidates);
    QList<ParamCondition> items;
    if (!condition.isEmpty()) {
        const QStringList itemTexts = condition.split(QLatin1String("AND"));
        for (const QString &itemText : itemTexts) {
            ParamCondition item;
            item.Parse(itemText);
            items.append(item);
        }
    }
    const int nextStar = rest.indexOf(QLatin1Char('*'));
    for (const QString &candidate : qAsConst(candidates)) {
        if (!items.isEmpty() && !PassesCondition(prefix, candidate, items, depth))
            continue;
        const QString base = prefix + QLatin1Char('.') + candidate;
        if (rest.isEmpty()) {
            out.append(base);
        } else if (nextStar < 0) {
            out.append(base + QLatin1Char('.') + rest);
        } else {
            const QString nextPrefix = base + QLatin1Char('.') + rest.left(nextStar);
            // Cuts the dot before the next star: base "D.A.X" and rest "B.*.C" give prefix
            // "D.A.X.B" and rest "C". The empty condition means that only the first wildcard is
            // filtered.
            ExpandWildcard(nextPrefix.left(base.size() + nextStar), rest.mid(nextStar + 2), QString(),
                           out, depth);
        }
    }
}

// Every item is tested and every object path read; a nested value expression is evaluated
// again for each candidate.
bool ParamNode::PassesCondition(const QString &prefix, const QString &candidate,
                                const QList<ParamCondition> &items, int depth) const
{
    bool passes = true;
    // Each item is a copy, because a nested result replaces its values and the next candidate
    // needs the expression again.
    for (ParamCondition item : items) {
        if (item.values.size() == 1 && item.values.first().contains(QLatin1String("FROM_"))) {
            const QString nested = item.values.first();
            item.values.clear();
            GetValueList(nested, item.values, depth + 1);
        }
        QString objectPath = item.object;
        const int current = item.object.indexOf(CurrentWord);
        // CURRENT stands for the candidate: with prefix "D.A" and candidate "X", "CURRENT.B"
        // becomes "D.A.X.B". The object "this" has no dot, so it reads the node the call was made
        // on, not the candidate.
        if (current >= 0)
            objectPath = prefix + QLatin1Char('.') + candidate + item.object.mid(current + CurrentWord.size());
        QStringList objectPaths;
        SelectNodes(objectPath, QString(), objectPaths, depth + 1);
        for (const QString &path : qAsConst(objectPaths)) {
            // One mismatch on any selected path fails the candidate; an item whose object selects
            // no path does not.
            if (!item.Contains(GetParam(path, item.parameter)))
                passes = false;
        }
    }
    return passes;
}

} // namespace tessaran
