/*
 * Keeps one JSON file per user that holds either a paper in progress or a submitted one. Both
 * kinds share the path from FilePath, so writing one replaces the other, and the members inside
 * tell them apart. WriteObject and ReadObject do the file work for both, and an id that FilePath
 * refuses turns into an empty path on which every operation does nothing or returns false.
 */
#include "pondrel/PendingPaper.h"

#include "pondrel/PondrelLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace pondrel {

QString PendingPaper::FilePath(const QString &userId)
{
    // The id becomes part of a file name, so separators and dots must not get through. Upper-case
    // hex is refused as well.
    static const QRegularExpression storedId(QStringLiteral("^[0-9a-f]+$"));
    if (!storedId.match(userId).hasMatch())
        return QString();
    return QStringLiteral("ResultRecord/ExamPaper_%1.json").arg(userId);
}

namespace {

const QLatin1String kInProgress("in_progress");

bool WriteObject(const QString &path, const QJsonObject &object)
{
    // QSaveFile does not create directories, so the folder has to exist before the open.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    // The steps stop at the first failure. Permissions are narrowed before any content is written,
    // and commit then renames the temporary file over the old one, so a failed write leaves the
    // previous paper as it was.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    if (!written)
        qCWarning(lcPondrel) << "cannot keep the paper in" << path;
    return written;
}

bool ReadObject(const QString &path, QJsonObject &object)
{
    QFile file(path);
    // A file that cannot be opened gives false without a log entry, as having no kept paper is the
    // normal case.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        qCWarning(lcPondrel) << "unreadable kept paper" << path;
        return false;
    }
    object = document.object();
    return true;
}

} // namespace

bool PendingPaper::Write(const QString &userId, const PaperResult &paper)
{
    QJsonObject object;
    object.insert(QStringLiteral("user_score"), paper.scoreText);
    object.insert(QStringLiteral("record_time"), paper.timeText);
    object.insert(QStringLiteral("record_result"), paper.answerText);
    return WriteObject(FilePath(userId), object);
}

bool PendingPaper::Read(const QString &userId, PaperResult &paper)
{
    QJsonObject object;
    // Only Write stores "user_score", so a paper still in progress is not taken for a submitted
    // one.
    if (!ReadObject(FilePath(userId), object) || !object.contains(QLatin1String("user_score")))
        return false;
    paper.scoreText = object.value(QLatin1String("user_score")).toString();
    paper.timeText = object.value(QLatin1String("record_time")).toString();
    paper.answerText = object.value(QLatin1String("record_result")).toString();
    return true;
}

bool PendingPaper::WriteInProgress(const QString &userId, const PaperInProgress &paper)
{
    QJsonArray pages;
    for (const auto &page : paper.idAndChosen)
        pages.append(QJsonObject{{QStringLiteral("id"), page.first}, {QStringLiteral("chosen"), page.second}});
    const QJsonObject object{{kInProgress, true},
                             {QStringLiteral("remaining_seconds"), paper.remainingSeconds},
                             {QStringLiteral("pages"), pages}};
    return WriteObject(FilePath(userId), object);
}

bool PendingPaper::ReadInProgress(const QString &userId, PaperInProgress &paper)
{
    QJsonObject object;
    // A submitted paper lacks this member, and the missing value reads as false.
    if (!ReadObject(FilePath(userId), object) || !object.value(kInProgress).toBool())
        return false;
    // Clears pages left from an earlier use, since the loop below appends. The caller's paper is
    // therefore overwritten even when the result is false.
    paper = PaperInProgress();
    paper.remainingSeconds = object.value(QLatin1String("remaining_seconds")).toInt();
    for (const QJsonValue &value : object.value(QLatin1String("pages")).toArray()) {
        const QJsonObject page = value.toObject();
        paper.idAndChosen.append({page.value(QLatin1String("id")).toString(),
                                  page.value(QLatin1String("chosen")).toString()});
    }
    // Missing or non-numeric seconds read as 0, so such a file is refused too.
    return paper.remainingSeconds > 0 && !paper.idAndChosen.isEmpty();
}

void PendingPaper::Remove(const QString &userId)
{
    const QString path = FilePath(userId);
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace pondrel
