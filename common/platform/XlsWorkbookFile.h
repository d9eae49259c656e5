#pragma once

#include "common/platform/WorkbookFile.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

// An Excel 97-2003 (.xls, BIFF in a compound file) workbook read with FreeXL.
class XlsWorkbookFile : public WorkbookFile
{
    Q_DECLARE_TR_FUNCTIONS(WorkbookReader)

public:
    ~XlsWorkbookFile() override;

    // Measures every worksheet first and refuses a workbook whose sheets exceed the
    // limits before FreeXL loads its cells.
    static std::unique_ptr<XlsWorkbookFile> Open(const QString &path, QString *errorText);

    QStringList SheetNames() const override;
    bool ReadSheet(int index, WorkbookSheet *sheet, QString *errorText) override;

private:
    XlsWorkbookFile(const QString &path, const void *handle);

    static bool CheckDimensions(const QString &path, QString *errorText);
    static QString TooLargeText(const QString &path, int index, unsigned int rows, unsigned int columns);
    static QString BrokenText(const QString &path, int code);

    QString m_path;
    const void *m_handle = nullptr;
};
