#include "pondrel/PendingPaper.h"

#include "pondrel/PondrelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace pondrel {

QString PendingPaper::FilePath(const QString &userId)
{
    static const QRegularExpression storedId(QStringLiteral("^[0-9a-f]+$"));
    if (!storedId.match(userId).hasMatch())
        return QString();
    return QStringLiteral("ResultRecord/ExamPaper_%1.json").arg(userId);
}

bool PendingPaper::Write(const QString &userId, const PaperResult &paper)
{
    const QString path = FilePath(userId);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    QJsonObject object;
    object.insert(QStringLiteral("user_score"), paper.scoreText);
    object.insert(QStringLiteral("record_time"), paper.timeText);
    object.insert(QStringLiteral("record_result"), paper.answerText);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPondrel) << "cannot keep the paper in" << path;
        return false;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

bool PendingPaper::Read(const QString &userId, PaperResult &paper)
{
    QFile file(FilePath(userId));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        qCWarning(lcPondrel) << "unreadable kept paper" << file.fileName();
        return false;
    }
    const QJsonObject object = document.object();
    paper.scoreText = object.value(QLatin1String("user_score")).toString();
    paper.timeText = object.value(QLatin1String("record_time")).toString();
    paper.answerText = object.value(QLatin1String("record_result")).toString();
    return true;
}

void PendingPaper::Remove(const QString &userId)
{
    const QString path = FilePath(userId);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace pondrel
