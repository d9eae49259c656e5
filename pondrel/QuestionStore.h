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

    // Reads the question file, appends its questions and saves the whole store into the
    // question table. A file that cannot be opened leaves the store as it was.
    void LoadQuestionFile();
    // Appends the questions of a question file's bytes: elements that are objects with a
    // "title"; members that are missing or not strings give empty texts.
    static void ParseQuestionJson(const QByteArray &bytes, QuestionStore *store);
    // Saves every record into the question table under one time text.
    void SaveAllToDb();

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

// Fills the store at start: from the question table, or from the question file (saved into
// the table) when the table is empty.
void InitExamLib();

} // namespace pondrel
