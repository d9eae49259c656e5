/*
 * Fills and updates the score table with its selection boxes and builds an HTML version of the
 * user list. Fill decodes the stored user ids, and the plain ids then serve as box entries, as the
 * returned list and as the key by which ShowScore finds a row. Columns are addressed by number: 1
 * holds the id and 4 the score, so a change to the order in Fill has to be repeated in ShowScore.
 */
#include "tessaran/shell/ScoreTable.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/HtmlText.h"
#include "tessaran/shell/MainWindowShared.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSettings>
#include <QTableWidget>

namespace tessaran {

namespace ScoreTable {

QString DefaultStandardUser()
{
    const QSettings settings(MainWindowShared::ModConfig, QSettings::IniFormat);
    return settings.value(QStringLiteral("ReportMod/StandardUser"), QStringLiteral("teacher")).toString();
}

// Text that is not a number counts as zero: "87.456" gives "87.46" and "abc" gives "0.00".
QString ScoreText(const QString &reserve3)
{
    bool isNumber = false;
    const double score = reserve3.toDouble(&isNumber);
    return QString::number(isNumber ? score : 0.0, 'f', 2);
}

void Style(QTableWidget *table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
}

// Returns the plain ids in the order of the given users, which sorting the table later does not
// change.
QStringList Fill(QTableWidget *table, QComboBox *stand, QComboBox *standardUsers, QComboBox *standardProjects,
                 const QList<UserInfo_t> &users, const QString &defaultStandardUser)
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    stand->clear();
    // Rows are placed by index: a sorted table would move them while they are filled.
    table->setSortingEnabled(false);
    table->clearContents();
    Style(table);
    table->setRowCount(users.size());
    QStringList listed;
    bool defaultListed = false;
    for (int i = 0; i < users.size(); ++i) {
        const UserInfo_t &user = users.at(i);
        const QString id = database->CipherText(false, user.user_id);
        const QStringList cells = {QString::number(i + 1), id, user.user_name, user.user_class,
                                   ScoreText(user.reserve3)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(i, column, new QTableWidgetItem(cells.at(column)));
        listed << id;
        defaultListed = defaultListed || id == defaultStandardUser;
        // Users of type 2 are left out of this box, but they stay in the table and in
        // standardUsers.
        if (user.user_type != 2)
            stand->addItem(id);
    }
    // setCurrentText selects only an existing entry in a box that is not editable, so a default id
    // that no user has is added first.
    if (!defaultListed)
        stand->addItem(defaultStandardUser);
    stand->setCurrentText(defaultStandardUser);
    standardUsers->clear();
    standardUsers->addItems(listed);
    standardUsers->setCurrentText(defaultStandardUser);
    standardProjects->clear();
    standardProjects->addItem(ReferenceProject);
    standardProjects->setCurrentText(ReferenceProject);
    // Rows stay in list order until a header is clicked.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->setSortingEnabled(true);
    return listed;
}

void ShowScore(QTableWidget *table, const QString &plainId, const QString &reserve3)
{
    // The row is found by id and not by position, because a click on a header may have reordered
    // the table since Fill.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *idItem = table->item(row, 1);
        QTableWidgetItem *scoreItem = table->item(row, 4);
        if (idItem && scoreItem && idItem->text() == plainId)
            scoreItem->setText(ScoreText(reserve3));
    }
}

QString TableHtml(const QList<UserInfo_t> &users)
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    QString html = QStringLiteral("<html><head><title>学生成绩表</title></head><body><h1 align=\"center\" "
                                  "style='text-align:center'>学生成绩</h1>");
    html += QStringLiteral("<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"10\"  "
                           "style=\"width: 920; \">");
    html += QStringLiteral("<thead><tr><th>序号</th><th>用户ID</th><th>用户名</th><th>得分</th></tr></thead>");
    for (int i = 0; i < users.size(); ++i) {
        const UserInfo_t &user = users.at(i);
        // The arg call with several strings fills all places in one pass, so a "%1" inside a user
        // name is not taken for a placeholder. Id and name go through HtmlText because they are
        // free text, unlike the numbers.
        html += QStringLiteral("<tbody> <tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr> </tbody>")
                    .arg(QString::number(i + 1), HtmlText(database->CipherText(false, user.user_id)),
                         HtmlText(user.user_name), QString::number(user.reserve2));
    }
    html += QStringLiteral("</body>");
    return html;
}

} // namespace ScoreTable

} // namespace tessaran
