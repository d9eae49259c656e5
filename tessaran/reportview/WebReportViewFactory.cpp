/*
 * Creates a QtWebKit view, handed out as a plain QWidget, and loads addresses into it.
 */
#include "tessaran/reportview/WebReportViewFactory.h"

#include <QUrl>
#include <QWebView>

namespace tessaran {

QWidget *WebReportViewFactory::CreateView(QWidget *parent) const
{
    auto *view = new QWebView(parent);
    view->setObjectName(QStringLiteral("m_pWebReport"));
    view->setStyleSheet(QStringLiteral("background-color:transparent;"));
    view->setUrl(QUrl(QStringLiteral("about:blank")));
    return view;
}

void WebReportViewFactory::Load(QWidget *view, const QUrl &url) const
{
    // Null or a widget that is not a QWebView is left alone.
    if (auto *web = qobject_cast<QWebView *>(view))
        web->load(url);
}

} // namespace tessaran
