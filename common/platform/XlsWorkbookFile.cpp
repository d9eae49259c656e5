/*
 * Reads legacy .xls workbooks through FreeXL and turns their cells into text. Opening takes two
 * passes: a metadata pass rejects broken, password-protected or oversized workbooks, and only then
 * is the file opened again with its cells. The resulting object owns the second handle until it is
 * destroyed, and both the sheet list and the cell reads go through it. Reading a sheet changes the
 * handle's active worksheet, so reads on one object must not overlap.
 */
#include "common/platform/XlsWorkbookFile.h"

#include "common/platform/PlatformLog.h"
#include "common/platform/WorkbookLimits.h"
#include "common/platform/WorkbookNumberText.h"
#include "common/platform/WorkbookSheet.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

XlsWorkbookFile::XlsWorkbookFile(const QString &path, const void *handle)
    : m_path(path), m_handle(handle)
{
}

XlsWorkbookFile::~XlsWorkbookFile()
{
    freexl_close(m_handle);
}

std::unique_ptr<XlsWorkbookFile> XlsWorkbookFile::Open(const QString &path, QString *errorText)
{
    if (!CheckDimensions(path, errorText))
        return nullptr;
    // Separate from the handle that CheckDimensions opened and closed. On success the new object
    // takes ownership and its destructor closes it; on failure it is closed here.
    const void *handle = nullptr;
    const int result = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (result != FREEXL_OK) {
        freexl_close(handle);
        *errorText = BrokenText(path, result);
        return nullptr;
    }
    return std::unique_ptr<XlsWorkbookFile>(new XlsWorkbookFile(path, handle));
}

bool XlsWorkbookFile::CheckDimensions(const QString &path, QString *errorText)
{
    const void *handle = nullptr;
    int result = freexl_open_info(QFile::encodeName(path).constData(), &handle);
    unsigned int sheetCount = 0;
    unsigned int password = FREEXL_BIFF_PLAIN;
    if (result == FREEXL_OK)
        result = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    if (result == FREEXL_OK)
        result = freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password);
    // From here on, fits is the single verdict. Once it is false the loop does not run again, and
    // control still reaches the freexl_close below, so the handle is released on every outcome.
    bool fits = result == FREEXL_OK;
    if (!fits) {
        *errorText = BrokenText(path, result);
    } else if (password == FREEXL_BIFF_OBFUSCATED) {
        *errorText = tr("工作簿 %1 受密码保护, 无法读取").arg(QFileInfo(path).fileName());
        fits = false;
    }
    for (unsigned int index = 0; fits && index < sheetCount; ++index) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        result = freexl_select_active_worksheet(handle, static_cast<unsigned short>(index));
        if (result == FREEXL_OK)
            result = freexl_worksheet_dimensions(handle, &rows, &columns);
        // The cell count is computed in 64 bits because 32 would wrap: 16777216 rows by 256
        // columns would come out as 0 and pass the limit.
        if (result != FREEXL_OK) {
            *errorText = BrokenText(path, result);
            fits = false;
        } else if (columns > WorkbookLimits::MaxColumns
                   || qint64(rows) * columns > WorkbookLimits::MaxCells) {
            *errorText = TooLargeText(path, int(index), rows, columns);
            fits = false;
        }
    }
    freexl_close(handle);
    return fits;
}

QStringList XlsWorkbookFile::SheetNames() const
{
    QStringList names;
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return names;
    for (unsigned int index = 0; index < count; ++index) {
        const char *name = nullptr;
        freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(index), &name);
        // A null name still adds an entry, so that positions in the list keep matching the index
        // ReadSheet takes.
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

bool XlsWorkbookFile::ReadSheet(int index, WorkbookSheet *sheet, QString *errorText)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The selection is state on the handle: the dimensions and cell values read below belong to
    // whichever sheet was selected last.
    int result = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    if (result == FREEXL_OK)
        result = freexl_worksheet_dimensions(m_handle, &rows, &columns);
    for (unsigned int row = 0; result == FREEXL_OK && row < rows; ++row) {
        for (unsigned short column = 0; result == FREEXL_OK && column < columns; ++column) {
            FreeXL_CellValue value;
            result = freexl_get_cell_value(m_handle, row, column, &value);
            if (result != FREEXL_OK)
                break;
            QString text;
            switch (value.type) {
            case FREEXL_CELL_NULL:
                // Goes on to the next column, not just out of the switch, so an empty cell is
                // never stored.
                continue;
            case FREEXL_CELL_INT:
                text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = WorkbookNumberText(value.value.double_value);
                break;
            // The remaining cell types, such as text and dates, arrive from FreeXL as strings.
            default:
                text = QString::fromUtf8(value.value.text_value);
                break;
            }
            // FreeXL counts rows and columns from 0, the sheet from 1: row 2, column 1 here is
            // stored as row 3, column 2.
            if (!text.isEmpty())
                sheet->SetCell(int(row) + 1, int(column) + 1, text);
        }
    }
    if (result != FREEXL_OK) {
        *errorText = BrokenText(m_path, result);
        return false;
    }
    if (!sheet->Finish()) {
        *errorText = TooLargeText(m_path, index, rows, columns);
        return false;
    }
    return true;
}

QString XlsWorkbookFile::TooLargeText(const QString &path, int index, unsigned int rows, unsigned int columns)
{
    return tr("工作簿 %1 的第 %2 个工作表过大 (%3 行, %4 列), 拒绝读取")
        .arg(QFileInfo(path).fileName(), QString::number(index + 1), QString::number(rows),
             QString::number(columns));
}

QString XlsWorkbookFile::BrokenText(const QString &path, int code)
{
    // The log gets the full path, the user's message only the file name.
    qCWarning(lcPlatform) << "FreeXL refused" << path << "with code" << code;
    return tr("工作簿 %1 已损坏或不是有效的 Excel 文件 (FreeXL %2)")
        .arg(QFileInfo(path).fileName(), QString::number(code));
}
