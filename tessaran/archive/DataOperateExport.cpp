#include "tessaran/archive/DataOperate.h"

#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/data/StringFile.h"
#include "common/widgets/DialogSeam.h"
#include "common/widgets/MessageBoxSeam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QUrl>

namespace tessaran {

// Folder access test, exam-data backup and the exports ----------------------------------

namespace {

const int MinReportLength = 100;
const QString ReportPage = QStringLiteral("./Resource/index.html");
const QString BrannockDataFolder = QStringLiteral("./Brannock_Data/StreamingAssets/Data/");

void ShowContainingFolder(const QString &path)
{
    DialogSeam::OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// A file name in the folder of target that nothing uses yet; the file is created empty.
QString ReserveSibling(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile reserved(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    if (!reserved.open())
        return QString();
    reserved.setAutoRemove(false);
    return reserved.fileName();
}

// Puts the finished file written at temporary in the place of target.
bool ReplaceWith(const QString &temporary, const QString &target)
{
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(temporary);
        return false;
    }
    if (QFile::rename(temporary, target))
        return true;
    QFile::remove(temporary);
    return false;
}

// Copies source to target; an existing target is replaced only by a complete copy.
bool CopyReplacing(const QString &source, const QString &target)
{
    const QString temporary = ReserveSibling(target);
    if (temporary.isEmpty())
        return false;
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    return ReplaceWith(temporary, target);
}

} // namespace

QString DataOperate::ArchiveFolder() const
{
    return m_archiveFolder;
}

bool DataOperate::CheckPathAccess(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        qCDebug(lcArchive) << "notExists";
        return false;
    }
    bool usable = false;
    if (info.isDir()) {
        if (!info.isReadable() || !info.isWritable()) {
            qCDebug(lcArchive) << "dir not write or read property";
            return false;
        }
        // A probe of its own name: no file of the user is opened for writing.
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("test.XXXXXX.t")));
        usable = probe.open() && probe.write("content") == 7 && probe.flush();
        qCDebug(lcArchive) << path << "1file: isOpen:" << probe.isOpen() << "error String" << probe.errorString();
    } else {
        // A file is its own probe; opening it for reading and writing leaves its content.
        QFile file(path);
        usable = file.open(QIODevice::ReadWrite);
        qCDebug(lcArchive) << path << "1file: isRead" << info.isReadable() << "isWrite:" << info.isWritable()
                 << "isOpen:" << file.isOpen() << "error String" << file.errorString();
    }
    if (!usable)
        MessageBoxSeam::Information(this, tr("提示信息"), tr("文件出现异常,本地数据管理功能已禁用"));
    return usable;
}

bool DataOperate::BackupExamData(QWidget *parent)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString folder = DialogSeam::GetExistingDirectory(parent, tr("备份路径"), QStringLiteral("./"));
    if (folder.isEmpty()) {
        MessageBoxSeam::Information(parent, tr("告警信息"), tr("取消备份"));
        return false;
    }
    if (!CheckPathAccess(folder))
        MessageBoxSeam::Information(parent, tr("告警信息"), tr("请确认当前路径存取权限"));

    const QString backup = QDir(folder).absoluteFilePath(tr("考试数据") + stamp);
    if (QFileInfo::exists(backup)
        && MessageBoxSeam::Question(parent, tr("告警信息"), tr("备份文件夹 [%1] 已存在,确认覆盖?").arg(backup),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes) {
        MessageBoxSeam::Information(parent, tr("告警信息"), tr("取消备份"));
        return false;
    }
    const bool created = !QFileInfo::exists(backup) && QDir().mkpath(backup);
    if (!QFileInfo(backup).isDir() || !CheckPathAccess(backup)) {
        if (created)
            QDir().rmdir(backup);
        MessageBoxSeam::Information(parent, tr("告警信息"), tr("请确认当前路径存取权限"));
        return false;
    }

    const UserInfo_t user = User();
    QStringList failed;
    if (!WriteStringFile(backup, QStringLiteral("/data.bin"),
                         QStringLiteral("%1 %2 %3").arg(user.user_id, user.user_name, stamp)))
        failed << QStringLiteral("data.bin");
    // An empty cache path means a stored id that names no file: nothing else is copied. The
    // cache file is replaced in one step, so the copy gets a whole file.
    const QString cachePath = m_localCache->LocalCacheFilePath();
    if (!cachePath.isEmpty()) {
        const QString cacheName = QFileInfo(cachePath).fileName();
        if (!QFileInfo::exists(cachePath))
            qCDebug(lcArchive) << "配置数据不存在";
        else if (!CopyReplacing(cachePath, QDir(backup).filePath(cacheName)))
            failed << cacheName;
    }
    if (!cachePath.isEmpty()) {
        const QString brannockName = QStringLiteral("lc%1.db").arg(user.user_id);
        const QString brannockPath = BrannockDataFolder + brannockName;
        if (!QFileInfo::exists(brannockPath))
            qCDebug(lcArchive) << "安装数据不存在";
        else if (!CopyReplacing(brannockPath, QDir(backup).filePath(brannockName)))
            failed << brannockName;
    }
    if (!failed.isEmpty()) {
        MessageBoxSeam::Warning(parent, tr("告警信息"),
                                tr("备份未完成,下列文件复制失败: %1").arg(failed.join(QStringLiteral(", "))));
        return false;
    }
    ShowContainingFolder(backup);
    return true;
}

bool DataOperate::ExportReportPdf(const QString &html, const QString &defaultName)
{
    if (html.size() < MinReportLength) {
        MessageBoxSeam::Information(this, tr("提示信息"), tr("无报告数据,请确认报告已生成"));
        return false;
    }
    QTextDocument document;
    document.setHtml(html);
    const QString fileName = DialogSeam::GetSaveFileName(nullptr, tr("保存文件"), QStringLiteral("./") + defaultName,
                                                         tr("PDF文件(*.pdf)"));
    if (fileName.isEmpty())
        return false;
    const QString temporary = ReserveSibling(fileName);
    bool written = !temporary.isEmpty();
    if (written) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(temporary);
        document.print(&printer);
        written = printer.printerState() != QPrinter::Error && QFileInfo(temporary).size() > 0
            && ReplaceWith(temporary, fileName);
        if (!written)
            QFile::remove(temporary);
    }
    if (!written) {
        MessageBoxSeam::Information(this, tr("提示信息"), tr("文件保存失败: %1").arg(fileName));
        return false;
    }
    ShowContainingFolder(fileName);
    return true;
}

bool DataOperate::ExportReportHtml(const QString &html, const QString &defaultName)
{
    Q_UNUSED(defaultName)
    const QString proposed = tr("报告.html");
    if (html.size() < MinReportLength) {
        MessageBoxSeam::Information(this, tr("提示信息"), tr("无报告数据,请确认报告已生成"));
        return false;
    }
    const QString fileName =
        DialogSeam::GetSaveFileName(nullptr, tr("保存文件"), QStringLiteral("./") + proposed, tr("html(*.html)"));
    if (fileName.isEmpty())
        return false;
    if (!CopyReplacing(ReportPage, fileName)) {
        MessageBoxSeam::Information(this, tr("提示信息"), tr("文件保存失败: %1").arg(fileName));
        return false;
    }
    ShowContainingFolder(fileName);
    return true;
}

} // namespace tessaran
