#pragma once

#include "tessaran/data/UserInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QTableWidget;

namespace tessaran {

// The users page's score table and reference selectors, and the score table as HTML.
namespace ScoreTable {

// The reference project of every report.
const QString ReferenceProject = QStringLiteral("default_projecId_0001");

// The plain id of the default reference account ("ReportMod/StandardUser").
QString DefaultStandardUser();
// reserve3 with two decimals; "0.00" for a text that is no number.
QString ScoreText(const QString &reserve3);
// Whole-row selection, no editing, last column stretched, no vertical header.
void Style(QTableWidget *table);
// Fills the table (one row per user, sorting off while filling, on afterwards), the
// reference accounts (non-students and the default account, which is current) and the
// standard selectors; the plain ids of the listed users.
QStringList Fill(QTableWidget *table, QComboBox *stand, QComboBox *standardUsers, QComboBox *standardProjects,
                 const QList<UserInfo_t> &users, const QString &defaultStandardUser);
// Shows the stored score (reserve3) in the row of the user with that plain id.
void ShowScore(QTableWidget *table, const QString &plainId, const QString &reserve3);
// The score table for the PDF export; names and ids escaped.
QString TableHtml(const QList<UserInfo_t> &users);

} // namespace ScoreTable

} // namespace tessaran
