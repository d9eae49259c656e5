/*
 * Lets a user clear their own experiment data, or just their local files, from a small dialog
 * built in code. Either clearing needs two confirmations, runs directly in the button's slot and
 * ends in Report(), which warns on failure and emits CloseSoftwareSignal.
 */
#include "harlowen/users/DlgPersonMge.h"

#include "common/widgets/MessageBoxSeam.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserAdmin.h"

#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace harlowen {

namespace {

const QString kButtonStyle = QStringLiteral(
    "QPushButton{background: transparent;}QPushButton{border-radius:5px;}QPushButton{border:2px solid #ffffff;}"
    "QPushButton{color:#ffffff;}QLineEdit{background: transparent;}QLineEdit{border-radius:5px;}"
    "QLineEdit{border:2px solid #ffffff;}QLineEdit{color:#ffffff;}");

} // namespace

// SetupForm() has to run first, since it creates the buttons that are styled afterwards.
DlgPersonMge::DlgPersonMge(const QString &styleText, const UserInfo_t &user, QWidget *parent)
    : QDialog(parent)
    , m_user(user)
    , m_styleText(styleText)
    , m_pForm(new Form)
{
    SetupForm();
    setStyleSheet(m_styleText);
    m_pForm->clrDataBtn->setStyleSheet(kButtonStyle);
    m_pForm->okBtn->setStyleSheet(kButtonStyle);
}

// Form holds only pointers. The layout and buttons belong to the dialog and are destroyed with it.
DlgPersonMge::~DlgPersonMge()
{
    delete m_pForm;
}

void DlgPersonMge::SetupForm()
{
    setObjectName(QStringLiteral("DlgPersonMge"));
    resize(188, 202);
    setWindowTitle(tr("个人中心"));
    m_pForm->verticalLayout = new QVBoxLayout(this);
    const auto addButton = [this](const char *name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        m_pForm->verticalLayout->addWidget(button);
        return button;
    };
    m_pForm->clrDataBtn = addButton("clrDataBtn", tr("清空实验数据"));
    m_pForm->clrDataBtn_2 = addButton("clrDataBtn_2", tr("仅清空本地数据"));
    m_pForm->okBtn = addButton("okBtn", tr("确定"));
    // Finds slots by object name, so it must follow the creation and naming of the buttons.
    QMetaObject::connectSlotsByName(this);
}

// Anything but Yes to the first question ends it, and the second is then not shown.
bool DlgPersonMge::Confirmed(const QString &title, const QString &first, const QString &second)
{
    return MessageBoxSeam::Question(this, title, first) == QMessageBox::Yes
        && MessageBoxSeam::Question(this, title, second) == QMessageBox::Yes;
}

// The signal is emitted after a failure too, because part of the data may already be gone.
void DlgPersonMge::Report(bool done)
{
    if (!done)
        MessageBoxSeam::Warning(nullptr, tr("清空数据告警"), tr("部分数据未能清除，请检查数据库连接和本地文件！"),
                                QMessageBox::Close, QMessageBox::Close);
    emit CloseSoftwareSignal();
}

void DlgPersonMge::on_clrDataBtn_clicked()
{
    if (!Confirmed(tr("清空数据告警"), tr("<font color=#FFB4B4>确认删除实验数据？慎重！将删除个人所有实验数据</font>"),
                   tr("<font color=#FFB4B4>确认删除实验数据？慎重！请重启安装和调试程序</font>")))
        return;
    // Any result other than Done is reported as an incomplete clearing.
    Report(UserAdmin(m_user).ClearOwnData() == UserAdmin::Result::Done);
}

void DlgPersonMge::on_clrDataBtn_2_clicked()
{
    const QString question = tr("<font color=#FFB4B4>确认删除本地备份数据,重新加载数据库</font>");
    if (!Confirmed(tr("删除本地数据告警"), question, question))
        return;
    Report(DataBaseOperation::GetInstance()->RemoveUserFiles(m_user.user_id));
}

void DlgPersonMge::on_okBtn_clicked()
{
    close();
}

} // namespace harlowen
