#pragma once

#include <QString>

#include <xlsxwriter.h>

// The functions of libxlsxwriter that the workbook writer calls.
//
// The library is loaded on first use, so that a program without it still starts and says
// what is missing. libxlsxwriter writes its zip container with the system's minizip; QuaZip's
// minizip, whose functions share those names, is linked statically and hidden from the dynamic
// linker (common/CMakeLists.txt), so libxlsxwriter's calls cannot reach it.
class XlsxWriterLibrary
{
public:
    // The process-wide loader; loads the library on first use (thread-safe).
    static const XlsxWriterLibrary &Get();

    bool IsLoaded() const;
    QString ErrorText() const;

    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_worksheet) workbookAddWorksheet = nullptr;
    decltype(&::workbook_close) workbookClose = nullptr;
    decltype(&::worksheet_write_string) worksheetWriteString = nullptr;
    decltype(&::worksheet_write_number) worksheetWriteNumber = nullptr;
    decltype(&::worksheet_write_boolean) worksheetWriteBoolean = nullptr;
    decltype(&::lxw_strerror) strError = nullptr;

private:
    XlsxWriterLibrary();

    template<typename Function>
    bool Resolve(Function *function, const char *name);

    void *m_handle = nullptr;
    QString m_error;
};
