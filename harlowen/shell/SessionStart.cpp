/*
 * Takes the program from its start to a visible launcher window, or gives back null once a
 * required step fails. StartSession runs the steps in order: parameters, database, key text,
 * network address, login, style sheet, post-login work. The window is built before the login
 * because the login fills the user record inside it, and the unique_ptr destroys it on an early
 * return.
 */
#include "harlowen/shell/SessionStart.h"

#include "common/CipherKeyText.h"
#include "common/LocalMacAddress.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/widgets/PixmapPreload.h"
#include "harlowen/shell/DbManager.h"
#include "harlowen/shell/LoginSeam.h"
#include "harlowen/shell/LookIndex.h"
#include "harlowen/shell/MainWindow.h"
#include "harlowen/users/DataBaseOperation.h"

#include <QApplication>
#include <QFile>

namespace harlowen {

namespace {

QString ProgramTitle()
{
    return QCoreApplication::translate("SessionStart", "系统主程序");
}

bool CheckKeyText()
{
    QString message;
    // The check receives message to fill in, and that text becomes the body of the warning when it
    // fails.
    if (CheckCipherKeyText(ReadCipherKeyText(), message))
        return true;
    MessageBoxSeam::Warning(nullptr, ProgramTitle(), message, QMessageBox::Close, QMessageBox::Close);
    return false;
}

} // namespace

QString SingleInstanceKey()
{
    return QStringLiteral("main_brevikplus_id");
}

void ShowAlreadyRunning()
{
    MessageBoxSeam::Warning(nullptr, ProgramTitle(),
                            QCoreApplication::translate("SessionStart", "警告：系统主程序已经存在实例运行！程序启动失败"),
                            QMessageBox::Close, QMessageBox::Close);
}

QString ApplicationStyleSheet()
{
    QFile file(QStringLiteral(":/Res/Resource/Qss/styleSheet.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // Only the bytes before the first zero count: "ab", a zero byte and "cd" give "ab". Without a
    // zero, indexOf returns -1 and the whole resource is used.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

std::unique_ptr<MainWindow> StartSession()
{
    // The window's pictures are decoded while the database is opened and the user logs in.
    PixmapPreload pictures(MainWindow::StartImages(BackgroundIndexFile(1, 0)));
    auto window = std::make_unique<MainWindow>();
    window->InitParams();
    // The key text is checked only once the database connection stands, so a failed connection
    // brings no key warning from here.
    if (!DbManager::GetInstance()->Connect() || !CheckKeyText())
        return nullptr;
    const QString localMac = LocalMacAddress();
    // Stored before the login, and even when empty: a missing address brings a warning but does
    // not end the start-up.
    DataBaseOperation::GetInstance()->SetLocalMac(localMac);
    if (localMac.isEmpty())
        MessageBoxSeam::Warning(nullptr, ProgramTitle(),
                                QCoreApplication::translate("SessionStart",
                                                            "警告：本机未找到网卡MAC地址(只有本地回环网络)，"
                                                            "配置和考试程序将无法启动，请检查网络连接或联系教师！"),
                                QMessageBox::Close, QMessageBox::Close);
    const LoginRequest request{MainWindow::TitleText(QString()), window->IconPath(), window->LoginStyle()};
    if (!LoginSeam::Run(&window->CurrentUser(), request))
        return nullptr;
    pictures.Install();
    qApp->setStyleSheet(ApplicationStyleSheet());
    window->InitAfterLogin();
    window->show();
    return window;
}

} // namespace harlowen
