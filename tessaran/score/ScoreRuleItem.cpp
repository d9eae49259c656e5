/*
 * Reads one scoring rule from JSON and applies it to a pair of parameter values. FromJson fills
 * the rule, type selects the kind of comparison, and Evaluate returns between 0 and the rule's
 * weight, using Levenshtein for partial credit.
 */
#include "tessaran/score/ScoreRuleItem.h"

#include <QJsonValue>
#include <QRegExp>
#include <QVector>

#include <algorithm>

namespace tessaran {

// Used where no rule is found: the values must be equal, with weight 1.
ScoreRuleItem ScoreRuleItem::Default()
{
    ScoreRuleItem rule;
    rule.type = 0;
    rule.weight = 1.0f;
    rule.menu = QStringLiteral("NULL");
    rule.regular = QStringLiteral("NULL");
    rule.isShow = -1;
    return rule;
}

ScoreRuleItem ScoreRuleItem::FromJson(const QJsonObject &object)
{
    ScoreRuleItem rule;
    const QJsonValue menu = object.value(QLatin1String("menu"));
    if (menu.isString())
        rule.menu = menu.toString();
    const QJsonValue regular = object.value(QLatin1String("regular"));
    if (regular.isString())
        rule.regular = regular.toString();
    const QJsonValue type = object.value(QLatin1String("type"));
    // toInt gives 0 for a number with a fraction, so a type of 1.5 becomes an exact comparison.
    if (type.isDouble())
        rule.type = type.toInt();
    const QJsonValue weight = object.value(QLatin1String("weight"));
    if (weight.isDouble())
        rule.weight = static_cast<float>(weight.toDouble());
    const QJsonValue isShow = object.value(QLatin1String("isShow"));
    // Missing, null and empty text all mean -1; any other value that is not a number, such as true
    // or "1", becomes 0.
    if (isShow.isUndefined() || isShow.isNull() || (isShow.isString() && isShow.toString().isEmpty()))
        rule.isShow = -1;
    else if (isShow.isDouble())
        rule.isShow = static_cast<int>(isShow.toDouble());
    else
        rule.isShow = 0;
    return rule;
}

// Counts the single-character inserts, deletes and replacements between the texts, keeping only
// two rows of the table. After each swap the finished row is in previous, which is why the result
// is read from there.
int ScoreRuleItem::Levenshtein(const QString &a, const QString &b)
{
    QVector<int> previous(b.size() + 1);
    QVector<int> current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int replace = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

float ScoreRuleItem::Evaluate(const QString &referenceValue, const QString &installedValue) const
{
    if (weight <= 0.0f)
        return 0.0f;
    const QString reference = referenceValue.trimmed();
    const QString installed = installedValue.trimmed();
    // This comes before the switch, so an empty reference with a filled installed value scores 0
    // for every type, even -1.
    if (reference.isEmpty())
        return installed.isEmpty() ? weight : 0.0f;
    switch (type) {
    case -1:
        return weight;
    case 0:
        return reference == installed ? weight : 0.0f;
    case 1: {
        if (reference == installed)
            return weight;
        // Partial credit falls linearly with the share of edits in the longer value.
        const int longer = std::max(reference.size(), installed.size());
        // The reference is not empty here, so longer is at least 1. "abc" against "abd" has
        // distance 1 and earns two thirds of the weight.
        const int distance = Levenshtein(reference, installed);
        return weight * (1.0f - static_cast<float>(distance) / static_cast<float>(longer));
    }
    case 2: {
        // Here the installed value is checked against the pattern alone, and a pattern that does
        // not compile gives full weight.
        const QRegExp pattern(regular, Qt::CaseSensitive, QRegExp::RegExp);
        if (!pattern.isValid())
            return weight;
        return pattern.exactMatch(installed) ? weight : 0.0f;
    }
    default:
        return 0.0f;
    }
}

} // namespace tessaran
