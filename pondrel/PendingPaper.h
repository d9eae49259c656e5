#pragma once

#include "pondrel/ExamScoring.h"

#include <QList>
#include <QPair>
#include <QString>

namespace pondrel {

// A paper being answered: the drawn questions' ids with the chosen answers, in page order,
// and the seconds left.
struct PaperInProgress
{
    QList<QPair<QString, QString>> idAndChosen;
    int remainingSeconds = 0;
};

// The paper of a student kept in a per-user file of the working directory, readable by its
// owner only and replaced whole at every write: while it is answered (so that a crash loses
// nothing), then once submitted until its score is stored.
class PendingPaper
{
public:
    // "ResultRecord/ExamPaper_<stored id>.json"; empty for an id that is not lower-case hex.
    static QString FilePath(const QString &userId);

    static bool Write(const QString &userId, const PaperResult &paper);
    // False when the user has no readable submitted paper.
    static bool Read(const QString &userId, PaperResult &paper);
    static bool WriteInProgress(const QString &userId, const PaperInProgress &paper);
    // False when the user has no readable paper in progress with pages and time left.
    static bool ReadInProgress(const QString &userId, PaperInProgress &paper);
    static void Remove(const QString &userId);
};

} // namespace pondrel
