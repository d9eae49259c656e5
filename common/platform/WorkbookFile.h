#pragma once

#include <QStringList>

class WorkbookSheet;

// One open workbook file of a known format; the reader's back ends implement it.
class WorkbookFile
{
public:
    virtual ~WorkbookFile() = default;

    virtual QStringList SheetNames() const = 0;
    // Reads worksheet index (from 0) into sheet and finishes it (WorkbookSheet::Finish);
    // false with errorText when it is missing, broken or beyond the limits of WorkbookLimits.
    virtual bool ReadSheet(int index, WorkbookSheet *sheet, QString *errorText) = 0;
};
