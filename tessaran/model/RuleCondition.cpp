/*
 * Turns the text of a rule condition into a tree of keywords and values and evaluates it against a
 * parameter tree. Parse builds the tree by recursion, with RuleValue operands as its leaves.
 * Evaluate gives two results: whether the condition holds, and texts appended to a list. A keyword
 * reads the texts of its arguments, so COUNT or SUM can feed a comparison around it. Parsing has
 * to come first: a node that was never parsed evaluates to false.
 */
#include "tessaran/model/RuleCondition.h"

#include "tessaran/model/ParamNode.h"

#include <QRegularExpression>
#include <QSet>

namespace tessaran {

namespace {

constexpr int MaxNestingDepth = 256;

// The values are positions in KeywordTable, and Evaluate passes an indexOf result on as one of
// them, so both must keep the same order.
enum KeywordIndex {
    NotExist = 0,
    Each,
    IpFormat,
    NetmaskFormat,
    Equal,
    Big,
    Small,
    Count,
    Duplicate,
    Sum,
    Exist
};

const QStringList &KeywordTable()
{
    // Rule texts are matched against these exact spellings, so changing one stops rules that use
    // it from being recognised.
    static const QStringList table = {
        QStringLiteral("NOT_EXIST"), QStringLiteral("EACH"),  QStringLiteral("IP_FORMATE"),
        QStringLiteral("NETMARK_FORMATE"), QStringLiteral("EQUAL"), QStringLiteral("BIG"),
        QStringLiteral("SMALL"), QStringLiteral("COUNT"), QStringLiteral("DUPLICATE"),
        QStringLiteral("SUM"), QStringLiteral("EXIST")};
    return table;
}

// A whole dotted four-octet address.
bool IsDottedAddress(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "\\A((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\z"));
    return pattern.match(text).hasMatch();
}

// Non-numbers and numbers outside the 32-bit range read as 0.
int DecimalValue(const QString &text)
{
    return text.toInt();
}

} // namespace

RuleCondition::RuleCondition()
    : keywords(KeywordTable())
{
}

RuleCondition::~RuleCondition()
{
    qDeleteAll(arguments);
}

bool RuleCondition::StartsWithKeyword(const QString &text) const
{
    for (const QString &word : keywords) {
        if (text.startsWith(word))
            return true;
    }
    return false;
}

void RuleCondition::Parse(const QString &text)
{
    Parse(text, 0);
}

// Keywords nested deeper than MaxNestingDepth stay without arguments (and so evaluate false).
void RuleCondition::Parse(const QString &text, int depth)
{
    if (!StartsWithKeyword(text)) {
        isKeyword = false;
        operand.Parse(text);
        return;
    }
    isKeyword = true;
    const int open = text.indexOf(QLatin1Char('{'));
    // Without a brace the keyword name stays empty, Evaluate finds it in no table entry, and the
    // condition is false.
    if (open < 0 || depth >= MaxNestingDepth)
        return;
    keyword = text.left(open);
    // The last character is dropped as the closing brace: in EQUAL{a#b} the brace is at 5, so
    // three characters from 6 give a#b. Empty braces still yield one argument, an empty literal.
    const QString argumentText = text.mid(open + 1, qMax(text.size() - 1 - (open + 1), 0));
    const QStringList parts = argumentText.split(QLatin1Char('#'));
    for (const QString &part : parts) {
        // The new node belongs to this one and is deleted in its destructor. The list is not
        // cleared first, so parse one text per object.
        auto *argument = new RuleCondition;
        argument->Parse(part, depth + 1);
        arguments.append(argument);
    }
}

bool RuleCondition::Evaluate(const QString &context, const ParamNode *root, QStringList *out) const
{
    QStringList scratch;
    QStringList *values = out ? out : &scratch;
    if (!isKeyword) {
        // A plain value holds even when it selects nothing; keywords look at the list instead.
        operand.Evaluate(context, root, values);
        return true;
    }
    const int index = keywords.indexOf(keyword.trimmed());
    if (index < 0)
        return false;
    return EvaluateKeyword(index, context, root, values);
}

QStringList RuleCondition::ArgumentValues(int index, const QString &context, const ParamNode *root) const
{
    // The truth of the argument is ignored and its texts alone count. In SMALL{COUNT{x}#3} the
    // sides are 1 and 3, so it holds.
    QStringList values;
    if (index < arguments.size())
        arguments.at(index)->Evaluate(context, root, &values);
    return values;
}

bool RuleCondition::EvaluateKeyword(int keywordIndex, const QString &context, const ParamNode *root,
                                    QStringList *out) const
{
    const bool hasArgument = !arguments.isEmpty();
    switch (keywordIndex) {
    case NotExist:
        return !hasArgument || ArgumentValues(0, context, root).isEmpty();
    case Each:
        if (hasArgument)
            arguments.first()->Evaluate(context, root, out);
        return !out->isEmpty();
    case IpFormat:
    case NetmaskFormat: {
        // Both hold when the first value is not a dotted four-octet address.
        const QStringList values = ArgumentValues(0, context, root);
        return !values.isEmpty() && !IsDottedAddress(values.first());
    }
    case Equal:
    case Big:
    case Small: {
        if (arguments.size() < 2)
            return false;
        const QStringList left = ArgumentValues(0, context, root);
        const QStringList right = ArgumentValues(1, context, root);
        if (left.isEmpty() || right.isEmpty())
            return false;
        // EQUAL compares texts, BIG and SMALL numbers: 1 and 01 are not equal, yet neither is
        // bigger.
        if (keywordIndex == Equal)
            return left.first() == right.first();
        if (keywordIndex == Big)
            return DecimalValue(left.first()) > DecimalValue(right.first());
        return DecimalValue(left.first()) < DecimalValue(right.first());
    }
    case Count:
        if (hasArgument)
            out->append(QString::number(ArgumentValues(0, context, root).size()));
        return true;
    case Duplicate: {
        if (!hasArgument)
            return false;
        const QStringList values = ArgumentValues(0, context, root);
        QSet<QString> seen;
        for (const QString &value : values) {
            if (seen.contains(value))
                return true;
            seen.insert(value);
        }
        return false;
    }
    case Sum:
        if (hasArgument) {
            // Texts that are not numbers add 0, so 2, x and 5 append 7. The result stays false; an
            // enclosing keyword reads the appended text.
            qlonglong sum = 0;
            for (const QString &value : ArgumentValues(0, context, root))
                sum += DecimalValue(value);
            out->append(QString::number(sum));
        }
        return false;
    case Exist:
        return !hasArgument || !ArgumentValues(0, context, root).isEmpty();
    default:
        return false;
    }
}

} // namespace tessaran
