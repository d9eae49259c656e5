#pragma once

#include "pondrel/QuestionRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TestWorkDir;

namespace pondrel {

// Helpers of Pondrel's tests: a working directory with an embedded database, users and
// question files.
namespace PondrelTestSupport {

const QString KeyText = QStringLiteral("pondrel-tests-key");

// Writes dBConfig.ini (embedded SQLite, key text), opens the database and arms the data
// access for the user (stored id).
bool PrepareDatabase(const TestWorkDir &dir, const QString &userId = QString());
// Arms the data access for another user on the prepared database.
void SetSessionUser(const QString &userId);
// Inserts a user and returns its stored id (empty on failure).
QString AddUser(const QString &plainId, const QString &name, int type, const QString &userClass = QStringLiteral("c1"),
                bool online = false, const QString &mac = QString());
// A question file's bytes of these records.
QByteArray QuestionFile(const QList<QuestionRecord> &records);
// n questions "T1".."Tn" with four options and the answer of pattern letter i % 4.
QList<QuestionRecord> Questions(int count, const QString &idPrefix = QStringLiteral("T"));
// Writes Dunmere/Varto/SetExamNum.ini.
bool WriteExamSettings(const TestWorkDir &dir, const QString &em, const QString &tm);

} // namespace PondrelTestSupport

} // namespace pondrel
