#pragma once

#include <QtGlobal>

// Limits that a workbook must keep before it is read into memory.
namespace WorkbookLimits {

// Largest uncompressed part of an .xlsx package.
constexpr qint64 MaxEntryBytes = 64 * 1024 * 1024;
// Largest used range of a worksheet, in cells.
constexpr qint64 MaxCells = 1000000;
// Widest worksheet (column XFD).
constexpr int MaxColumns = 16384;
// Tallest worksheet.
constexpr int MaxRows = 1048576;

} // namespace WorkbookLimits
