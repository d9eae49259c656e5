#include "pondrel/QuestionStore.h"

#include "pondrel/DatabaseOperation.h"
#include "pondrel/ExamScoring.h"
#include "pondrel/PondrelLog.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace pondrel {

QString QuestionStore::QuestionFilePath()
{
    return QStringLiteral("ExamRes/QuestionBrevik.txt");
}

void QuestionStore::LoadQuestionFile()
{
    QFile file(QuestionFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCWarning(lcPondrel) << "Open failed." << file.fileName();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    ParseQuestionJson(bytes, this);
    SaveAllToDb();
}

void QuestionStore::ParseQuestionJson(const QByteArray &bytes, QuestionStore *store)
{
    if (!store)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    const QJsonObject root = document.object();
    if (!root.contains(QLatin1String("Question")))
        return;
    const QJsonArray questions = root.value(QLatin1String("Question")).toArray();
    for (const QJsonValue &element : questions) {
        const QJsonObject object = element.toObject();
        if (!element.isObject() || !object.contains(QLatin1String("title")))
            continue;
        QuestionRecord record;
        record.id = object.value(QLatin1String("id")).toString();
        record.title = object.value(QLatin1String("title")).toString();
        record.content = object.value(QLatin1String("content")).toString();
        record.result = object.value(QLatin1String("result")).toString();
        record.answer = object.value(QLatin1String("answer")).toString();
        store->Append(record);
    }
}

void QuestionStore::SaveAllToDb()
{
    const QString time = ExamScoring::RecordTimeText(QDateTime::currentDateTime());
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    for (const QuestionRecord &record : qAsConst(m_records))
        db->SaveQuestion(time, record);
}

void QuestionStore::PickRandomQuestions(int bankSize, int wanted, QList<int> &indexes)
{
    const int count = qMin(bankSize, wanted);
    if (count <= 0)
        return;
    QVector<int> pool(bankSize);
    for (int i = 0; i < bankSize; ++i)
        pool[i] = i;
    // A partial Fisher-Yates shuffle: each pick is uniform among the indexes not yet taken.
    QRandomGenerator *generator = QRandomGenerator::global();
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
    return m_records.value(index);
}

QList<QuestionRecord> QuestionStore::Records() const
{
    return m_records;
}

void InitExamLib()
{
    DatabaseOperation *db = DatabaseOperation::GetInstance();
    if (db->IsExamLibEmpty())
        QuestionStore::GetInstance()->LoadQuestionFile();
    else
        db->LoadExamLib();
}

} // namespace pondrel
