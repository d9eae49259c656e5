/*
 * Compiles selector and value texts into forms, then evaluates the forms on a parameter tree
 * without splitting the texts again. ForExpression and ForSelector take the form from a per-thread
 * cache or compile it; Values and Paths walk it from the given root. Forms hold names and no
 * nodes, so one form serves different trees. Compiling declines a text nested too deeply or one
 * whose CURRENT suffix it does not handle, and evaluating declines when a listed child's name is
 * not plain; Values and Paths then return false and leave the output as it was.
 */
#include "tessaran/model/CompiledSelector.h"

#include "tessaran/model/ParamCondition.h"
#include "tessaran/model/ParamNode.h"

#include <QHash>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <functional>

namespace tessaran {

namespace {

const QString NodeNameKey = QStringLiteral("NODE_NAME");
const QString CurrentWord = QStringLiteral("CURRENT");
// Texts nested deeper are left to ParamNode, whose own guard then applies.
constexpr int MaxCompiledDepth = 48;

// The text without surrounding white space; the text itself (no copy) when it has none.
QString Trimmed(const QString &text)
{
    if (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()))
        return text;
    return text.trimmed();
}

// The node names a path text leads through after its first element.
QStringList Walk(const QString &path)
{
    // split() gives at least one element even for an empty text, so removeFirst() is valid and an
    // empty path walks nowhere: "A.B.C" gives B and C, "" gives nothing.
    QStringList names = path.split(QLatin1Char('.'));
    names.removeFirst();
    return names;
}

// Goes down one child per name; an empty list gives the node itself and a missing child gives
// null, which Reading later turns into an empty text.
const ParamNode *Follow(const ParamNode *node, const QStringList &names)
{
    for (const QString &name : names) {
        if (!node)
            return nullptr;
        node = node->children.value(name, nullptr);
    }
    return node;
}

// A name that reads the same spliced into a path text and split out of it again.
bool IsPlain(const QString &name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('.') || c == QLatin1Char('*') || c == QLatin1Char('{'))
            return false;
    }
    return true;
}

// What to read from a node: its name for NODE_NAME, otherwise the parameter of that name. A null
// node reads as an empty text.
struct Reading
{
    QString parameter;
    bool nodeName = false;

    void Set(const QString &name)
    {
        nodeName = name == NodeNameKey;
        parameter = name.trimmed();
    }

    QString Read(const ParamNode *node) const
    {
        if (!node)
            return QString();
        return nodeName ? node->name : node->params.value(parameter);
    }
};

// One "*" of a selector: the node whose children it lists and what follows each child.
struct Level
{
    // End selects the child itself, Path a node at a fixed path below it, and Next hands over to
    // the following entry in Levels for another "*".
    enum Tail { End, Path, Next };
    QString prefix;
    QStringList walk;
    Tail tail = End;
    QString tailText;
    QStringList tailWalk;
};

using Levels = QVector<Level>;
// Most selections are a few dozen nodes: kept on the stack.
using Nodes = QVarLengthArray<const ParamNode *, 32>;

struct ValueForm;
struct SelectorForm;

// One part of a condition between ANDs: the reading of each object must be among the values. The
// objects lie on or below the candidate when current is set and otherwise come from absolute; the
// values are fixed texts or come from nested.
struct Item
{
    Reading reading;
    QStringList values;
    std::shared_ptr<ValueForm> nested;
    bool current = false;
    bool suffixExpands = false;
    QStringList suffixWalk;
    Levels suffix;
    std::shared_ptr<SelectorForm> absolute;
};

struct SelectorForm
{
    enum Kind { Nothing, Literal, Expand };
    Kind kind = Nothing;
    QString text;
    QStringList walk;
    Levels levels;
    QVector<Item> items;
};

struct ValueForm
{
    bool emptySelector = false;
    std::shared_ptr<SelectorForm> selector;
    Reading reading;
};

// The levels of the "*"s in `rest`, the first listing the children of the node at `walk`.
Levels CompileLevels(const QString &prefix, const QStringList &walk, QString rest)
{
    Levels levels;
    Level level;
    level.prefix = prefix;
    level.walk = walk;
    // For "A.*.B.*.C" the caller passes prefix "A" and rest "B.*.C"; the first level ends in Next,
    // the second gets prefix ".B" with walk B, and the remaining "C" becomes its Path tail.
    for (;;) {
        const int star = rest.indexOf(QLatin1Char('*'));
        if (rest.isEmpty()) {
            level.tail = Level::End;
        } else if (star < 0) {
            level.tail = Level::Path;
            level.tailText = rest;
            level.tailWalk = rest.split(QLatin1Char('.'));
        } else {
            level.tail = Level::Next;
        }
        levels.append(level);
        if (level.tail != Level::Next)
            return levels;
        level = Level();
        if (star >= 1) {
            const QString between = rest.left(star - 1);
            level.prefix = QLatin1Char('.') + between;
            level.walk = between.split(QLatin1Char('.'));
        }
        rest = rest.mid(star + 2);
    }
}

std::shared_ptr<SelectorForm> CompileSelector(const QString &selector, const QString &condition, int depth, bool &ok);

std::shared_ptr<ValueForm> CompileValue(const QString &expression, int depth, bool &ok)
{
    auto form = std::make_shared<ValueForm>();
    const QString inner = CompiledSelector::InnerText(expression);
    // The last colon separates selector from reading: "FROM_{A.*:X}" selects "A.*" and reads X.
    // Without a colon the whole inner text serves as both.
    const int colon = inner.lastIndexOf(QLatin1Char(':'));
    const QString selector = colon < 0 ? inner : inner.left(colon);
    form->reading.Set(colon < 0 ? inner : inner.mid(colon + 1));
    form->emptySelector = selector.isEmpty();
    if (!form->emptySelector)
        form->selector = CompileSelector(selector, QString(), depth + 1, ok);
    return form;
}

// The object of an item on the candidate: "CURRENT" and what follows it, read below the
// candidate; declined when what follows would not start a new path element.
void CompileCurrentObject(Item &item, const QString &suffix, bool &ok)
{
    item.current = true;
    if (suffix.contains(QLatin1Char('{')) || (!suffix.isEmpty() && !suffix.startsWith(QLatin1Char('.')))) {
        ok = false;
        return;
    }
    const int star = suffix.indexOf(QLatin1Char('*'));
    if (star < 0) {
        item.suffixWalk = Walk(suffix);
        return;
    }
    item.suffixExpands = true;
    // A leading dot is certain here, so star is at least 1: for ".A.*.B" star is 3, before is ".A"
    // with walk A, and "B" is the rest.
    const QString before = suffix.left(star - 1);
    item.suffix = CompileLevels(QString(), before.isEmpty() ? QStringList() : Walk(before), suffix.mid(star + 2));
}

QVector<Item> CompileCondition(const QString &condition, int depth, bool &ok)
{
    QVector<Item> items;
    if (condition.isEmpty())
        return items;
    const QStringList texts = condition.split(QLatin1String("AND"));
    for (const QString &text : texts) {
        ParamCondition parsed;
        parsed.Parse(text);
        Item item;
        item.reading.Set(parsed.parameter);
        // A single value holding FROM_ is computed from the tree at evaluation. If FROM_ is not at
        // its start, the item keeps no values, so every object checked fails it.
        if (parsed.values.size() == 1 && parsed.values.first().contains(QLatin1String("FROM_"))) {
            if (parsed.values.first().startsWith(QLatin1String("FROM_")))
                item.nested = CompileValue(parsed.values.first(), depth + 1, ok);
        } else {
            for (const QString &value : qAsConst(parsed.values))
                item.values.append(value.trimmed());
        }
        const int current = parsed.object.indexOf(CurrentWord);
        if (current >= 0)
            CompileCurrentObject(item, parsed.object.mid(current + CurrentWord.size()), ok);
        else
            item.absolute = CompileSelector(parsed.object, QString(), depth + 1, ok);
        items.append(item);
    }
    return items;
}

std::shared_ptr<SelectorForm> CompileSelector(const QString &selector, const QString &condition, int depth, bool &ok)
{
    // Nested braces, nested values and condition objects each raise the depth, and their recursion
    // passes through here, so this one check bounds it.
    if (depth > MaxCompiledDepth) {
        ok = false;
        return std::make_shared<SelectorForm>();
    }
    if (selector.contains(QLatin1Char('{'))) {
        const QString inner = CompiledSelector::InnerText(selector);
        const int ifPos = inner.indexOf(QLatin1String("IF"));
        // Braces without an IF select nothing; the form is still valid, not declined.
        if (ifPos < 0)
            return std::make_shared<SelectorForm>();
        // Drops one character before IF, one after it and the last one: "A.* IF(c)" has IF at 4
        // and size 9, giving selector "A.*" and condition "c". The qMax calls matter because
        // left() and mid() treat a negative length as the whole rest.
        const int condStart = ifPos + 3;
        return CompileSelector(inner.left(qMax(ifPos - 1, 0)), inner.mid(condStart, qMax(inner.size() - 1 - condStart, 0)),
                               depth + 1, ok);
    }
    auto form = std::make_shared<SelectorForm>();
    const int star = selector.indexOf(QLatin1Char('*'));
    if (star < 0) {
        form->kind = SelectorForm::Literal;
        form->text = selector;
        form->walk = Walk(selector);
        return form;
    }
    form->kind = SelectorForm::Expand;
    // A "*" at position 0 needs its own case, since left(-1) would return the whole selector; the
    // empty prefix then stands for the root.
    const QString prefix = star > 0 ? selector.left(star - 1) : QString();
    form->levels = CompileLevels(prefix, Walk(prefix), selector.mid(star + 2));
    form->items = CompileCondition(condition, depth, ok);
    return form;
}

// One run of a form over one tree. Its methods return false to decline the whole run, while a node
// that is missing or not selected is no failure. m_objects is scratch space shared by nested calls
// of Passes.
class Evaluation
{
public:
    explicit Evaluation(const ParamNode *root)
        : m_root(root)
    {
    }

    bool Select(const SelectorForm &form, bool wantPaths, Nodes &nodes, QStringList &paths)
    {
        if (form.kind == SelectorForm::Literal) {
            // A missing node is appended as null, so a literal selector still yields its one path
            // or one empty value.
            nodes.append(Follow(m_root, form.walk));
            if (wantPaths)
                paths.append(form.text);
            return true;
        }
        if (form.kind == SelectorForm::Nothing)
            return true;
        const Level &first = form.levels.first();
        if (form.items.isEmpty())
            return Expand(form.levels, 0, Follow(m_root, first.walk), first.prefix, nullptr, nullptr, wantPaths, nodes, paths);
        ItemValues cache(form.items.size());
        return Expand(form.levels, 0, Follow(m_root, first.walk), first.prefix, &form, &cache, wantPaths, nodes, paths);
    }

    bool Values(const ValueForm &form, QStringList &out)
    {
        Nodes nodes;
        QStringList paths;
        if (!form.emptySelector && !Select(*form.selector, false, nodes, paths))
            return false;
        out.clear();
        out.reserve(nodes.size());
        for (const ParamNode *node : qAsConst(nodes))
            out.append(form.reading.Read(node));
        return true;
    }

private:
    // Values and nodes of the condition items that do not depend on the candidate.
    struct ItemValues
    {
        explicit ItemValues(int size)
            : ready(size)
            , values(size)
            , nodes(size)
        {
            // QVarLengthArray leaves bools uninitialised when it is only given a size.
            std::fill(ready.begin(), ready.end(), false);
        }
        QVarLengthArray<bool, 4> ready;
        QVarLengthArray<QStringList, 4> values;
        QVarLengthArray<Nodes, 4> nodes;
    };

    bool Expand(const Levels &levels, int k, const ParamNode *node, const QString &prefix, const SelectorForm *filter,
                ItemValues *cache, bool wantPaths, Nodes &nodes, QStringList &paths)
    {
        if (!node)
            return true;
        const Level &level = levels.at(k);
        for (auto child = node->children.cbegin(); child != node->children.cend(); ++child) {
            if (!IsPlain(child.key()))
                return false;
            // The filter applies to the children of the first "*" only; deeper levels are called
            // without it.
            if (filter) {
                bool passes = true;
                if (!Passes(*filter, child.value(), *cache, passes))
                    return false;
                if (!passes)
                    continue;
            }
            const QString base = wantPaths ? prefix + QLatin1Char('.') + child.key() : QString();
            if (level.tail == Level::End) {
                nodes.append(child.value());
                if (wantPaths)
                    paths.append(base);
            } else if (level.tail == Level::Path) {
                nodes.append(Follow(child.value(), level.tailWalk));
                if (wantPaths)
                    paths.append(base + QLatin1Char('.') + level.tailText);
            } else {
                const Level &next = levels.at(k + 1);
                if (!Expand(levels, k + 1, Follow(child.value(), next.walk), wantPaths ? base + next.prefix : QString(),
                            nullptr, nullptr, wantPaths, nodes, paths))
                    return false;
            }
        }
        return true;
    }

    bool Passes(const SelectorForm &filter, const ParamNode *candidate, ItemValues &cache, bool &passes)
    {
        for (int i = 0; i < filter.items.size() && passes; ++i) {
            const Item &item = filter.items.at(i);
            // Filled when the first candidate reaches this item, so later candidates reuse the
            // result, and an item behind one that fails for every candidate is not evaluated.
            if (!cache.ready.at(i)) {
                cache.ready[i] = true;
                if (item.nested) {
                    if (!Values(*item.nested, cache.values[i]))
                        return false;
                    for (QString &value : cache.values[i])
                        value = Trimmed(value);
                } else {
                    cache.values[i] = item.values;
                }
                QStringList unused;
                if (item.absolute && !Select(*item.absolute, false, cache.nodes[i], unused))
                    return false;
            }
            // Cleared only now: the nested selections above can run Passes themselves and leave
            // their own objects here.
            m_objects.clear();
            const Nodes *checked = &m_objects;
            if (!item.current) {
                checked = &cache.nodes.at(i);
            } else if (!item.suffixExpands) {
                m_objects.append(Follow(candidate, item.suffixWalk));
            } else {
                QStringList unused;
                const Level &first = item.suffix.first();
                if (!Expand(item.suffix, 0, Follow(candidate, first.walk), QString(), nullptr, nullptr, false, m_objects,
                            unused))
                    return false;
            }
            // Every object must match, so one miss rejects the candidate and an item with no
            // objects passes. A missing object reads as empty and matches only an empty value.
            for (const ParamNode *object : *checked) {
                if (!cache.values.at(i).contains(Trimmed(item.reading.Read(object)))) {
                    passes = false;
                    break;
                }
            }
        }
        return true;
    }

    const ParamNode *m_root;
    Nodes m_objects;
};

// Compiled forms by text, one cache per thread (no lock on the way); emptied when full.
template <typename Key>
class Cache
{
public:
    template <typename Make>
    const CompiledSelector *Find(const Key &key, const Make &make)
    {
        const auto found = m_forms.constFind(key);
        if (found != m_forms.constEnd())
            return found.value().get();
        if (m_forms.size() >= CompiledSelector::CacheLimit)
            m_forms.clear();
        // The pointer outlives rehashing because the form is on the heap, but not the clear above:
        // do not keep it past the thread's next lookup.
        return m_forms.insert(key, std::make_shared<const CompiledSelector>(make())).value().get();
    }

private:
    QHash<Key, std::shared_ptr<const CompiledSelector>> m_forms;
};

} // namespace

// The form of one text: value is set by ForExpression, selector by ForSelector. A declined program
// is cached too, so its text is not compiled again on each call.
struct CompiledSelector::Program
{
    bool declined = false;
    std::shared_ptr<ValueForm> value;
    std::shared_ptr<SelectorForm> selector;
};

QString CompiledSelector::InnerText(const QString &text)
{
    // Without "{" indexOf gives -1 and start becomes 0, so a text without braces comes back whole;
    // without "}" the result runs to the end of the text.
    const int start = text.indexOf(QLatin1Char('{')) + 1;
    const int end = text.lastIndexOf(QLatin1Char('}'));
    if (end < start)
        return text.mid(start);
    return text.mid(start, end - start);
}

CompiledSelector::CompiledSelector(std::shared_ptr<const Program> compiled)
    : m_program(std::move(compiled))
{
}

const CompiledSelector *CompiledSelector::ForExpression(const QString &expression)
{
    thread_local Cache<QString> expressions;
    return expressions.Find(expression, [&expression]() {
        auto program = std::make_shared<Program>();
        bool ok = true;
        program->value = CompileValue(expression, 0, ok);
        program->declined = !ok;
        return program;
    });
}

const CompiledSelector *CompiledSelector::ForSelector(const QString &selector, const QString &condition)
{
    thread_local Cache<QPair<QString, QString>> selectors;
    return selectors.Find(qMakePair(selector, condition), [&selector, &condition]() {
        auto program = std::make_shared<Program>();
        bool ok = true;
        program->selector = CompileSelector(selector, condition, 0, ok);
        program->declined = !ok;
        return program;
    });
}

bool CompiledSelector::Values(const ParamNode *root, QStringList &out) const
{
    if (m_program->declined || !m_program->value)
        return false;
    // Collected in a local list so that a run declined halfway leaves out untouched.
    QStringList values;
    if (!Evaluation(root).Values(*m_program->value, values))
        return false;
    out = values;
    return true;
}

bool CompiledSelector::Paths(const ParamNode *root, QStringList &out) const
{
    if (m_program->declined || !m_program->selector)
        return false;
    Nodes nodes;
    QStringList paths;
    if (!Evaluation(root).Select(*m_program->selector, true, nodes, paths))
        return false;
    // Appends to out, unlike Values, which replaces it.
    out.append(paths);
    return true;
}

} // namespace tessaran
