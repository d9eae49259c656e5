/*
 * Builds a one-sheet workbook in a temporary file and renames it over the target at the end. The
 * constructor prepares the file, the libxlsxwriter workbook and its sheet; WriteRow goes through
 * WriteCell, and Close finishes the workbook and moves it into place. The first error stays in
 * m_error: later cells may still be written, but Close then drops the whole workbook. Discard
 * serves the failure paths and the destructor, and may run repeatedly because it resets what it
 * releases.
 */
#include "common/platform/WorkbookWriter.h"

#include "common/platform/PlatformLog.h"
#include "common/platform/WorkbookSheet.h"
#include "common/platform/XlsxWriterLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

WorkbookWriter::WorkbookWriter(const QString &path, const QString &sheetName)
    : m_path(path)
{
    const XlsxWriterLibrary &library = XlsxWriterLibrary::Get();
    const QFileInfo target(path);
    // Returning early leaves m_sheet and m_workbook null, so WriteCell and Close both report false
    // while ErrorText keeps this reason.
    if (!library.IsLoaded()) {
        Fail(tr("无法写出工作簿 %1: 缺少 libxlsxwriter (%2)")
                 .arg(target.fileName(), library.ErrorText()));
        return;
    }
    // It must share the target's folder, because rename() cannot cross file systems.
    m_temporary.reset(new QTemporaryFile(target.absolutePath() + QLatin1String("/.")
                                         + target.fileName() + QLatin1String(".XXXXXX")));
    if (!m_temporary->open()) {
        Fail(tr("无法在 %1 中写入文件").arg(target.absolutePath()));
        return;
    }
    // The new file takes the permissions of the one it replaces.
    m_temporary->setPermissions(target.exists()
                                    ? QFile::permissions(path)
                                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    // Only the handle is closed; the file and its unique name remain for libxlsxwriter, which
    // opens it by name.
    m_temporary->close();
    m_workbook = library.workbookNew(QFile::encodeName(m_temporary->fileName()).constData());
    if (m_workbook) {
        const QByteArray name = sheetName.toUtf8();
        // A null name makes libxlsxwriter choose its default sheet name.
        m_sheet = library.workbookAddWorksheet(m_workbook, name.isEmpty() ? nullptr : name.constData());
    }
    // Catches both failures, since without a workbook m_sheet was never set.
    if (!m_sheet)
        Fail(tr("无法创建工作簿 %1").arg(target.fileName()));
}

WorkbookWriter::~WorkbookWriter()
{
    Discard();
}

bool WorkbookWriter::WriteCell(int row, int column, const QVariant &value)
{
    if (!m_sheet)
        return false;
    if (!WorkbookSheet::IsValidPosition(row, column))
        return Fail(tr("单元格 (%1, %2) 超出工作表范围").arg(row).arg(column));
    const XlsxWriterLibrary &library = XlsxWriterLibrary::Get();
    // libxlsxwriter counts from 0, so A1, here (1, 1), becomes (0, 0). The position check above
    // keeps both values in range for the narrower library types.
    const lxw_row_t lxwRow = lxw_row_t(row - 1);
    const lxw_col_t lxwColumn = lxw_col_t(column - 1);
    lxw_error result = LXW_NO_ERROR;
    switch (value.userType()) {
    case QMetaType::Bool:
        result = library.worksheetWriteBoolean(m_sheet, lxwRow, lxwColumn, value.toBool(), nullptr);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Cells hold doubles, so integers beyond 2^53 may be rounded: 9007199254740993 becomes
        // 9007199254740992.
        result = library.worksheetWriteNumber(m_sheet, lxwRow, lxwColumn, value.toDouble(), nullptr);
        break;
    default: {
        const QByteArray text = value.toString().toUtf8();
        // An empty text or invalid variant writes nothing and still counts as success.
        if (!text.isEmpty())
            result = library.worksheetWriteString(m_sheet, lxwRow, lxwColumn, text.constData(), nullptr);
        break;
    }
    }
    if (result != LXW_NO_ERROR)
        return Fail(tr("无法写入单元格 (%1, %2): %3")
                        .arg(QString::number(row), QString::number(column),
                             QString::fromUtf8(library.strError(result))));
    return true;
}

bool WorkbookWriter::WriteRow(int row, const QVariantList &values)
{
    for (int index = 0; index < values.size(); ++index) {
        // Cells written before a failure stay in the workbook, but the recorded error keeps Close
        // from publishing them.
        if (!WriteCell(row, index + 1, values.at(index)))
            return false;
    }
    return true;
}

bool WorkbookWriter::Close()
{
    // A second Close also ends here, as the first one reset m_workbook.
    if (!m_workbook || !m_error.isEmpty()) {
        Discard();
        return false;
    }
    const XlsxWriterLibrary &library = XlsxWriterLibrary::Get();
    const lxw_error result = library.workbookClose(m_workbook);
    // workbookClose frees the workbook even when it fails, so the pointers are cleared before
    // Discard could close it again.
    m_workbook = nullptr;
    m_sheet = nullptr;
    const QString fileName = QFileInfo(m_path).fileName();
    if (result != LXW_NO_ERROR) {
        Discard();
        return Fail(tr("无法写入工作簿 %1: %2")
                        .arg(fileName, QString::fromUtf8(library.strError(result))));
    }
    // rename() replaces the target in one step.
    if (std::rename(QFile::encodeName(m_temporary->fileName()).constData(),
                    QFile::encodeName(m_path).constData())
        != 0) {
        // Removes the temporary file; the target has not been touched.
        Discard();
        return Fail(tr("无法保存工作簿 %1").arg(fileName));
    }
    // After the rename the temporary name no longer exists, so QTemporaryFile must not try to
    // delete it.
    m_temporary->setAutoRemove(false);
    m_temporary.reset();
    return true;
}

QString WorkbookWriter::ErrorText() const
{
    return m_error;
}

bool WorkbookWriter::Fail(const QString &text)
{
    // The first message is kept because later failures are often its consequences; all of them are
    // logged.
    if (m_error.isEmpty())
        m_error = text;
    qCWarning(lcPlatform).noquote() << text;
    return false;
}

void WorkbookWriter::Discard()
{
    if (m_workbook) {
        // libxlsxwriter frees a workbook only by writing it; the temporary file goes next.
        XlsxWriterLibrary::Get().workbookClose(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
    }
    m_temporary.reset();
}
