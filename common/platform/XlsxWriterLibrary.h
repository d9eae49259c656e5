#pragma once

#include <QString>

#include <xlsxwriter.h>

// The functions of libxlsxwriter that the workbook writer calls.
//
// libxlsxwriter writes its zip container with minizip, and QuaZip exports minizip's
// functions (zipOpen, zipOpen3, ...) under the same names but for its own I/O layer; in
// one process the dynamic linker would hand libxlsxwriter QuaZip's functions. So the
// library is loaded on first use with a lookup scope of its own (RTLD_DEEPBIND), which
// keeps its calls inside its own minizip, and is never linked directly.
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
