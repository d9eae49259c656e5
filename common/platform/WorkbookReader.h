#pragma once

// Workbook engine, reading side (header common/platform/WorkbookReader.h, class WorkbookReader).
//
//   WorkbookReader reader;
//   if (!reader.Open(path) || !reader.SelectSheet(0)) { show(reader.ErrorText()); return; }
//   for (int r = reader.FirstRow(); r < reader.FirstRow() + reader.RowCount(); ++r)
//       for (int c = reader.FirstColumn(); c < reader.FirstColumn() + reader.ColumnCount(); ++c)
//           use(reader.CellText(r, c));
//
// The format is told by the file's first bytes, never by its name: a compound file is
// read as Excel 97-2003 (.xls, FreeXL), a zip package as Office Open XML (.xlsx).
// Cell texts are the cells' values as text, untrimmed; numbers give their shortest exact
// decimal ("1", "0.1", "13800138000"), booleans of .xlsx "true"/"false". Rows and columns
// are the sheet's own, from 1 at A1. Files beyond WorkbookLimits are refused with a
// message before anything large is read. The reader never writes to the file.

#include "common/platform/WorkbookSheet.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class WorkbookFile;

class WorkbookReader
{
    Q_DECLARE_TR_FUNCTIONS(WorkbookReader)

public:
    enum class Format { Unknown, Xls, Xlsx };

    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    // The format of the file's content; Unknown for anything else or an unreadable file.
    static Format DetectFormat(const QString &path);

    // Opens a workbook; false with ErrorText() when it is missing, not a workbook,
    // broken or too large.
    bool Open(const QString &path);
    void Close();
    bool IsOpen() const;

    int SheetCount() const;
    QStringList SheetNames() const;
    // Reads worksheet index (from 0) and makes it the current one.
    bool SelectSheet(int index);
    int CurrentSheet() const;

    // Used range of the current sheet: first row and column, and its size (0 when empty).
    int FirstRow() const;
    int FirstColumn() const;
    int RowCount() const;
    int ColumnCount() const;
    // Text of a cell of the current sheet; empty for an empty cell or one outside the sheet.
    const QString &CellText(int row, int column) const;

    // The reason of the last failure, in the user's words, naming the file.
    QString ErrorText() const;

private:
    bool Fail(const QString &text);

    QString m_path;
    std::unique_ptr<WorkbookFile> m_file;
    WorkbookSheet m_sheet;
    int m_sheetIndex = -1;
    QString m_error;
};
