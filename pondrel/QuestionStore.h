#pragma once

#include "common/ProcessSingleton.h"
#include "pondrel/QuestionRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace pondrel {

// The question bank of the running program, in load order.
class QuestionStore : public ProcessSingleton<QuestionStore>
{
public:
    // "ExamRes/QuestionBrevik.txt", relative to the working directory.
    static QString QuestionFilePath();

    // Up to wanted distinct indexes below bankSize, in random order (the order of the paper).
    static void PickRandomQuestions(int bankSize, int wanted, QList<int> &indexes);

    void Append(const QuestionRecord &record);
    void Replace(const QList<QuestionRecord> &records);
    void Clear();
    int Size() const;
    QuestionRecord At(int index) const;
    QList<QuestionRecord> Records() const;

private:
    friend class ProcessSingleton<QuestionStore>;
    QuestionStore() = default;

    QList<QuestionRecord> m_records;
};

// Fills the store at start: from the question table, or, when the table is empty, from the
// question file as the reload checks it, saved into the table in one transaction.
void InitExamLib();

} // namespace pondrel
