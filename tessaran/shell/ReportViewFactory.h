#pragma once

#include <QtPlugin>

class QUrl;
class QWidget;

namespace tessaran {

// Makes the report's web view. The web engine lives in a module of its own that the program
// loads when the report is first shown, so that it starts without it.
class ReportViewFactory
{
public:
    virtual ~ReportViewFactory() = default;

    // A view named "m_pWebReport" that shows an empty page.
    virtual QWidget *CreateView(QWidget *parent) const = 0;
    // Shows the page at the address in a view made by CreateView.
    virtual void Load(QWidget *view, const QUrl &url) const = 0;
};

} // namespace tessaran

#define TessaranReportViewFactory_iid "brevik.tessaran.ReportViewFactory/1.0"
Q_DECLARE_INTERFACE(tessaran::ReportViewFactory, TessaranReportViewFactory_iid)
