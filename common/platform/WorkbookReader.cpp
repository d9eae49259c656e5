/*
 * Reads one worksheet at a time from a workbook through the back end that its content calls for.
 * Open checks the leading bytes and lets the matching class create m_file; SelectSheet has that
 * object fill a sheet, from which the range and text getters answer. Until a sheet is selected,
 * counts are 0 and texts empty. Failures of Open and SelectSheet pass through Fail, which logs the
 * message and keeps it for ErrorText.
 */
#include "common/platform/WorkbookReader.h"

#include "common/platform/PlatformLog.h"
#include "common/platform/XlsWorkbookFile.h"
#include "common/platform/XlsxWorkbookFile.h"

#include <QFile>
#include <QFileInfo>

WorkbookReader::WorkbookReader() = default;

// Defined here because the header only declares WorkbookFile, and unique_ptr needs the complete
// type to delete it.
WorkbookReader::~WorkbookReader() = default;

WorkbookReader::Format WorkbookReader::DetectFormat(const QString &path)
{
    static const QByteArray CompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    static const QByteArray ZipMagic("PK\x03\x04", 4);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Format::Unknown;
    // A file under eight bytes gives a shorter head, which can still match the four-byte zip mark.
    const QByteArray head = file.read(CompoundFileMagic.size());
    if (head == CompoundFileMagic)
        return Format::Xls;
    if (head.startsWith(ZipMagic))
        return Format::Xlsx;
    return Format::Unknown;
}

bool WorkbookReader::Open(const QString &path)
{
    // Closing first means that a failed Open leaves the reader closed, not on the previous
    // workbook.
    Close();
    m_path = path;
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        return Fail(tr("找不到工作簿 %1").arg(path));
    QString error;
    switch (DetectFormat(path)) {
    case Format::Xls:
        m_file = XlsWorkbookFile::Open(path, &error);
        break;
    case Format::Xlsx:
        m_file = XlsxWorkbookFile::Open(path, &error);
        break;
    case Format::Unknown:
        // Unknown stands for both unreadable files and foreign content, so a second open attempt
        // picks the message.
        error = QFile(path).open(QIODevice::ReadOnly) ? tr("%1 不是 Excel 工作簿").arg(name)
                                                       : tr("无法读取工作簿 %1").arg(name);
        break;
    }
    if (!m_file)
        return Fail(error);
    m_error.clear();
    return true;
}

void WorkbookReader::Close()
{
    // m_error is left alone, so ErrorText still answers after Close.
    m_file.reset();
    m_sheet = WorkbookSheet();
    m_sheetIndex = -1;
}

bool WorkbookReader::IsOpen() const
{
    return m_file != nullptr;
}

int WorkbookReader::SheetCount() const
{
    return m_file ? m_file->SheetNames().size() : 0;
}

QStringList WorkbookReader::SheetNames() const
{
    return m_file ? m_file->SheetNames() : QStringList();
}

bool WorkbookReader::SelectSheet(int index)
{
    // Cleared before the checks, so after a failure no sheet is current and the old cells are
    // gone.
    m_sheet = WorkbookSheet();
    m_sheetIndex = -1;
    if (!m_file)
        return Fail(tr("工作簿未打开"));
    // Indexes count from 0 but the message counts from 1: index 2 is reported as sheet 3.
    if (index < 0 || index >= SheetCount())
        return Fail(tr("工作簿 %1 没有第 %2 个工作表")
                        .arg(QFileInfo(m_path).fileName(), QString::number(index + 1)));
    QString error;
    // Filled apart from m_sheet, so a read that fails halfway leaves no partial cells behind.
    WorkbookSheet sheet;
    if (!m_file->ReadSheet(index, &sheet, &error))
        return Fail(error);
    m_sheet = std::move(sheet);
    m_sheetIndex = index;
    m_error.clear();
    return true;
}

int WorkbookReader::CurrentSheet() const
{
    return m_sheetIndex;
}

int WorkbookReader::FirstRow() const
{
    return m_sheet.FirstRow();
}

int WorkbookReader::FirstColumn() const
{
    return m_sheet.FirstColumn();
}

int WorkbookReader::RowCount() const
{
    return m_sheet.RowCount();
}

int WorkbookReader::ColumnCount() const
{
    return m_sheet.ColumnCount();
}

const QString &WorkbookReader::CellText(int row, int column) const
{
    // The reference can point into m_sheet, so copy the text if it must outlast the next
    // SelectSheet, Open or Close.
    return m_sheet.CellText(row, column);
}

QString WorkbookReader::ErrorText() const
{
    return m_error;
}

bool WorkbookReader::Fail(const QString &text)
{
    m_error = text;
    qCWarning(lcPlatform).noquote() << text;
    return false;
}
