/*
 * Runs the form that adds or edits one user, from filling the widgets to handing the result to
 * UserAdmin. A click on OK goes through CheckInput, in edit mode a check that the id is unchanged,
 * then BuildRecord and Store; the first refusal shows a message and leaves the dialog open.
 * m_record keeps the row as it was at opening, so that Store can pass both the old and the edited
 * version. Ids and passwords go through CipherText on their way from the fields into the record.
 */
#include "harlowen/users/UserEditDlg.h"

#include "common/widgets/MessageBoxSeam.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserTypeText.h"
#include "ui_UserEditDlg.h"

namespace harlowen {

namespace {

const QString kClassKeyFile = QStringLiteral("./ResultRecord/SecretKeyDate.dat");
const QString kDefaultProject = QStringLiteral("default_projecId_0001");

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

} // namespace

UserEditDlg::UserEditDlg(int mode, const UserInfo_t &record, const UserAdmin &admin, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_record(record)
    , m_admin(admin)
    , m_pUi(new Ui::UserEditDlg)
{
    m_pUi->setupUi(this);
    m_pUi->label_6->hide();
    m_pUi->lineEdit_5->hide();
    m_pUi->comboBox->addItem(UserTypeText::Word(UserTypeStudent));
    const QString ownType = UserTypeText::Word(record.user_type);
    // Editing a judge, for example, offers "学生" and "评委" with "评委" selected, so confirming without
    // touching the list keeps the type.
    if (m_mode == EditMode && record.user_type != UserTypeStudent && !ownType.isEmpty()) {
        m_pUi->comboBox->addItem(ownType);
        m_pUi->comboBox->setCurrentText(ownType);
    }
    m_pUi->lineEdit_2->setEnabled(m_mode != EditMode);
    ShowRecord();
}

UserEditDlg::~UserEditDlg()
{
    delete m_pUi;
}

void UserEditDlg::ShowRecord()
{
    if (m_mode != EditMode)
        return;
    m_pUi->lineEdit->setText(m_record.user_name);
    m_pUi->lineEdit_2->setText(Db()->CipherText(false, m_record.user_id));
    m_pUi->lineEdit_5->setText(m_record.user_class);
}

void UserEditDlg::Warn(const QString &title, const QString &text)
{
    MessageBoxSeam::Warning(nullptr, title, text, QMessageBox::Close, QMessageBox::Close);
}

QString UserEditDlg::IdText() const
{
    return DataBaseOperation::EnteredText(m_pUi->lineEdit_2->text());
}

QString UserEditDlg::PasswordText() const
{
    return DataBaseOperation::EnteredText(m_pUi->lineEdit_3->text());
}

bool UserEditDlg::CheckInput() const
{
    const QString password = PasswordText();
    const QString repeat = DataBaseOperation::EnteredText(m_pUi->lineEdit_4->text());
    const bool passwordTyped = !password.isEmpty() || !repeat.isEmpty();
    // In edit mode two empty password fields pass, but text in just one of them makes both
    // mandatory and is reported as missing input, not as a mismatch.
    const bool passwordNeeded = m_mode != EditMode || passwordTyped;
    if (m_pUi->lineEdit->text().isEmpty() || IdText().isEmpty()
        || (passwordNeeded && (password.isEmpty() || repeat.isEmpty()))) {
        Warn(tr("信息为空"), tr("用户名、学号或密码为空,请输入"));
        return false;
    }
    if (password != repeat) {
        Warn(tr("密码错误"), tr("两次密码输入不一致，请重新输入"));
        return false;
    }
    if (!DataBaseOperation::IsValidUserName(m_pUi->lineEdit->text())) {
        Warn(tr("信息核实"), UserAdmin::ResultText(UserAdmin::Result::InvalidName));
        return false;
    }
    return true;
}

UserInfo_t UserEditDlg::BuildRecord() const
{
    UserInfo_t record;
    if (m_mode == EditMode) {
        // Starting from the whole stored row keeps the fields that the form does not show, such as
        // user_online and reserve1, equal to the original, so they do not count as edits.
        record = m_record;
    } else {
        QString unused;
        record.user_id = Db()->CipherText(true, IdText());
        record.user_class = Db()->ScrambledLineFile(kClassKeyFile, 1, unused);
        record.user_projectid = kDefaultProject;
    }
    record.user_name = m_pUi->lineEdit->text();
    // An empty password leaves the stored cipher text in an edited record. For a new record
    // CheckInput has to run first, since nothing here rejects an empty one.
    if (!PasswordText().isEmpty())
        record.user_password = Db()->CipherText(true, PasswordText());
    record.user_type = UserTypeText::FromWord(m_pUi->comboBox->currentText(), UserTypeStudent);
    return record;
}

// The record is not const because Add writes the creation time into it; the slot then emits the
// record with that time.
bool UserEditDlg::Store(UserInfo_t &record)
{
    const UserAdmin::Result result =
        m_mode == EditMode ? m_admin.Edit(m_record, record) : m_admin.Add(record);
    if (result == UserAdmin::Result::Done)
        return true;
    if (result == UserAdmin::Result::Duplicate) {
        MessageBoxRequest notice;
        notice.icon = QMessageBox::Information;
        notice.title = DataBaseOperation::DuplicateNoticeTitle();
        notice.text = Db()->DuplicateNoticeText(record);
        notice.autoCloseMs = 1500;
        MessageBoxSeam::Show(notice);
    } else {
        Warn(tr("信息核实"), UserAdmin::ResultText(result));
    }
    return false;
}

// Qt connects this slot by its name to the object btnOk during setupUi, so renaming one without
// the other loses the connection.
void UserEditDlg::on_btnOk_clicked()
{
    if (!CheckInput())
        return;
    // The stored id is in cipher form, so the typed text is encrypted before the comparison.
    if (m_mode == EditMode && Db()->CipherText(true, IdText()) != m_record.user_id) {
        Warn(tr("信息核实"), tr("学号%1不允许修改").arg(IdText()));
        return;
    }
    UserInfo_t record = BuildRecord();
    if (!Store(record))
        return;
    emit RefreshUserInfo(record);
    accept();
}

void UserEditDlg::on_cancelBtn_clicked()
{
    reject();
}

} // namespace harlowen
