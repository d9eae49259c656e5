#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace pondrel {

// What one submission stores in the score table.
struct PaperResult
{
    QString scoreText;
    QString timeText;
    QString answerText;
};

// Scoring of a paper and the texts stored with it.
namespace ExamScoring {

// A page is right when its chosen answer is not empty and occurs, case-sensitive, in its
// correct answer.
bool IsCorrect(const QString &chosen, const QString &answer);
// 100 * right / total in double, with at most six significant digits and no exponent or
// trailing zeros ("100", "66.6667"); "0" for a paper without pages.
QString ScoreText(int right, int total);
// "<id>_<chosen>" per page, joined by "-".
QString AnswerText(const QList<QPair<QString, QString>> &idAndChosen);
// "yyyy-MM-dd / hh:mm:ss".
QString RecordTimeText(const QDateTime &time);

} // namespace ExamScoring

} // namespace pondrel
