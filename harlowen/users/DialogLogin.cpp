/*
 * Signs a user in with a typed id and password and hands the record to the caller through
 * m_pResult. A login finds the class key, asks LoginThrottle whether the id must wait, then asks
 * the database; only success binds the class key, fills the result, records the id and closes the
 * dialog. The refresh button uses the same class key lookup and then asks the database to take the
 * user offline. m_classKey holds the key last read from the file, which the binding step relies
 * on, and m_lookIndex decides the language of the texts.
 */
#include "harlowen/users/DialogLogin.h"

#include "common/widgets/MessageBoxSeam.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/LoginThrottle.h"
#include "ui_DialogLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QTextStream>
#include <QTimer>

namespace harlowen {

namespace {

// Both file names are relative, so they depend on the working directory of the process.
const QString kClassKeyFile = QStringLiteral("./ResultRecord/SecretKeyDate.dat");
const QString kLastUserFile = QStringLiteral("UserId.txt");
const QString kWhiteFrames = QStringLiteral(
    "QPushButton{background: transparent;}QPushButton{border-radius:5px;}QPushButton{border:2px solid #ffffff;}"
    "QPushButton{color:#ffffff;}QLineEdit{background: transparent;}QLineEdit{border-radius:5px;}"
    "QLineEdit{border:2px solid #ffffff;}QLineEdit{color:#ffffff;}");

DataBaseOperation *Db()
{
    return DataBaseOperation::GetInstance();
}

// A caption whose text needs more room than its place grows to the left, its right edge kept
// beside its field.
void WidenToTheLeft(QLabel *caption)
{
    const int needed = caption->sizeHint().width();
    if (needed <= caption->width())
        return;
    QRect place = caption->geometry();
    // QRect::right() is left + width - 1, hence the + 1. A caption at left 100 with width 50 has
    // right 149; if it needs 80, the new left is 70 and the width comes out as exactly 80.
    place.setLeft(place.right() + 1 - needed);
    caption->setGeometry(place);
}

} // namespace

const QString DialogLogin::DefaultAdminWord = QStringLiteral("admin");

// result is not owned and is written through without a check on a successful login, so it must
// point to a record that outlives the dialog. setupUi() connects the on_..._clicked slots by
// object name, so renaming a button or a slot breaks the link without a compile error.
DialogLogin::DialogLogin(UserInfo_t *result, const QString &title, const QString &iconPath,
                         const QString &styleSheet, QWidget *parent)
    : QDialog(parent)
    , m_pResult(result)
    , m_pWaitLabel(new QLabel(this))
    , m_pWaitTimer(new QTimer(this))
    , m_pUi(new Ui::DialogLogin)
{
    m_pUi->setupUi(this);
    m_pWaitLabel->setObjectName(QStringLiteral("waitLabel"));
    m_pWaitLabel->setGeometry(270, 320, 360, 20);
    m_pWaitLabel->setStyleSheet(QStringLiteral("color:#ffffff;"));
    m_pWaitTimer->setInterval(250);
    connect(m_pWaitTimer, &QTimer::timeout, this, &DialogLogin::ShowWait);
    m_pUi->input_password->setEchoMode(QLineEdit::Password);
    // Has to come before English() is asked below, as the language follows from this index.
    m_lookIndex = ReadLookIndex();
    setWindowIcon(QIcon(iconPath));
    setWindowTitle(title);
    setStyleSheet(styleSheet);
    LoadStoredGroup();
    for (QWidget *widget : {static_cast<QWidget *>(m_pUi->refreshBtn), static_cast<QWidget *>(m_pUi->oncancel),
                            static_cast<QWidget *>(m_pUi->onok), static_cast<QWidget *>(m_pUi->input_name),
                            static_cast<QWidget *>(m_pUi->input_password)})
        widget->setStyleSheet(kWhiteFrames);
    const bool english = English();
    m_pUi->refreshBtn->setText(english ? tr("Update") : tr("刷新"));
    m_pUi->oncancel->setText(english ? tr("Quit") : tr("退出"));
    m_pUi->onok->setText(english ? tr("Login") : tr("登录"));
    m_pUi->label->setText(english ? tr("User ID") : tr("用户ID"));
    m_pUi->label_2->setText(english ? tr("Password") : tr("密码"));
    // Runs after the texts are set, because the room a caption needs depends on its text.
    for (QLabel *caption : {m_pUi->label, m_pUi->label_2})
        WidenToTheLeft(caption);
}

// The wait label and the timer are children of the dialog and go with it; only the form object
// needs an explicit delete.
DialogLogin::~DialogLogin()
{
    delete m_pUi;
}

int DialogLogin::ReadLookIndex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    bool ok = false;
    const int index = QString::fromUtf8(file.readLine()).trimmed().toInt(&ok);
    return ok ? index : 0;
}

bool DialogLogin::English() const
{
    // Index 5, 11 or 17 gives English. The fallback 0 for a missing file gives Chinese.
    return m_lookIndex % 6 == 5;
}

// Mode 1 reads the file and returns its text, mode 0 in BindClientGroup() writes the third
// argument. When reading, that argument has no use here.
void DialogLogin::LoadStoredGroup()
{
    QString unused;
    m_classKey = Db()->ScrambledLineFile(kClassKeyFile, 1, unused);
}

// Reads the file again at each call, so a key changed while the dialog is open counts. It also
// refreshes m_classKey, which BindClientGroup() compares with, so it has to run first. An empty
// result means that neither the file nor the user's record gave a class, and both buttons then
// stop with the invalid-id warning.
QString DialogLogin::ClassKeyFor(const QString &plainId)
{
    LoadStoredGroup();
    if (m_classKey.isEmpty())
        return Db()->GetUserClass(Db()->CipherText(true, plainId));
    return m_classKey;
}

void DialogLogin::BindClientGroup(const QString &classKey)
{
    // The key read from the file at this login is left as it is stored.
    const bool stored = classKey == m_classKey;
    m_classKey = classKey;
    Db()->SetCurrentGroup(classKey);
    if (stored)
        return;
    // The folder may not exist on a first login, and a file cannot be created in a missing folder.
    QDir().mkpath(QFileInfo(kClassKeyFile).path());
    QString scrambled = classKey;
    Db()->ScrambledLineFile(kClassKeyFile, 0, scrambled);
}

// Expects the id in its stored form, not as typed. If the file cannot be opened, the login still
// goes through and just this record is skipped.
void DialogLogin::WriteLastUserId(const QString &storedId)
{
    QFile file(kLastUserFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream(&file) << storedId << '\n';
}

QString DialogLogin::GetErrorText(int code) const
{
    const bool english = English();
    switch (code) {
    case LoginUnknownUser:
        return english ? tr("ID is not exist") : tr("用户ID不存在");
    case LoginWrongPassword:
        return english ? tr("Password is Error") : tr("密码错");
    case LoginDatabaseError:
        return english ? tr("Link database Error") : tr("连接数据库有误");
    case LoginAlreadyOnline:
        return english ? tr("Click Update, Login again!") : tr("当前用户已登录，请输入用户名和密码,点击刷新按钮!");
    case LoginOtherError:
        return english ? tr("Exist other Error!") : tr("其他错误!");
    case LoginTeacherTerminalError:
        return english ? tr("Teacher Terminal Exist Error!") : tr("教师端登录信息错误!");
    case LoginTeacherOffline:
        return tr("教师机不在线，请联系老师开机！");
    default:
        return tr("其他");
    }
}

void DialogLogin::ShowMessage(const QString &title, const QString &text)
{
    MessageBoxSeam::Show([&] {
        MessageBoxRequest request;
        request.title = title;
        request.text = text;
        request.buttons = QMessageBox::Ok;
        request.buttonTexts = {{QMessageBox::Ok, tr("确定")}};
        return request;
    }());
}

void DialogLogin::ShowInvalidIdWarning()
{
    ShowMessage(tr("警告"), tr("警告:用户ID不合法,请联系教师提供正确账号信息!"));
}

// Serves as the timer's slot and is also called directly by the login. It asks the throttle afresh
// each time and stops the timer once the wait is over. The countdown belongs to m_waitingId, the
// id of the last login try, so editing the field does not change it.
void DialogLogin::ShowWait()
{
    const qint64 waitMs = LoginThrottle::GetInstance()->WaitMs(m_waitingId);
    if (waitMs <= 0) {
        m_pWaitLabel->clear();
        m_pWaitTimer->stop();
        return;
    }
    // Rounds up to whole seconds: 2000 ms shows 2, 2001 ms shows 3 and 1 ms shows 1, so the text
    // never says 0 while a wait is still running.
    const QString seconds = QString::number((waitMs + 999) / 1000);
    m_pWaitLabel->setText(English() ? tr("Too many wrong passwords, please try again in %1 s!").arg(seconds)
                                    : tr("密码错误次数过多，请%1秒后再登录！").arg(seconds));
    // Calling start() on a running timer would begin its interval anew.
    if (!m_pWaitTimer->isActive())
        m_pWaitTimer->start();
}

void DialogLogin::on_onok_clicked()
{
    const bool english = English();
    const QString plainId = DataBaseOperation::EnteredText(m_pUi->input_name->text());
    const QString password = DataBaseOperation::EnteredText(m_pUi->input_password->text());
    if (plainId.isEmpty() || password.isEmpty()) {
        if (english)
            ShowMessage(tr("Warning"), tr("UserID or password is Empty!"));
        else
            ShowMessage(tr("警告"), tr("警告:用户名或密码为空!"));
        return;
    }
    const QString classKey = ClassKeyFor(plainId);
    if (classKey.isEmpty()) {
        ShowInvalidIdWarning();
        return;
    }
    LoginThrottle *throttle = LoginThrottle::GetInstance();
    m_waitingId = plainId;
    // Checked before the database is asked, so a try during the wait is neither tested nor counted
    // as another failure.
    if (throttle->WaitMs(plainId) > 0) {
        ShowWait();
        return;
    }
    UserInfo_t attempt;
    // The code starts as unknown user, so the default word typed as both id and password gets that
    // answer without reaching the database. The same id with a different password is looked up
    // normally.
    int code = LoginUnknownUser;
    if (plainId != DefaultAdminWord || password != DefaultAdminWord) {
        attempt.user_id = Db()->CipherText(true, plainId);
        attempt.user_password = Db()->CipherText(true, password);
        code = Db()->UserLogin(&attempt);
    }
    // Only a wrong password counts towards the wait; a database error or a user already online
    // does not.
    if (code == LoginWrongPassword)
        throttle->Failed(plainId);
    // Comes after Failed(), so a wait caused by this very try appears at once.
    ShowWait();
    if (code == LoginSuccess) {
        throttle->Succeeded(plainId);
        // Everything the caller needs is in place before accept() closes the dialog.
        BindClientGroup(classKey);
        *m_pResult = attempt;
        WriteLastUserId(attempt.user_id);
        accept();
        return;
    }
    // An unknown id empties both fields, a wrong password only the password field. Other errors
    // keep both, so the user can try again without typing.
    if (code == LoginUnknownUser)
        m_pUi->input_name->clear();
    if (code == LoginUnknownUser || code == LoginWrongPassword)
        m_pUi->input_password->clear();
    m_pUi->input_name->setFocus();
    ShowMessage(tr("提示"), GetErrorText(code));
}

void DialogLogin::on_refreshBtn_clicked()
{
    const bool english = English();
    const QString plainId = m_pUi->input_name->text();
    const QString password = m_pUi->input_password->text();
    if (plainId.isEmpty() || password.isEmpty()) {
        if (english)
            ShowMessage(tr("Warning"), tr("Already online!Please enter new ID,Click Button \"Update\"!"));
        else
            ShowMessage(tr("在线提示更新"), tr("用户已在线时,请输入需要刷新的用户ID和密码,更新登录状态!"));
        return;
    }
    if (ClassKeyFor(plainId).isEmpty()) {
        ShowInvalidIdWarning();
        return;
    }
    UserInfo_t request;
    request.user_id = Db()->CipherText(true, plainId);
    request.user_password = Db()->CipherText(true, password);
    // The request carries the online state to be stored, together with the id and password that
    // SetOnline() needs to accept it.
    request.user_online = false;
    if (!Db()->SetOnline(request)) {
        if (english)
            ShowMessage(tr("Warning"), tr("User Id or password Error!"));
        else
            ShowMessage(tr("告警"), tr("您输入的用户ID或密码不正确！"));
        return;
    }
    UserInfo_t stored;
    // Success is announced only after the record has been read back and is really offline.
    if (Db()->GetUserInfo(request.user_id, &stored) && !stored.user_online) {
        if (english)
            ShowMessage(tr("Warning"), tr("State is Ok, Please login in again!"));
        else
            ShowMessage(tr("提示"), tr("用户登录状态更新成功,请重新登录！"));
    }
}

} // namespace harlowen
