/*
 * Translates between user records and the seven-column rows of the user table and workbooks. On
 * import HeaderProblem compares the titles and FromRowText turns a row into a record, with
 * ImportedType reading the type cell; Headers and Cells produce the opposite direction. The Column
 * enum ties it together: the titles, the cells written and the cells read all follow its order.
 */
#include "harlowen/users/UserSheetRow.h"

#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserTypeText.h"

#include <QList>
#include <QPair>

namespace harlowen {

namespace {

// The array holds the untranslated titles, marked for translation; tr() is applied at each use, so
// HeaderProblem can accept both forms.
const char *const kHeaders[UserSheetRow::ColumnCount] = {
    QT_TRANSLATE_NOOP("UserSheetRow", "序号"),     QT_TRANSLATE_NOOP("UserSheetRow", "用户名"),
    QT_TRANSLATE_NOOP("UserSheetRow", "学号"),     QT_TRANSLATE_NOOP("UserSheetRow", "密码"),
    QT_TRANSLATE_NOOP("UserSheetRow", "用户类型"), QT_TRANSLATE_NOOP("UserSheetRow", "是否在线"),
    QT_TRANSLATE_NOOP("UserSheetRow", "所属班级(团体/ID)")};

} // namespace

QStringList UserSheetRow::Headers()
{
    QStringList headers;
    for (const char *header : kHeaders)
        headers << tr(header);
    return headers;
}

QString UserSheetRow::HeaderProblem(const QStringList &header)
{
    for (int column = 0; column < ColumnCount; ++column) {
        // value() gives an empty string past the end, so a header of six titles is reported at
        // column 7 with an empty title found. Columns beyond the seventh are not examined.
        const QString title = header.value(column).trimmed();
        const QString expected = QString::fromUtf8(kHeaders[column]);
        // The arg() call with three strings replaces them in one pass, so a title that itself
        // contains "%1" is shown unchanged.
        if (title != expected && title != tr(kHeaders[column]))
            return tr("第%1列的标题应为“%2”，此工作簿为“%3”").arg(QString::number(column + 1), expected, title);
    }
    return QString();
}

QStringList UserSheetRow::Cells(const UserInfo_t &user, int number)
{
    return {QString::number(number),
            user.user_name,
            DataBaseOperation::GetInstance()->CipherText(false, user.user_id),
            PasswordMask(),
            UserTypeText::Word(user.user_type),
            UserTypeText::Online(user.user_online),
            user.user_class};
}

QString UserSheetRow::PasswordMask()
{
    return QStringLiteral("******");
}

int UserSheetRow::ImportedType(const QString &cell)
{
    static const QList<QPair<QString, int>> words = {{QString::fromUtf8("教师"), UserTypeTeacher},
                                                     {QString::fromUtf8("学生"), UserTypeStudent},
                                                     {QString::fromUtf8("管理员"), UserTypeAdministrator},
                                                     {QString::fromUtf8("实验空间用户"), UserTypeExperimentSpace}};
    // The order of the list decides when a cell holds several words: "学生管理员" gives a student,
    // because "学生" is tested before "管理员". "评委" is not in the list and also ends as a student.
    for (const auto &word : words) {
        if (cell.contains(word.first))
            return word.second;
    }
    return UserTypeStudent;
}

bool UserSheetRow::FromRowText(const QString &rowText, const QString &classKey, UserInfo_t &user,
                               QString &problem)
{
    problem.clear();
    QStringList cells = ExcelEngine::RowCells(rowText);
    for (QString &cell : cells)
        cell = cell.trimmed();
    DataBaseOperation *db = DataBaseOperation::GetInstance();
    // Resetting the record clears whatever the caller left in it. After a false return it may be
    // partly filled, for example with the id when the name is missing, so it should be used only
    // on true.
    user = UserInfo_t();
    if (cells.value(Id).isEmpty()) {
        problem = tr("学号为空（公式单元格须保存计算结果）");
        return false;
    }
    user.user_id = db->CipherText(true, cells.value(Id));
    user.user_name = cells.value(Name);
    if (user.user_name.isEmpty()) {
        problem = tr("用户名为空");
        return false;
    }
    if (cells.value(Password).isEmpty()) {
        problem = tr("密码为空");
        return false;
    }
    if (!DataBaseOperation::IsValidUserName(user.user_name)) {
        problem = tr("用户名不能包含“-”");
        return false;
    }
    user.user_password = db->CipherText(true, cells.value(Password));
    user.user_type = ImportedType(cells.value(Type));
    user.user_online = false;
    // Only the presence of the seventh cell counts, not its text: a row of six cells gets an empty
    // class, a row of seven gets classKey.
    user.user_class = cells.size() > Class ? classKey : QString();
    user.user_projectid = QStringLiteral("default_projecId_0001");
    return true;
}

} // namespace harlowen
