#pragma once

// ExcelEngine (header common/platform/ExcelEngine.h, class ExcelEngine): one sheet of one
// workbook, opened, read or written, and closed, by the programs' user and protocol
// workbooks. It sits on the workbook engine (common/platform/WorkbookReader.h,
// common/platform/WorkbookWriter.h); no Excel is involved.
//
//   Import:  ExcelEngine engine(path); QStringList rows;
//            if (engine.Open(1, false)) engine.ReadAllRows(rows);   // header row skipped
//            engine.Close();                                        // the file is not written
//   Export:  ExcelEngine engine(path);
//            bool ok = engine.Open(1, false) && engine.WriteTable(table); // saves
//            engine.Close();
//            if (!ok) show(engine.ErrorText());
//            else if (!engine.NoticeText().isEmpty()) show(engine.NoticeText());
//
// Rows and columns are the sheet's, from 1 at A1. Open reads an existing file (.xls or
// .xlsx, told by content) or starts a new one when the path does not exist. A workbook
// that was only read is never written back. Save and Close write only when cells were
// set (or a new workbook was opened): the file is replaced as a whole by .xlsx content
// holding the cells set through this engine; a path ending in ".xls" is written as
// ".xlsx" beside it (SavedFileName(), NoticeText()), as no .xls writer is available.

#include "common/platform/WorkbookReader.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTableWidget;

class ExcelEngine : public QObject
{
    Q_OBJECT

public:
    ExcelEngine();
    explicit ExcelEngine(const QString &path);
    ~ExcelEngine() override;

    // Opens worksheet sheetIndex (from 1); visible is kept and has no effect.
    bool Open(int sheetIndex, bool visible);
    bool Open(const QString &path, int sheetIndex, bool visible);
    bool IsOpen() const;

    // Value of a cell as text (set or read); an invalid QVariant for an empty cell.
    QVariant GetCell(int row, int column) const;
    // Appends one line per used row below the first: the row's cells joined with "+" as
    // RowText writes them. False when no sheet is open.
    bool ReadAllRows(QStringList &rows) const;
    // The cells of the first used row (the header). False when no sheet is open.
    bool ReadHeaderRow(QStringList &cells) const;

    // Cells joined with "+", each cell's "^" written as "^0" and then its "+" as "^^", so
    // that RowCells gives every cell back exactly.
    static QString RowText(const QStringList &cells);
    // The cells of a row text: split at every "+", "^^" read as "+" and "^0" as "^".
    static QStringList RowCells(const QString &rowText);
    // Whether every cell of a row text is empty or white space.
    static bool RowIsBlank(const QString &rowText);

    // Writes the header texts into row 1 and the items below, then saves (in common_widgets).
    bool WriteTable(const QTableWidget *table);
    // Sets the text of a cell; false outside the sheet or when nothing is open.
    bool SetCell(int row, int column, const QVariant &value);
    bool Save();
    // Saves what was set, then releases the workbook.
    bool Close();

    int GetStartRow() const;
    int GetStartColumn() const;
    int GetRowCount() const;
    int GetColumnCount() const;

    // The file the last save wrote.
    QString SavedFileName() const;
    // Set when a save wrote another file name than the one asked for.
    QString NoticeText() const;
    QString ErrorText() const;

    // The name a workbook is saved under: ".xls" becomes ".xlsx".
    static QString SaveFileNameFor(const QString &path);

private:
    bool Fail(const QString &text);
    // The text set for a cell, or else the one read.
    const QString &CellText(int row, int column) const;
    static QString Unescaped(const QStringRef &part);

    QString m_path;
    int m_sheetIndex = 0;
    bool m_visible = false;
    bool m_open = false;
    bool m_newFile = false;
    bool m_saved = false;
    bool m_dirty = false;
    WorkbookReader m_reader;
    QMap<QPair<int, int>, QString> m_written;
    QString m_savedFileName;
    QString m_notice;
    QString m_error;
};
