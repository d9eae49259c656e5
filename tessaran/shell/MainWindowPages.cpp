// The pages of the stacked widget that are not in sight at start, each from a form of its own:
// the protocol, scene preview and users pages are built when first shown or needed, so that the
// window opens without them; the device preview page, whose fixed picture sets the window's
// minimum size, at start.

#include "tessaran/shell/MainWindow.h"
#include "ui_DevicePreviewPage.h"
#include "ui_MainWindow.h"
#include "ui_ProtocolPage.h"
#include "ui_ScenePreviewPage.h"
#include "ui_UsersPage.h"

#include <QComboBox>
#include <QHeaderView>

namespace tessaran {

namespace {

enum PageIndex { ProtocolPageIndex = 2, ScenePreviewPageIndex = 3, DevicePreviewPageIndex = 4, UsersPageIndex = 5 };

// Builds the page's form into its place in the stacked widget. Widgets made in a page already
// in sight are shown, as the page's show would have shown them.
template<typename Form>
Form *BuiltPage(std::unique_ptr<Form> &form, QStackedWidget *pages, int index, bool *built)
{
    *built = !form;
    if (*built) {
        QWidget *page = pages->widget(index);
        form = std::make_unique<Form>();
        form->setupUi(page);
        for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (page->isVisible() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
        }
    }
    return form.get();
}

} // namespace

void MainWindow::BuildPage(int index)
{
    switch (index) {
    case ProtocolPageIndex:
        ProtocolUi();
        break;
    case ScenePreviewPageIndex:
        ScenePreviewUi();
        break;
    case DevicePreviewPageIndex:
        DevicePreviewUi();
        break;
    case UsersPageIndex:
        UsersUi();
        break;
    default:
        break;
    }
}

Ui::ProtocolPage *MainWindow::ProtocolUi()
{
    bool built = false;
    Ui::ProtocolPage *page = BuiltPage(m_protocolUi, ui->m_pMainStackedWidget, ProtocolPageIndex, &built);
    if (built) {
        StyleTableView(page->m_protocolWidget);
        page->m_protocolWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        connect(page->m_protocolWidget, &QTableWidget::itemClicked, this, &MainWindow::on_m_protocolWidget_itemClicked);
    }
    return page;
}

Ui::ScenePreviewPage *MainWindow::ScenePreviewUi()
{
    bool built = false;
    Ui::ScenePreviewPage *page = BuiltPage(m_scenePreviewUi, ui->m_pMainStackedWidget, ScenePreviewPageIndex, &built);
    if (built) {
        page->m_pSceneNext->setStyleSheet(QStringLiteral("border:none;"));
        page->m_pSceneLast->setStyleSheet(QStringLiteral("border:none;"));
        connect(page->m_pSceneNext, &QPushButton::clicked, this, &MainWindow::on_m_pSceneNext_clicked);
        connect(page->m_pSceneLast, &QPushButton::clicked, this, &MainWindow::on_m_pSceneLast_clicked);
    }
    return page;
}

Ui::DevicePreviewPage *MainWindow::DevicePreviewUi()
{
    bool built = false;
    Ui::DevicePreviewPage *page = BuiltPage(m_devicePreviewUi, ui->m_pMainStackedWidget, DevicePreviewPageIndex, &built);
    if (built)
        InitDeviceButtons();
    return page;
}

Ui::UsersPage *MainWindow::UsersUi()
{
    bool built = false;
    Ui::UsersPage *page = BuiltPage(m_usersUi, ui->m_pMainStackedWidget, UsersPageIndex, &built);
    if (built) {
        // Every column in sight, the score last, without scrolling.
        page->userTableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        connect(page->classCombox, QOverload<int>::of(&QComboBox::activated), this,
                [this]() { SearchTable(m_usersUi->userTableWidget); });
        connect(page->btnRefresh, &QPushButton::clicked, this, &MainWindow::on_btnRefresh_clicked);
        connect(page->btnSearch, &QPushButton::clicked, this, &MainWindow::on_btnSearch_clicked);
    }
    return page;
}

void MainWindow::RetranslatePages()
{
    QStackedWidget *pages = ui->m_pMainStackedWidget;
    if (m_protocolUi)
        m_protocolUi->retranslateUi(pages->widget(ProtocolPageIndex));
    if (m_scenePreviewUi)
        m_scenePreviewUi->retranslateUi(pages->widget(ScenePreviewPageIndex));
    if (m_devicePreviewUi)
        m_devicePreviewUi->retranslateUi(pages->widget(DevicePreviewPageIndex));
    if (m_usersUi)
        m_usersUi->retranslateUi(pages->widget(UsersPageIndex));
}

} // namespace tessaran
