/*
 * Shows the users of the workstation's class in a table and lets an administrator import, add,
 * edit, delete, clear, export or take them offline. Loading, clearing, deleting, importing and the
 * all-offline action run as DbProcessThread jobs; each job's finish slot brings the table up to
 * date, discards the job and shows its refusals. Single edits and taking selected rows offline run
 * directly on the window's thread. Rows are matched to users by the stored id kept in the id cell,
 * not by position. A clearing passes through the pending sub mode, which RefreshTable() hands to
 * the next load.
 */
#include "harlowen/users/DlgUserManage.h"

#include "common/widgets/DialogSeam.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DbProcessThread.h"
#include "harlowen/users/UserEditDlg.h"
#include "harlowen/users/UserSheetRow.h"
#include "harlowen/users/UserTypeText.h"
#include "ui_DlgUserManage.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QIcon>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSet>
#include <QTableWidgetItem>

#include <algorithm>

namespace harlowen {

namespace {

// The same file DialogLogin writes when it binds a class key, so the two paths have to stay equal.
const QString kClassKeyFile = QStringLiteral("./ResultRecord/SecretKeyDate.dat");
// The stored password of a row, kept with its masked cell.
constexpr int kStoredPasswordRole = Qt::UserRole + 1;
// The stored id of a row, kept with its plain id cell.
constexpr int kStoredIdRole = Qt::UserRole + 2;
constexpr int kMaxListedRefusals = 20;

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

// A cell that was never filled has no item, and it reads as empty text here.
QString CellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

DlgUserManage::DlgUserManage(const QString &styleText, const UserInfo_t &user, QWidget *parent)
    : QDialog(parent)
    , m_currentUser(user)
    , m_admin(user)
    , m_styleText(styleText)
    , m_pUi(new Ui::DlgUserManage)
{
    m_pUi->setupUi(this);
    m_pUi->btnKeyWord->setIcon(QIcon(QStringLiteral("Resource/FucnIco/png-0276.png")));
    // Connected by hand, because this slot's name does not follow the on_object_signal pattern
    // that setupUi() connects by itself.
    connect(m_pUi->userTableWidget, &QTableWidget::doubleClicked, this, &DlgUserManage::DoublickItemAction);
    // Only starts the load. The rows arrive once the event loop delivers the job's finished
    // signal.
    RefreshTable();
    m_toggleCount = 0;
    ShowMoreButtons(false);
}

// A QThread must not be destroyed while it runs. The wait has no time limit, so closing the window
// blocks until each job is done.
DlgUserManage::~DlgUserManage()
{
    // A job still running finishes before the window (its parent) goes.
    for (DbProcessThread *job : findChildren<DbProcessThread *>())
        job->wait();
    delete m_pUi;
}

// Called on every refresh, because QTableWidget::clear() removes the header labels along with the
// cells.
void DlgUserManage::InitTableHeader(const QStringList &headers, QTableWidget *table)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(35);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected at once; deleting and taking offline work on the whole
    // selection.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be typed into, so changes come through the editor dialog or from code.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    header->setStyleSheet(QStringLiteral("QHeaderView::section{background:transparent;border:1px solid #E0DDDC;"
                                         "border-bottom:1px solid #E0DDDC;padding-left:0px;}"));
    table->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar{background:transparent; color:%1; height:10px;}QScrollBar::handle{background:"
                       "lightgray; border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{"
                       "background:gray;}QScrollBar::sub-line{background:transparent;}QScrollBar::add-line{"
                       "background:transparent;}")
            .arg(QStringLiteral("white")));
    table->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar{background:transparent; width: 10px;}QScrollBar::handle{background:lightgray; "
                       "border:2px solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}"
                       "QScrollBar::sub-line{background:transparent;}"));
    table->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);color:%1").arg(QStringLiteral("white")));
    // The constructor only stores m_styleText; this is where it takes effect.
    setStyleSheet(m_styleText);
    table->setContextMenuPolicy(Qt::NoContextMenu);
}

QString DlgUserManage::ReadClassKey() const
{
    QString unused;
    return Db()->ScrambledLineFile(kClassKeyFile, 1, unused);
}

// Loads the users of m_classKey and lets the job apply the sub mode to them, which has to be set
// before start(). finishSlot must come from SLOT(): the connection is made by name, so a wrong
// name shows up only at run time. The finish slot is responsible for discarding the job.
DbProcessThread *DlgUserManage::StartLoadJob(int subMode, int deleteFlag, const char *finishSlot)
{
    auto *job = new DbProcessThread(DbProcessThread::ClassUsers, m_classKey, m_currentUser, this);
    job->SetSubMode(subMode, deleteFlag);
    connect(job, SIGNAL(finished()), this, finishSlot);
    job->start(QThread::InheritPriority);
    return job;
}

void DlgUserManage::RefreshTable()
{
    m_pUi->userTableWidget->clear();
    m_pUi->userTableWidget->setRowCount(0);
    // Stays disabled until the load is finished, so the window is not left through this button in
    // the middle of one. The finish slot enables it again.
    m_pUi->exitBtn->setEnabled(false);
    m_pUi->hideBtn->setEnabled(false);
    setWindowTitle(tr("云加载中..."));
    InitTableHeader(UserSheetRow::Headers(), m_pUi->userTableWidget);
    const QString key = ReadClassKey();
    if (key.isEmpty())
        return;
    // Kept for the delete job too, which needs the class to find users without an id.
    m_classKey = key;
    // The pending values normally mean a plain load; ClearAllUsers() sets them just before it
    // calls this method.
    StartLoadJob(m_pendingSubMode, m_pendingDeleteFlag, SLOT(InitTableInfoThreadFinish()));
}

// The row must already exist, so callers raise the row count first. The running number shown is
// one-based: row 0 shows 1. The stored password and id travel as hidden item data, so later
// actions can use the exact database values while the cells show the mask and the plain id.
void DlgUserManage::SetRow(int row, const UserInfo_t &user)
{
    QTableWidget *table = m_pUi->userTableWidget;
    const QStringList cells = UserSheetRow::Cells(user, row + 1);
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells.at(column));
        if (column == UserSheetRow::Password)
            item->setData(kStoredPasswordRole, user.user_password);
        if (column == UserSheetRow::Id)
            item->setData(kStoredIdRole, user.user_id);
        table->setItem(row, column, item);
    }
}

// sender() names the job only when this runs as a slot, so a direct call does nothing.
void DlgUserManage::InitTableInfoThreadFinish()
{
    auto *job = qobject_cast<DbProcessThread *>(sender());
    if (!job)
        return;
    m_users = job->Users();
    const QStringList refusals = job->Refusals();
    job->deleteLater();
    QTableWidget *table = m_pUi->userTableWidget;
    table->setRowCount(m_users.size());
    for (int i = 0; i < m_users.size(); ++i)
        SetRow(i, m_users.at(i));
    m_pUi->exitBtn->setEnabled(true);
    m_pUi->hideBtn->setEnabled(true);
    // Resets the request after use. Without this the next refresh would clear the data all over
    // again.
    m_pendingSubMode = -1;
    m_pendingDeleteFlag = -1;
    setWindowTitle(tr("用户管理流程完成"));
    // Comes last, so the table is complete and the buttons work before a message box appears.
    ShowRefusals(refusals);
}

// Changes just the online cell of users already in the table and leaves the other cells alone. A
// refused user, or all of them after a failed commit, comes back with the online state that was
// loaded.
void DlgUserManage::AllOfflineThreadFinish()
{
    auto *job = qobject_cast<DbProcessThread *>(sender());
    if (!job)
        return;
    const QHash<QString, int> rows = RowsByStoredId();
    for (const UserInfo_t &user : job->Users()) {
        // -1 marks a user the job loaded but the table does not show; such a user is skipped.
        const int row = rows.value(user.user_id, -1);
        if (row >= 0)
            m_pUi->userTableWidget->item(row, UserSheetRow::Online)->setText(UserTypeText::Online(user.user_online));
    }
    const QStringList refusals = job->Refusals();
    job->deleteLater();
    ShowRefusals(refusals);
}

// Receives the record from the editor, for changed and for new users alike. A user found by stored
// id gets the edited cells renewed, while the online cell stays as it is. An unknown id is
// appended: in a table of three rows it takes row index 3 and shows number 4.
void DlgUserManage::RefreshUserData(const UserInfo_t &user)
{
    QTableWidget *table = m_pUi->userTableWidget;
    bool matched = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (StoredIdOfRow(row) != user.user_id)
            continue;
        matched = true;
        table->item(row, UserSheetRow::Name)->setText(user.user_name);
        table->item(row, UserSheetRow::Password)->setText(UserSheetRow::PasswordMask());
        // The hidden value has to follow the change, since EditRow() takes the password from here
        // and not from the mask.
        table->item(row, UserSheetRow::Password)->setData(kStoredPasswordRole, user.user_password);
        table->item(row, UserSheetRow::Type)->setText(UserTypeText::Word(user.user_type));
        table->item(row, UserSheetRow::Class)->setText(user.user_class);
    }
    if (matched)
        return;
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    SetRow(row, user);
}

QString DlgUserManage::StoredIdOfRow(int row) const
{
    const QTableWidgetItem *item = m_pUi->userTableWidget->item(row, UserSheetRow::Id);
    return item ? item->data(kStoredIdRole).toString() : QString();
}

// Builds the lookup once, so callers need not scan the table for each user. Rows without an id are
// left out, and if an id occurs twice the last row wins. The numbers hold only until rows are
// added or removed.
QHash<QString, int> DlgUserManage::RowsByStoredId() const
{
    QHash<QString, int> rows;
    for (int row = 0; row < m_pUi->userTableWidget->rowCount(); ++row) {
        const QString userId = StoredIdOfRow(row);
        if (!userId.isEmpty())
            rows.insert(userId, row);
    }
    return rows;
}

// Turns the deleted users into table rows, ready for RemoveRows(). Users with an id are found
// through the lookup, the others by name.
QList<int> DlgUserManage::RowsOfDeleted(const QList<UserInfo_t> &deleted) const
{
    const QHash<QString, int> rowsById = RowsByStoredId();
    QStringList namesWithoutId;
    QList<int> rows;
    for (const UserInfo_t &user : deleted) {
        if (user.user_id.isEmpty())
            namesWithoutId << user.user_name;
        else if (rowsById.contains(user.user_id))
            rows << rowsById.value(user.user_id);
    }
    for (int row = 0; !namesWithoutId.isEmpty() && row < m_pUi->userTableWidget->rowCount(); ++row) {
        // The row must have no id as well, so a user with an id who shares the name keeps their
        // row.
        if (StoredIdOfRow(row).isEmpty()
            && namesWithoutId.contains(CellText(m_pUi->userTableWidget, row, UserSheetRow::Name)))
            rows << row;
    }
    // Sorting puts equal numbers side by side, which std::unique needs, and gives the descending
    // order RemoveRows() expects.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Needs descending row numbers without repeats. Neighbouring rows go in one call: 7, 6, 5, 2
// becomes removeRows(5, 3) and then removeRows(2, 1). Working from the bottom up keeps the smaller
// numbers valid.
void DlgUserManage::RemoveRows(const QList<int> &rowsDescending)
{
    QAbstractItemModel *model = m_pUi->userTableWidget->model();
    for (int i = 0; i < rowsDescending.size();) {
        int first = rowsDescending.at(i);
        int end = i + 1;
        while (end < rowsDescending.size() && rowsDescending.at(end) == first - 1)
            first = rowsDescending.at(end++);
        model->removeRows(first, end - i);
        i = end;
    }
}

QList<int> DlgUserManage::SelectedRowsDescending() const
{
    // The selection lists one index per cell, so the set reduces each row to a single entry.
    QSet<int> selected;
    for (const QModelIndex &index : m_pUi->userTableWidget->selectionModel()->selectedIndexes())
        selected.insert(index.row());
    QList<int> rows = selected.values();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

// A first answer other than Yes ends it without the second question.
bool DlgUserManage::Confirmed(const QString &title, const QString &first, const QString &second)
{
    return MessageBoxSeam::Question(this, title, first) == QMessageBox::Yes
        && MessageBoxSeam::Question(this, title, second) == QMessageBox::Yes;
}

void DlgUserManage::Warn(const QString &text)
{
    MessageBoxSeam::Warning(nullptr, tr("提示信息"), text, QMessageBox::Close, QMessageBox::Close);
}

void DlgUserManage::ShowRefusals(const QStringList &refusals)
{
    if (refusals.isEmpty())
        return;
    // Keeps the box to a readable size: 25 refusals give 20 lines and a last line that counts the
    // other 5.
    QStringList lines = refusals.mid(0, kMaxListedRefusals);
    if (refusals.size() > kMaxListedRefusals)
        lines << tr("……另有%1个用户未处理").arg(refusals.size() - kMaxListedRefusals);
    Warn(lines.join(QLatin1Char('\n')));
}

void DlgUserManage::on_btnRefreshUser_clicked()
{
    RefreshTable();
}

void DlgUserManage::on_btnAllOffline_clicked()
{
    if (MessageBoxSeam::Question(this, tr("下线告警"), tr("<font color=#FF0000>确认全部用户下线？</font>"))
        != QMessageBox::Yes)
        return;
    const QString key = ReadClassKey();
    if (!key.isEmpty()) {
        m_classKey = key;
        // Uses its own finish slot, so the rows stay in place and only their online cells change.
        StartLoadJob(DbProcessThread::SubModeOffline, 0, SLOT(AllOfflineThreadFinish()));
    }
    // Sent right after the start, without waiting for the job. If this leads to the window being
    // destroyed, the destructor waits for the job.
    emit CloseSoftwareSignal();
}

void DlgUserManage::on_btnClrData_clicked()
{
    ClearAllUsers(tr("<font color=#FF0000>确认清空实验数据？慎重！将清除所有用户的实验数据！</font>"),
                  tr("<font color=#FF0000>确认删除所有用户实验数据？慎重！实验数据删除无法恢复！务必重启程序登录！</font>"), 0);
}

void DlgUserManage::on_btnClrUser_clicked()
{
    ClearAllUsers(tr("<font color=#FF0000>确认清空所有数据？慎重！将删除所有用户及其实验数据！</font>"),
                  tr("<font color=#FF0000>确认清空所有用户及其数据？慎重！删除数据将无法恢复！</font>"), 1);
}

// Records the request and lets RefreshTable() start it as part of a load, so the table afterwards
// shows the users that remain. The pending values must be set before that call. A deleteFlag of 0
// clears the data only, 1 removes the users as well.
void DlgUserManage::ClearAllUsers(const QString &first, const QString &second, int deleteFlag)
{
    if (!Confirmed(tr("清空数据告警"), first, second))
        return;
    m_pendingSubMode = DbProcessThread::SubModeClearData;
    m_pendingDeleteFlag = deleteFlag;
    RefreshTable();
    emit CloseSoftwareSignal();
}

void DlgUserManage::on_btnDelUser_clicked()
{
    QTableWidget *table = m_pUi->userTableWidget;
    QStringList refusals;
    QList<UserInfo_t> targets;
    // Rows the user may not delete are refused before anything is asked.
    for (int row : SelectedRowsDescending()) {
        // Id and name are enough: the delete job works by id, or by name when there is none.
        UserInfo_t target;
        target.user_id = StoredIdOfRow(row);
        target.user_name = CellText(table, row, UserSheetRow::Name);
        // Only a clear lack of rights is sorted out here. Other results, and rows without an id,
        // go to the job, which reports its own refusals.
        if (!target.user_id.isEmpty() && m_admin.MayDelete(target.user_id) == UserAdmin::Result::NotAllowed)
            refusals << QStringLiteral("%1：%2").arg(target.user_name,
                                                    UserAdmin::ResultText(UserAdmin::Result::NotAllowed));
        else
            targets << target;
    }
    if (targets.isEmpty()) {
        ShowRefusals(refusals);
        return;
    }
    if (!Confirmed(tr("删除告警"), tr("<font color=#FF0000>确认删除用户数据？慎重！将删除该用户及其实验数据！</font>"),
                   tr("<font color=#FF0000>确认删除用户数据？慎重！实验数据删除无法恢复！务必重启程序登录！</font>")))
        return;
    // Held until the job ends, so both groups of refusals appear in one message.
    m_deleteRefusals = refusals;
    auto *job = new DbProcessThread(DbProcessThread::DeleteUsers, m_classKey, m_currentUser, this);
    job->SetUsers(targets);
    connect(job, &QThread::finished, this, &DlgUserManage::DeleteThreadFinish);
    // One delete at a time: a second one would overwrite the refusals held for the first.
    m_pUi->btnDelUser->setEnabled(false);
    job->start(QThread::InheritPriority);
}

void DlgUserManage::DeleteThreadFinish()
{
    auto *job = qobject_cast<DbProcessThread *>(sender());
    if (!job)
        return;
    const QList<UserInfo_t> deleted = job->Users();
    const QStringList refusals = m_deleteRefusals + job->Refusals();
    m_deleteRefusals.clear();
    job->deleteLater();
    m_pUi->btnDelUser->setEnabled(true);
    // Looks the rows up now and not at the start, because the table may have changed while the job
    // ran.
    RemoveRows(RowsOfDeleted(deleted));
    for (const UserInfo_t &user : deleted) {
        // The check for an empty id keeps a user without one from being taken for the current
        // user.
        if (!user.user_id.isEmpty() && user.user_id == m_currentUser.user_id)
            emit CloseSoftwareSignal();
    }
    ShowRefusals(refusals);
}

// Works through the selection directly, one call per row, so the window waits for the database.
// Rows without an id are passed over silently, and so are users the database does not have.
void DlgUserManage::on_btnOffline_clicked()
{
    QStringList refusals;
    for (int row : SelectedRowsDescending()) {
        const QString userId = StoredIdOfRow(row);
        if (userId.isEmpty())
            continue;
        const UserAdmin::Result result = m_admin.SetOffline(userId);
        if (result == UserAdmin::Result::Done)
            m_pUi->userTableWidget->item(row, UserSheetRow::Online)->setText(UserTypeText::Online(false));
        else if (result != UserAdmin::Result::NotFound)
            refusals << QStringLiteral("%1：%2").arg(CellText(m_pUi->userTableWidget, row, UserSheetRow::Name),
                                        UserAdmin::ResultText(result));
        if (result == UserAdmin::Result::Done && userId == m_currentUser.user_id)
            emit CloseSoftwareSignal();
    }
    ShowRefusals(refusals);
}

// The right to edit is checked before the dialog opens; adding has no such check at this point.
// exec() blocks until the editor closes, so the local object lives long enough for its signal to
// reach RefreshUserData().
void DlgUserManage::OpenEditor(int mode, const UserInfo_t &record)
{
    if (mode == UserEditDlg::EditMode && !m_admin.Allowed(UserRights::Edit, record)) {
        Warn(UserAdmin::ResultText(UserAdmin::Result::NotAllowed));
        return;
    }
    UserEditDlg editor(mode, record, m_admin);
    connect(&editor, &UserEditDlg::RefreshUserInfo, this, &DlgUserManage::RefreshUserData);
    editor.exec();
}

// Opens the editor on the database record, not on the cells. insertMissing tells the two callers
// apart: the modify button passes true and has a user the database lacks added again from the row,
// while a double click passes false and then does nothing.
void DlgUserManage::EditRow(int row, bool insertMissing)
{
    QTableWidget *table = m_pUi->userTableWidget;
    if (CellText(table, row, UserSheetRow::Id).isEmpty()) {
        Warn(tr("<font color=#FF0000>Id为空，可能为实验空间用户，不能修改!</font>"));
        return;
    }
    const QString userId = StoredIdOfRow(row);
    UserInfo_t record;
    if (!Db()->GetUserInfo(userId, &record)) {
        if (!insertMissing)
            return;
        record.user_name = CellText(table, row, UserSheetRow::Name);
        record.user_id = userId;
        // Taken from the hidden data, because the visible text is only the mask.
        record.user_password = table->item(row, UserSheetRow::Password)->data(kStoredPasswordRole).toString();
        record.user_type = UserTypeText::FromWord(CellText(table, row, UserSheetRow::Type), UserTypeStudent);
        // A type above UserTypeJudge is not recreated from the table; such a user comes back as a
        // student.
        if (record.user_type > UserTypeJudge)
            record.user_type = UserTypeStudent;
        record.user_class = CellText(table, row, UserSheetRow::Class);
        // The user is added before the editor opens, so the edit has a record to change. If adding
        // is refused, the reason is shown and no editor appears.
        const UserAdmin::Result result = m_admin.Add(record);
        if (result != UserAdmin::Result::Done) {
            Warn(UserAdmin::ResultText(result));
            return;
        }
    } else if (!insertMissing && record.user_type == UserTypeTeacher) {
        return;
    }
    OpenEditor(UserEditDlg::EditMode, record);
}

void DlgUserManage::on_btnModifyUser_clicked()
{
    const QList<QTableWidgetItem *> selected = m_pUi->userTableWidget->selectedItems();
    // With several rows selected, the first selected item decides which one is edited; -1 stands
    // for no selection.
    const int row = selected.isEmpty() ? -1 : selected.first()->row();
    if (row < 0 || row >= m_pUi->userTableWidget->rowCount()) {
        Warn(tr("<font color=#FF0000>请选择正确的行信息进行修改</font>"));
        return;
    }
    // Teachers are not edited from here. The double click makes the same exclusion in EditRow(),
    // by the record's type.
    if (CellText(m_pUi->userTableWidget, row, UserSheetRow::Type).contains(UserTypeText::Word(UserTypeTeacher)))
        return;
    EditRow(row, true);
}

void DlgUserManage::DoublickItemAction(const QModelIndex &index)
{
    if (index.row() < 0 || index.row() >= m_pUi->userTableWidget->rowCount())
        return;
    EditRow(index.row(), false);
}

void DlgUserManage::on_btnAddUser_clicked()
{
    OpenEditor(UserEditDlg::AddMode, UserInfo_t());
}

void DlgUserManage::on_btnKeyWord_clicked()
{
    const QString keyword = m_pUi->keywordLineEdit->text();
    QTableWidget *table = m_pUi->userTableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QTableWidgetItem *item = table->item(row, column);
            if (!item)
                continue;
            // contains() is true for an empty string, so without the first test an empty keyword
            // would mark every filled cell. As it is, searching for nothing removes the marks. The
            // comparison is case-sensitive.
            const bool hit = !keyword.isEmpty() && item->text().contains(keyword);
            item->setBackground(QBrush(hit ? QColor(0, 255, 0, 255) : QColor(0, 0, 0, 0)));
        }
    }
}

void DlgUserManage::on_hideBtn_clicked()
{
    ++m_toggleCount;
    // Odd counts show the extra buttons and even counts hide them: the first click shows, the
    // second hides.
    ShowMoreButtons(m_toggleCount % 2 == 1);
}

// The caption names what the next click will do. The toggle and exit buttons are not in the list,
// so they stay visible in both states.
void DlgUserManage::ShowMoreButtons(bool show)
{
    m_pUi->hideBtn->setText(show ? tr("隐藏按钮<<") : tr("更多功能>>"));
    for (QWidget *widget : {static_cast<QWidget *>(m_pUi->btnImportUser), static_cast<QWidget *>(m_pUi->btnAddUser),
                            static_cast<QWidget *>(m_pUi->btnModifyUser), static_cast<QWidget *>(m_pUi->btnDelUser),
                            static_cast<QWidget *>(m_pUi->btnOffline), static_cast<QWidget *>(m_pUi->keywordLineEdit),
                            static_cast<QWidget *>(m_pUi->btnSaveUser), static_cast<QWidget *>(m_pUi->btnRefreshUser),
                            static_cast<QWidget *>(m_pUi->btnClrUser), static_cast<QWidget *>(m_pUi->btnClrData),
                            static_cast<QWidget *>(m_pUi->btnAllOffline), static_cast<QWidget *>(m_pUi->btnKeyWord)})
        widget->setVisible(show);
}

void DlgUserManage::on_exitBtn_clicked()
{
    accept();
}

void DlgUserManage::on_btnImportUser_clicked()
{
    const QString path = DialogSeam::GetOpenFileName(nullptr, tr("标题"), QStringLiteral("."),
                                                     QStringLiteral("*.xls;;*.xlsx"));
    if (path.isEmpty())
        return;
    StartImportThread(path);
}

// Imported users get the class key read at this moment, whatever the workbook says. The job
// reports progress to a modal dialog and ends in AddImportUserThreadFinish(), which removes that
// dialog.
void DlgUserManage::StartImportThread(const QString &path)
{
    auto *job = new DbProcessThread(path, ReadClassKey(), m_currentUser, this);
    // The empty button text means there is no cancel button, and the range 0 to 0 shows a busy bar
    // until the first Progress signal brings the number of users.
    m_pImportProgress = new QProgressDialog(tr("正在导入用户..."), QString(), 0, 0, this);
    m_pImportProgress->setWindowTitle(tr("导入用户"));
    m_pImportProgress->setWindowModality(Qt::WindowModal);
    m_pImportProgress->setMinimumDuration(0);
    // With the dialog as context the lambda runs on the window's thread, and the connection ends
    // when the dialog is deleted.
    connect(job, &DbProcessThread::Progress, m_pImportProgress, [this](int done, int total) {
        m_pImportProgress->setMaximum(total);
        m_pImportProgress->setValue(done);
    });
    connect(job, &QThread::finished, this, &DlgUserManage::AddImportUserThreadFinish);
    // m_pImportProgress has room for one dialog, so a second import has to wait until this one is
    // finished.
    m_pUi->btnImportUser->setEnabled(false);
    job->start(QThread::InheritPriority);
}

void DlgUserManage::AddImportUserThreadFinish()
{
    auto *job = qobject_cast<DbProcessThread *>(sender());
    if (!job)
        return;
    delete m_pImportProgress;
    m_pImportProgress = nullptr;
    m_pUi->btnImportUser->setEnabled(true);
    const QString error = job->ErrorText();
    const QStringList refusals = job->Refusals();
    // True as soon as the sheet gave a user, even if the database then refused it. The refusals
    // are listed after the general message.
    const bool anyRead = !job->Users().isEmpty();
    job->deleteLater();
    // Nothing was stored in this case, so the table needs no refresh.
    if (!error.isEmpty()) {
        Warn(tr("用户文件无法读取，未导入任何用户：%1").arg(error));
        return;
    }
    if (anyRead)
        MessageBoxSeam::Information(nullptr, tr("提示信息"), ImportDoneText(), QMessageBox::Close, QMessageBox::Close);
    ShowRefusals(refusals);
    RefreshTable();
}

QString DlgUserManage::ImportDoneText()
{
    return tr("用户导入完成：导入的用户归入本工作站的班级，工作簿中的班级列不被采用。");
}

void DlgUserManage::on_btnSaveUser_clicked()
{
    const QString path =
        DialogSeam::GetSaveFileName(this, tr("保存文档"), QString(), tr("*.xls;;*.xlsx;;"));
    if (path.isEmpty())
        return;
    // The sheet gets the table as shown, without the password masks.
    const QTableWidget *table = m_pUi->userTableWidget;
    // A separate table of the same size is filled for the export. The password column keeps its
    // header and place but stays empty, so the other columns do not move. Each item is new,
    // because an item can belong to only one table.
    QTableWidget sheet(table->rowCount(), table->columnCount());
    for (int column = 0; column < table->columnCount(); ++column) {
        if (const QTableWidgetItem *header = table->horizontalHeaderItem(column))
            sheet.setHorizontalHeaderItem(column, new QTableWidgetItem(header->text()));
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (column != UserSheetRow::Password && table->item(row, column))
                sheet.setItem(row, column, new QTableWidgetItem(table->item(row, column)->text()));
        }
    }
    ExcelEngine engine(path);
    // WriteTable() is tried only if the workbook could be opened, whereas Close() is called in
    // either case.
    const bool written = engine.Open(1, false) && engine.WriteTable(&sheet);
    engine.Close();
    if (!written)
        Warn(tr("用户文件保存失败：%1").arg(engine.ErrorText()));
    else if (!engine.NoticeText().isEmpty())
        Warn(engine.NoticeText());
}

} // namespace harlowen
