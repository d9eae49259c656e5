/*
 * Loads libxlsxwriter at run time and looks up the functions needed to write workbooks. The single
 * instance is built on first use and succeeds or fails as a whole, so callers must check IsLoaded
 * before using a function pointer.
 */
#include "common/platform/XlsxWriterLibrary.h"

#include "common/platform/PlatformLog.h"

#include <dlfcn.h>

const XlsxWriterLibrary &XlsxWriterLibrary::Get()
{
    static const XlsxWriterLibrary library;
    return library;
}

XlsxWriterLibrary::XlsxWriterLibrary()
{
    m_handle = dlopen(BREVIK_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = QString::fromLocal8Bit(dlerror());
        qCWarning(lcPlatform).noquote() << "Cannot load libxlsxwriter:" << m_error;
        return;
    }
    // Stops at the first missing symbol, whose name Resolve leaves in m_error.
    const bool resolved = Resolve(&workbookNew, "workbook_new")
        && Resolve(&workbookAddWorksheet, "workbook_add_worksheet")
        && Resolve(&workbookClose, "workbook_close")
        && Resolve(&worksheetWriteString, "worksheet_write_string")
        && Resolve(&worksheetWriteNumber, "worksheet_write_number")
        && Resolve(&worksheetWriteBoolean, "worksheet_write_boolean")
        && Resolve(&strError, "lxw_strerror");
    if (!resolved) {
        qCWarning(lcPlatform).noquote() << "Incomplete libxlsxwriter:" << m_error;
        dlclose(m_handle);
        // A null handle is what IsLoaded reports as failure, so a partly resolved library counts
        // as not loaded.
        m_handle = nullptr;
    }
}

template<typename Function>
bool XlsxWriterLibrary::Resolve(Function *function, const char *name)
{
    *function = reinterpret_cast<Function>(dlsym(m_handle, name));
    if (!*function)
        m_error = QString::fromLatin1(name);
    return *function != nullptr;
}

bool XlsxWriterLibrary::IsLoaded() const
{
    return m_handle != nullptr;
}

QString XlsxWriterLibrary::ErrorText() const
{
    return m_error;
}
