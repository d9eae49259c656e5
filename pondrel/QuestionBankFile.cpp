/*
 * Reads a question file and checks it entry by entry before handing anything out. Read supplies
 * the bytes, Check parses them and walks the "Question" array, and CheckRecord judges a single
 * entry. The first fault ends the walk with its text in errorText.
 */
#include "pondrel/QuestionBankFile.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace pondrel {

namespace {

// A member that is a JSON string, else a null text (told apart from an empty string).
QString StringMember(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

bool QuestionBankFile::Read(const QString &path, QList<QuestionRecord> &records, QString &errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorText = tr("无法打开题库文件%1").arg(path);
        return false;
    }
    return Check(file.readAll(), records, errorText);
}

bool QuestionBankFile::Check(const QByteArray &bytes, QList<QuestionRecord> &records, QString &errorText)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        errorText = tr("题库文件不是有效的JSON（位置%1：%2）")
                        .arg(QString::number(parseError.offset), parseError.errorString());
        return false;
    }
    // A document whose root is an array yields an empty object here, so it fails the next test
    // like a missing "Question".
    const QJsonValue questions = document.object().value(QLatin1String("Question"));
    if (!questions.isArray() || questions.toArray().isEmpty()) {
        errorText = tr("题库文件中没有\"Question\"题目数组");
        return false;
    }
    QList<QuestionRecord> checked;
    // Maps each accepted id to its entry number counted from 1, so that a duplicate can name the
    // earlier entry.
    QHash<QString, int> entryOfId;
    const QJsonArray array = questions.toArray();
    for (int i = 0; i < array.size(); ++i) {
        const QString entry = tr("第%1条").arg(i + 1);
        if (!array.at(i).isObject()) {
            errorText = tr("%1不是题目对象").arg(entry);
            return false;
        }
        const QJsonObject object = array.at(i).toObject();
        QuestionRecord record;
        record.id = StringMember(object, "id");
        record.title = StringMember(object, "title");
        record.content = StringMember(object, "content");
        record.result = StringMember(object, "result");
        record.answer = StringMember(object, "answer");
        // A member of another JSON type was read as a null text, so a numeric id is reported as
        // missing.
        QString fault = CheckRecord(record);
        if (fault.isEmpty() && entryOfId.contains(record.id))
            fault = tr("题号与第%1条重复").arg(entryOfId.value(record.id));
        if (!fault.isEmpty()) {
            // All three texts go into one arg call, so a "%1" inside an id is not replaced in
            // turn.
            errorText = tr("%1（题号\"%2\"）：%3").arg(entry, record.id, fault);
            return false;
        }
        entryOfId.insert(record.id, i + 1);
        checked.append(record);
    }
    // Assigned only after the last entry passed; on any fault the caller's list keeps its
    // contents.
    records = checked;
    return true;
}

QString QuestionBankFile::CheckRecord(const QuestionRecord &record)
{
    if (record.id.isEmpty())
        return tr("缺少题号");
    // AnswerText joins id and answer with "_" and pages with "-", so an id holding either would
    // make the stored text ambiguous.
    if (record.id.contains(QLatin1Char('-')) || record.id.contains(QLatin1Char('_')))
        return tr("题号不能含有\"-\"或\"_\"");
    if (record.title.trimmed().isEmpty())
        return tr("缺少题目");
    // Empty parts are kept so that a stray separator shows up: "a;b;" gives three parts and fails
    // on the empty third.
    const QStringList options = record.content.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (options.size() < MinOptions || options.size() > MaxOptions)
        return tr("选项应为%1至%2个，以\";\"分隔").arg(MinOptions).arg(MaxOptions);
    for (const QString &option : options) {
        if (option.trimmed().isEmpty())
            return tr("选项不能为空");
    }
    if (record.answer.isEmpty())
        return tr("缺少答案");
    QString seen;
    for (const QChar letter : record.answer) {
        // With options "a;b;c", answer "AC" gives 0 and 2 and passes. "D" gives 3, which is past
        // the last option, and "AA" fails on the repeated letter.
        const int option = letter.unicode() - 'A';
        if (option < 0 || option >= options.size() || seen.contains(letter))
            return tr("答案\"%1\"不在选项中").arg(record.answer);
        seen.append(letter);
    }
    return QString();
}

} // namespace pondrel
