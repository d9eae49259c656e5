/*
 * Judges single pages and builds the score, answer and time texts of a PaperResult; it keeps no
 * state.
 */
#include "pondrel/ExamScoring.h"

#include <QStringList>

namespace pondrel {

namespace ExamScoring {

bool IsCorrect(const QString &chosen, const QString &answer)
{
    // Every string contains the empty one, so an unanswered page must be ruled out first.
    return !chosen.isEmpty() && answer.contains(chosen, Qt::CaseSensitive);
}

QString ScoreText(int right, int total)
{
    if (total <= 0)
        return QStringLiteral("0");
    return QString::number(100.0 * right / total, 'g', 6);
}

QString AnswerText(const QList<QPair<QString, QString>> &idAndChosen)
{
    QStringList items;
    for (const auto &page : idAndChosen)
        items << page.first + QLatin1Char('_') + page.second;
    // Pages ("12", "A") and ("7", "") give "12_A-7_".
    return items.join(QLatin1Char('-'));
}

QString RecordTimeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd / hh:mm:ss"));
}

} // namespace ExamScoring

} // namespace pondrel
