#pragma once

#include "pondrel/QuestionRecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

namespace pondrel {

// The checked reading of a question file, used where a file replaces the whole bank: either
// every question is sound and all are returned, or nothing is and the first fault is named.
class QuestionBankFile
{
    Q_DECLARE_TR_FUNCTIONS(pondrel::QuestionBankFile)

public:
    // Options a question may have (its answer letters are "A" to "D").
    static constexpr int MinOptions = 2;
    static constexpr int MaxOptions = 4;

    static bool Read(const QString &path, QList<QuestionRecord> &records, QString &errorText);
    // A question file's bytes: a "Question" array of objects, each with a non-empty id free of
    // "-" and "_" and unique in the file, a title, 2 to 4 non-empty options separated by ";",
    // and an answer made of distinct letters of those options.
    static bool Check(const QByteArray &bytes, QList<QuestionRecord> &records, QString &errorText);

private:
    static QString CheckRecord(const QuestionRecord &record);
};

} // namespace pondrel
