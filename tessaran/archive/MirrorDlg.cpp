#include "tessaran/archive/MirrorDlg.h"
#include "ui_MirrorDlg.h"

#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/archive/MirrorThread.h"
#include "common/widgets/MessageBoxSeam.h"
#include "tessaran/data/DataBaseOperation.h"

#include <QEvent>
#include <QMutexLocker>
#include <QSettings>

namespace tessaran {

namespace {

const QString ModConfigFile = QStringLiteral("InitParam/modConfig.ini");
const QString ClassKeyFile = QStringLiteral("./ResultRecord/SecretKeyDate.dat");
constexpr int AdministratorType = 0;
constexpr int TeacherType = 1;
constexpr int StudentType = 2;

void AppendOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

} // namespace

MirrorDlg::MirrorDlg(const UserInfo_t &actingUser, QWidget *parent)
    : QDialog(parent)
    , m_actingUser(actingUser)
    , m_pUi(std::make_unique<Ui::MirrorDlg>())
{
    m_pUi->setupUi(this);
    const QSettings settings(ModConfigFile, QSettings::IniFormat);
    allUsers = settings.value(QStringLiteral("ReportMod/Flag"), false).toBool();
    QString text;
    unitKey = DataBaseOperation::GetInstance()->ScrambledLineFile(ClassKeyFile, 1, text);
}

MirrorDlg::~MirrorDlg() = default;

bool MirrorDlg::MayMirror(const UserInfo_t &actingUser)
{
    return actingUser.user_type == AdministratorType || actingUser.user_type == TeacherType;
}

bool MirrorDlg::MayMirrorTo(const UserInfo_t &actingUser, const UserInfo_t &destination)
{
    if (destination.user_type != StudentType || destination.user_id == actingUser.user_id)
        return false;
    if (actingUser.user_type == AdministratorType)
        return true;
    return actingUser.user_type == TeacherType && !actingUser.user_class.isEmpty()
        && destination.user_class == actingUser.user_class;
}

UserInfo_t MirrorDlg::ActingUser() const
{
    return m_actingUser;
}

bool MirrorDlg::AllUsers() const
{
    return allUsers;
}

QString MirrorDlg::UnitKey() const
{
    return unitKey;
}

void MirrorDlg::StartLoadUsers()
{
    StartThread(QString(), QString(), MirrorThread::LoadMode);
}

void MirrorDlg::StartThread(const QString &sourceUserId, const QString &projectId, int mode)
{
    if (thread)
        thread->wait();
    thread = std::make_unique<MirrorThread>(this, sourceUserId, projectId, mode);
    connect(thread.get(), &QThread::finished, this,
            mode == MirrorThread::LoadMode ? &MirrorDlg::GetDataToComBoxThreadFinish
                                           : &MirrorDlg::MirrorThreadFinished);
    thread->start();
}

void MirrorDlg::LoadUsers()
{
    users.clear();
    userIds.clear();
    projectIds.clear();
    m_targetIds.clear();
    // Without a class key nobody is in scope: never every user of the table.
    if (unitKey.isEmpty())
        return;
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    if (allUsers)
        database->GetAllUsers(users);
    else
        database->GetClassUsers(users, unitKey);
    for (const UserInfo_t &user : qAsConst(users))
        AppendOnce(projectIds, user.user_projectid);
    for (const UserInfo_t &user : qAsConst(users)) {
        const QString plainId = database->CipherText(false, user.user_id);
        AppendOnce(userIds, plainId);
        if (MayMirrorTo(m_actingUser, user))
            AppendOnce(m_targetIds, plainId);
    }
}

void MirrorDlg::GetDataToComBoxThreadFinish()
{
    m_pUi->m_pProjectIdComBox->addItems(projectIds);
    m_pUi->m_pUserIdComBox->addItems(userIds);
    m_pUi->m_pTargetComBox->addItems(m_targetIds);
}

void MirrorDlg::Warn(const QString &text)
{
    MessageBoxSeam::Information(nullptr, tr("警告"), text, QMessageBox::Ok, QMessageBox::NoButton,
                                {{QMessageBox::Ok, tr("确定")}});
}

bool MirrorDlg::MirroringAllowed()
{
    if (!MayMirror(m_actingUser)) {
        Warn(tr("<font color=#FF0000>镜像失败，仅教师或管理员可以镜像工程！</font>"));
        return false;
    }
    if (unitKey.isEmpty()) {
        Warn(tr("<font color=#FF0000>镜像失败，未设置班级秘钥，请确认初始单位秘钥信息！</font>"));
        return false;
    }
    if (thread && thread->isRunning()) {
        Warn(tr("批量镜像正在进行，请稍候..."));
        return false;
    }
    return true;
}

bool MirrorDlg::Confirmed(const QString &text)
{
    const QMessageBox::StandardButton answer = MessageBoxSeam::Information(
        nullptr, tr("警告"), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
        {{QMessageBox::Ok, tr("确定")}, {QMessageBox::Cancel, tr("取消")}});
    if (answer == QMessageBox::Ok)
        return true;
    Warn(tr("已取消工程镜像！"));
    hide();
    return false;
}

bool MirrorDlg::InputGiven()
{
    if (!m_pUi->m_pUserIdComBox->currentText().isEmpty() && !m_pUi->pwdEdit->text().isEmpty())
        return true;
    Warn(tr("<font color=#FF0000>选择的用户ID或密码为空，请确认！</font>"));
    return false;
}

bool MirrorDlg::PasswordMatches(const QString &storedSourceId) const
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    const QString typed = database->CipherText(true, m_pUi->pwdEdit->text());
    return !typed.isEmpty() && typed == database->GetUserPassword(storedSourceId);
}

void MirrorDlg::on_m_pConfirmBtn_clicked()
{
    if (!MirroringAllowed()
        || !Confirmed(tr("<font color=#FF0000>工程镜像将复制选中用户数据，目的用户数据将清空，请慎重！</font>"))
        || !InputGiven())
        return;
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    const QString projectId = m_pUi->m_pProjectIdComBox->currentText();
    const QString targetId = m_pUi->m_pTargetComBox->currentText();
    const QString source = database->CipherText(true, m_pUi->m_pUserIdComBox->currentText());
    const QString destination = database->CipherText(true, targetId);
    if (source == destination) {
        Warn(tr("<font color=#FF0000>镜像失败，源用户ID与目的用户ID相同！</font>"));
        return;
    }
    bool permitted = false;
    for (const UserInfo_t &user : qAsConst(users))
        permitted = permitted || (user.user_id == destination && MayMirrorTo(m_actingUser, user));
    if (!permitted) {
        Warn(tr("<font color=#FF0000>镜像失败，目的用户不是可镜像的本班学生！</font>"));
        return;
    }
    if (!PasswordMatches(source)) {
        Warn(tr("<font color=#FF0000>镜像失败，请输入正确的镜像用户密码！</font>"));
        return;
    }
    if (!database->CopyProject(source, projectId, destination))
        Warn(tr("工程镜像中数据库操作出错，请核查！[%1]").arg(targetId.toHtmlEscaped()));
    hide();
    emit MirrorSig();
}

void MirrorDlg::on_m_pConfirmBtn_2_clicked()
{
    if (!MirroringAllowed()
        || !Confirmed(tr("<font color=#FF0000>批量镜像将镜像源工程至所有用户，用户原始数据清空，请慎重！</font>"))
        || !InputGiven())
        return;
    const QString source = DataBaseOperation::GetInstance()->CipherText(true, m_pUi->m_pUserIdComBox->currentText());
    if (!PasswordMatches(source)) {
        Warn(tr("<font color=#FF0000>批量镜像失败，请输入正确的源镜像用户密码！</font>"));
        return;
    }
    StartThread(source, m_pUi->m_pProjectIdComBox->currentText(), MirrorThread::BatchMode);
}

void MirrorDlg::on_m_pCancelBtn_clicked()
{
    hide();
}

void MirrorDlg::SetBatchResult(int succeeded, const QStringList &failed)
{
    QMutexLocker locker(&m_batchLock);
    m_batchSucceeded = succeeded;
    m_batchFailed = failed;
}

void MirrorDlg::MirrorThreadFinished()
{
    QMutexLocker locker(&m_batchLock);
    if (m_batchFailed.isEmpty()) {
        MessageBoxSeam::Information(
            nullptr, tr("提示"),
            tr("<font color=#FF0000>批量镜像过程执行完成！</font>成功镜像 %1 个用户").arg(m_batchSucceeded),
            QMessageBox::Ok, QMessageBox::NoButton, {{QMessageBox::Ok, tr("确定")}});
        return;
    }
    QStringList names;
    for (const QString &name : qAsConst(m_batchFailed))
        names << name.toHtmlEscaped();
    Warn(tr("<font color=#FF0000>批量镜像未全部完成：成功 %1 个用户，失败 %2 个用户：%3</font>")
             .arg(QString::number(m_batchSucceeded), QString::number(m_batchFailed.size()), names.join(QStringLiteral(", "))));
}

bool MirrorDlg::event(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qCDebug(lcArchive) << "event";
        m_pUi->retranslateUi(this);
    }
    return QDialog::event(event);
}

} // namespace tessaran
