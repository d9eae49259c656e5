/*
 * Splits a rule path into segments with conditions and resolves them to node paths. Parse adds one
 * entry to node_name and one to condition for each segment, so the lists stay in step. Evaluate
 * carries the paths selected by one segment into the next and appends those of the last.
 */
#include "tessaran/model/RulePath.h"

#include "tessaran/model/ParamNode.h"

namespace tessaran {

void RulePath::Parse(const QString &text)
{
    QString remaining = text;
    while (true) {
        const int ifPos = remaining.indexOf(QLatin1String("IF"));
        if (ifPos < 0) {
            node_name.append(remaining);
            condition.append(QString());
            return;
        }
        node_name.append(ifPos > 1 ? remaining.mid(1, ifPos - 1) : QString());
        // Skips IF and its brace. For {a IF{p=1}}{.b IF{q=2}} the first pass stores "a " with p=1
        // and goes on at {.b.
        const int condStart = ifPos + 3;
        const QString rest = remaining.mid(condStart, qMax(remaining.size() - 2 - condStart, 0));
        const int nextIf = rest.indexOf(QLatin1String("IF"));
        const int endMark = nextIf < 0 ? rest.lastIndexOf(QLatin1Char('}'))
                                       : (nextIf > 0 ? rest.lastIndexOf(QLatin1Char('}'), nextIf - 1) : -1);
        if (endMark < 0) {
            condition.append(rest);
            return;
        }
        condition.append(rest.left(qMax(endMark - 1, 0)));
        remaining = remaining.mid(condStart + endMark + 1);
    }
}

void RulePath::Evaluate(const QString &context, const ParamNode *root, QStringList *out) const
{
    if (!root || !out)
        return;
    QStringList paths;
    for (int i = 0; i < node_name.size(); ++i) {
        const QString &segment = node_name.at(i);
        QStringList candidates;
        if (i == 0) {
            candidates.append(segment);
        } else {
            for (const QString &path : qAsConst(paths))
                candidates.append(path + segment);
        }
        QString segmentCondition = condition.value(i);
        segmentCondition.replace(QLatin1String("THIS"), context);
        // The candidates already hold the earlier paths, so the list can be reused for this
        // segment's result. Once it stays empty, later segments select nothing.
        paths.clear();
        for (QString candidate : qAsConst(candidates)) {
            if (candidate.trimmed() == QLatin1String("THIS"))
                candidate = context;
            root->SelectNodes(candidate, segmentCondition, paths);
        }
    }
    out->append(paths);
}

} // namespace tessaran
