#pragma once

#include "tessaran/shell/ReportViewFactory.h"

#include <QObject>

namespace tessaran {

// The report's web view on QtWebKit, the module's one export.
class WebReportViewFactory : public QObject, public ReportViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TessaranReportViewFactory_iid)
    Q_INTERFACES(tessaran::ReportViewFactory)

public:
    QWidget *CreateView(QWidget *parent) const override;
    void Load(QWidget *view, const QUrl &url) const override;
};

} // namespace tessaran
