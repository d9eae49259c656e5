/*
 * Holds the question bank in memory and fills it at start. InitExamLib prefers the database rows;
 * if there are none it reads the question file, writes its records to the table and puts the same
 * records in the store. PickRandomQuestions works on indexes alone and touches no records.
 */
#include "pondrel/QuestionStore.h"

#include "pondrel/DatabaseOperation.h"
#include "pondrel/ExamScoring.h"
#include "pondrel/PondrelLog.h"
#include "pondrel/QuestionBankFile.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace pondrel {

QString QuestionStore::QuestionFilePath()
{
    return QStringLiteral("ExamRes/QuestionBrevik.txt");
}

void QuestionStore::PickRandomQuestions(int bankSize, int wanted, QList<int> &indexes)
{
    // A bank smaller than the wanted number gives all its indexes. They are appended, so earlier
    // entries in the list stay.
    const int count = qMin(bankSize, wanted);
    if (count <= 0)
        return;
    QVector<int> pool(bankSize);
    for (int i = 0; i < bankSize; ++i)
        pool[i] = i;
    // A partial Fisher-Yates shuffle: each pick is uniform among the indexes not yet taken.
    QRandomGenerator *generator = QRandomGenerator::global();
    // With 5 questions and 2 wanted, the first j lies in 0 to 4 and the second in 1 to 4, so no
    // index is drawn twice.
    for (int i = 0; i < count; ++i) {
        const int j = i + static_cast<int>(generator->bounded(static_cast<quint32>(bankSize - i)));
        std::swap(pool[i], pool[j]);
        indexes.append(pool[i]);
    }
}

void QuestionStore::Append(const QuestionRecord &record)
{
    m_records.append(record);
}

void QuestionStore::Replace(const QList<QuestionRecord> &records)
{
    m_records = records;
}

void QuestionStore::Clear()
{
    m_records.clear();
}

int QuestionStore::Size() const
{
    return m_records.size();
}

QuestionRecord QuestionStore::At(int index) const
{
    // An index out of range gives an empty record.
    return m_records.value(index);
}

QList<QuestionRecord> QuestionStore::Records() const
{
    return m_records;
}

void InitExamLib()
{
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    if (!db->IsExamLibEmpty()) {
        db->LoadExamLib();
        return;
    }
    QList<QuestionRecord> records;
    QString errorText;
    if (!QuestionBankFile::Read(QuestionStore::QuestionFilePath(), records, errorText)) {
        qCWarning(lcPondrel).noquote() << "question file refused:" << errorText;
        return;
    }
    // Another Pondrel may have filled the table meanwhile: its rows are taken then.
    if (!db->FillEmptyExamLib(ExamScoring::RecordTimeText(QDateTime::currentDateTime()), records)
        && !db->IsExamLibEmpty()) {
        db->LoadExamLib();
        return;
    }
    // Also reached when the insert failed and the table still reads as empty; the exam then runs
    // on the file's records.
    QuestionStore::GetInstance()->Replace(records);
}

} // namespace pondrel
