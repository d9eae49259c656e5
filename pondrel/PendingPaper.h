#pragma once

#include "pondrel/ExamScoring.h"

#include <QString>

namespace pondrel {

// A submitted paper whose score is not stored yet, kept in a per-user file of the working
// directory until the store succeeds.
class PendingPaper
{
public:
    // "ResultRecord/ExamPaper_<stored id>.json"; empty for an id that is not lower-case hex.
    static QString FilePath(const QString &userId);

    static bool Write(const QString &userId, const PaperResult &paper);
    // False when there is no readable file for the user.
    static bool Read(const QString &userId, PaperResult &paper);
    static void Remove(const QString &userId);
};

} // namespace pondrel
