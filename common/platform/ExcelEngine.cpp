/*
 * Reads one sheet of a workbook through m_reader and collects written cells in m_written until
 * Save passes them to a WorkbookWriter. Cell reads look at m_written first, so a caller sees its
 * changes before they are saved. RowText packs a row into one text with "+" between cells, and
 * RowCells unpacks it. Reading rows, SetCell and Save return false unless an Open has succeeded;
 * closing, reopening and destroying the engine save pending changes.
 */
#include "common/platform/ExcelEngine.h"

#include "common/platform/PlatformLog.h"
#include "common/platform/WorkbookSheet.h"
#include "common/platform/WorkbookWriter.h"

#include <QFileInfo>

ExcelEngine::ExcelEngine() = default;

ExcelEngine::ExcelEngine(const QString &path)
    : m_path(path)
{
}

ExcelEngine::~ExcelEngine()
{
    if (m_open)
        Close();
}

bool ExcelEngine::Open(int sheetIndex, bool visible)
{
    // Saves the pending cells of the open workbook before m_written is cleared below.
    if (m_open)
        Close();
    m_sheetIndex = sheetIndex;
    m_visible = visible;
    m_written.clear();
    m_dirty = false;
    m_notice.clear();
    if (m_path.isEmpty())
        return Fail(tr("没有指定工作簿"));
    m_newFile = !QFileInfo::exists(m_path);
    // Callers count sheets from 1 and the reader from 0, so sheet 1 is selected as 0. A path that
    // does not exist is no error: it starts a new workbook and the reader is not opened.
    if (!m_newFile && !(m_reader.Open(m_path) && m_reader.SelectSheet(sheetIndex - 1))) {
        m_reader.Close();
        return Fail(m_reader.ErrorText());
    }
    m_open = true;
    m_error.clear();
    return true;
}

bool ExcelEngine::Open(const QString &path, int sheetIndex, bool visible)
{
    // Must run before m_path changes, because Save writes to m_path; the old workbook's cells
    // would otherwise go to the new path.
    if (m_open)
        Close();
    m_path = path;
    return Open(sheetIndex, visible);
}

bool ExcelEngine::IsOpen() const
{
    return m_open;
}

QVariant ExcelEngine::GetCell(int row, int column) const
{
    const QString &text = CellText(row, column);
    // An empty cell gives an invalid QVariant, so a cell written as empty text looks the same as
    // one never filled.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool ExcelEngine::ReadAllRows(QStringList &rows) const
{
    if (!m_open)
        return false;
    const int firstColumn = GetStartColumn();
    const int lastColumn = firstColumn + GetColumnCount() - 1;
    // The guard keeps a row count of 0 from reserving one row too few.
    rows.reserve(rows.size() + qMax(0, GetRowCount() - 1));
    QStringList cells;
    // Leaves out the first used row, which ReadHeaderRow returns: with start row 1 and four rows,
    // rows 2 to 4 are appended to what the caller's list already holds. The bounds come from the
    // reader, so SetCell does not extend them.
    for (int row = GetStartRow() + 1; row < GetStartRow() + GetRowCount(); ++row) {
        cells.clear();
        for (int column = firstColumn; column <= lastColumn; ++column)
            cells.append(CellText(row, column));
        rows.append(RowText(cells));
    }
    return true;
}

bool ExcelEngine::ReadHeaderRow(QStringList &cells) const
{
    if (!m_open)
        return false;
    cells.clear();
    for (int column = GetStartColumn(); column < GetStartColumn() + GetColumnCount(); ++column)
        cells.append(CellText(GetStartRow(), column));
    return true;
}

// Escapes "^" as "^0" and "+" as "^^": the cells "a+b" and "c^" become "a^^b+c^0". The reserved
// size counts characters and separators, and escapes may grow the text beyond it.
QString ExcelEngine::RowText(const QStringList &cells)
{
    int size = qMax(0, cells.size() - 1);
    for (const QString &cell : cells)
        size += cell.size();
    QString text;
    text.reserve(size);
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('+');
        for (const QChar c : cells.at(i)) {
            if (c == QLatin1Char('^'))
                text += QLatin1String("^0");
            else if (c == QLatin1Char('+'))
                text += QLatin1String("^^");
            else
                text += c;
        }
    }
    return text;
}

// Reverses RowText. "a++b" gives "a", an empty cell and "b". An empty text gives one empty cell,
// so an empty list does not survive the round trip.
QStringList ExcelEngine::RowCells(const QString &rowText)
{
    QStringList cells;
    int start = 0;
    while (true) {
        int plus = rowText.indexOf(QLatin1Char('+'), start);
        // The last cell has no separator after it, so the end of the text takes that role and ends
        // the loop.
        if (plus < 0)
            plus = rowText.size();
        cells << Unescaped(rowText.midRef(start, plus - start));
        if (plus == rowText.size())
            return cells;
        start = plus + 1;
    }
}

bool ExcelEngine::RowIsBlank(const QString &rowText)
{
    // Every "+" of a row text separates cells, a cell's own being escaped.
    for (const QChar c : rowText) {
        if (c != QLatin1Char('+') && !c.isSpace())
            return false;
    }
    return true;
}

QString ExcelEngine::Unescaped(const QStringRef &part)
{
    if (!part.contains(QLatin1Char('^')))
        return part.toString();
    QString cell;
    cell.reserve(part.size());
    for (int i = 0; i < part.size(); ++i) {
        const QChar next = i + 1 < part.size() ? part.at(i + 1) : QChar();
        // Pairs are taken from the left and both characters consumed, so "^^0" reads as "+" and
        // then "0". A "^" before any other character, or at the end, is kept.
        if (part.at(i) == QLatin1Char('^') && (next == QLatin1Char('^') || next == QLatin1Char('0'))) {
            cell += next == QLatin1Char('^') ? QLatin1Char('+') : QLatin1Char('^');
            ++i;
        } else {
            cell += part.at(i);
        }
    }
    return cell;
}

// The returned reference may point into m_written, so do not keep it across SetCell, Save or
// Close.
const QString &ExcelEngine::CellText(int row, int column) const
{
    if (!m_written.isEmpty()) {
        const auto written = m_written.constFind(qMakePair(row, column));
        if (written != m_written.constEnd())
            return written.value();
    }
    return m_reader.CellText(row, column);
}

bool ExcelEngine::SetCell(int row, int column, const QVariant &value)
{
    if (!m_open || !WorkbookSheet::IsValidPosition(row, column))
        return false;
    // The value is stored as text and hides the reader's cell at that position, even when the text
    // is empty.
    m_written.insert(qMakePair(row, column), value.toString());
    m_dirty = true;
    return true;
}

bool ExcelEngine::Save()
{
    if (!m_open)
        return false;
    // A second Save right after a successful one returns true without writing.
    if (!m_dirty && !(m_newFile && !m_saved))
        return true;
    const QString target = SaveFileNameFor(m_path);
    WorkbookWriter writer(target);
    for (auto cell = m_written.constBegin(); cell != m_written.constEnd(); ++cell)
        writer.WriteCell(cell.key().first, cell.key().second, cell.value());
    // On failure m_dirty stays set, so a later Save tries again with the same cells.
    if (!writer.Close())
        return Fail(writer.ErrorText());
    m_savedFileName = target;
    m_notice = target == m_path
        ? QString()
        : tr("Excel 97-2003 (.xls) 格式无法写出, 已按 .xlsx 格式保存为 %1").arg(target);
    m_saved = true;
    m_dirty = false;
    return true;
}

bool ExcelEngine::Close()
{
    // Closing a closed engine returns true. When saving fails the result is false, but the
    // workbook is closed and its written cells are dropped all the same; call Save first to be
    // able to retry.
    const bool saved = !m_open || Save();
    m_reader.Close();
    m_written.clear();
    m_open = false;
    m_newFile = false;
    return saved;
}

int ExcelEngine::GetStartRow() const
{
    return m_reader.FirstRow();
}

int ExcelEngine::GetStartColumn() const
{
    return m_reader.FirstColumn();
}

int ExcelEngine::GetRowCount() const
{
    return m_reader.RowCount();
}

int ExcelEngine::GetColumnCount() const
{
    return m_reader.ColumnCount();
}

QString ExcelEngine::SavedFileName() const
{
    return m_savedFileName;
}

QString ExcelEngine::NoticeText() const
{
    return m_notice;
}

QString ExcelEngine::ErrorText() const
{
    return m_error;
}

QString ExcelEngine::SaveFileNameFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    // Only the suffix is replaced and the dot stays: "a.b.XLS" becomes "a.b.xlsx".
    if (suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return path.chopped(suffix.size()) + QLatin1String("xlsx");
    return path;
}

// Returns false so that callers can fail in one statement. The text stays until a later failure
// replaces it or an Open succeeds; a successful Save does not clear it.
bool ExcelEngine::Fail(const QString &text)
{
    m_error = text;
    qCWarning(lcPlatform).noquote() << text;
    return false;
}
