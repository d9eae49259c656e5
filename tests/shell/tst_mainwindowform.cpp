/*
 * Checks the main window form and the four page forms placed inside it against expected texts,
 * pictures, menu contents, tool bar order and sizes. Qt Test calls init() and cleanup() around
 * every test function and every data row, so each check starts from a newly built window and may
 * change its widgets freely. The picture files are different: one work directory serves the whole
 * run, so a test that damages a picture has to put it back. The Actions table drives both the
 * per-action checks and the search for actions that no menu or tool bar offers. No test shows the
 * window, so sizes and positions are the ones the form itself sets.
 */
#include "ui_DevicePreviewPage.h"
#include "ui_MainWindow.h"
#include "ui_ProtocolPage.h"
#include "ui_ScenePreviewPage.h"
#include "ui_UsersPage.h"
#include "tessaran/shell/FormIcons.h"
#include "tests/support/TestWorkDir.h"

#include <QTranslator>
#include <QtTest>

using namespace tessaran;

namespace {

// Expected properties of one action of the form. A null pointer carries meaning here, so the
// readers of the table test for it before they build a string.
struct ActionRow
{
    // Object name given to findChild(); it also serves as the data row's name, so it has to be
    // unique in the table.
    const char *object;
    const char *text;
    // Bare file name below Resource/progIcon/menuicon/, or null when the action must have no icon.
    const char *icon;
    // Null means the tool tip equals the text, because QAction derives its tool tip from the text
    // when none is set.
    const char *toolTip;
    // Portable key text such as "Shift+C", or null for an action without a shortcut.
    const char *shortcut;
};

// The 38 rows must match the number that actionCount() expects, so adding an action to the form
// means a new row here and a new count there. Row order matters too: actionCount() collects the
// unplaced actions in this order and compares them as a list.
const ActionRow Actions[] = {
    {"m_pPositionResetAction", "重置视图", "png-1814.png", nullptr, nullptr},
    {"m_pCenterMasterAction", "集中网管", "png-1889.png", nullptr, nullptr},
    {"m_pSystemCheckAction", "系统自检", "png-1010.png", nullptr, nullptr},
    {"m_pBrannockAction", "网管界面", "png-1217.png", nullptr, nullptr},
    {"m_pQuitAction", "系统退出", "quit.png", nullptr, nullptr},
    {"m_pSysStartAction", "系统开启", "sysstart.png", nullptr, nullptr},
    {"m_pSysCloseAction", "系统停止", "sysclose.png", nullptr, nullptr},
    {"m_scenePreviewAction", "场景预览", "png-1962.png", nullptr, nullptr},
    {"m_devPreviewAction", "设备预览", "png-1234.png", nullptr, nullptr},
    {"m_pWarningInformationAction", "系统告警", "png-2026.png", nullptr, nullptr},
    {"m_pProtocolAction", "系统协议", "png-1964.png", nullptr, nullptr},
    {"m_pStopBlinkAction", "动态路由", "png-1961.png", nullptr, nullptr},
    {"m_pDynamicRouteAction_1", "路由仿真[单次]", "png-1176.png", nullptr, nullptr},
    {"m_pInfoAction", "系统消息", "png-1946.png", nullptr, nullptr},
    {"m_pStateInfoAction", "状态消息", "png-1176.png", nullptr, nullptr},
    {"m_pNetModeAction", "全网模式", "png-1955.png", nullptr, nullptr},
    {"m_pConnectionModeAction", "拓扑模式", "png-1969.png", nullptr, nullptr},
    {"m_helpAction", "帮助信息", "updocument.png", nullptr, nullptr},
    {"m_pDynamicRouteAction_2", "路由仿真", "png-1973.png", nullptr, nullptr},
    {"m_pStopRouteAction", "停止动态路由", "devicedetails.png", nullptr, nullptr},
    {"m_pStopLineBlinkAction", "停止通讯路径显示", nullptr, nullptr, nullptr},
    {"m_pThemeChangeAction", "主题切换", "png-1431.png", nullptr, nullptr},
    {"m_pStatusShow", "状态栏", "png-1126.png", nullptr, nullptr},
    {"m_pParamDlgCloseAction", "配置显隐", "png-0708.png", nullptr, nullptr},
    {"m_pSysSceneFullAction", "全屏切换", "startcad.png", nullptr, nullptr},
    {"m_pDragModeAction", "拖拽模式", "png-1818.png", nullptr, nullptr},
    {"m_pOneChoseModeAction", "选择模式", "png-1816.png", nullptr, nullptr},
    {"m_pBlowupAction", "设备放大", "zoomout.png", nullptr, nullptr},
    {"m_pShrinkAction", "设备缩小", "zoomin.png", nullptr, nullptr},
    {"m_pReportAction", "实验报告", "promonitor.png", nullptr, nullptr},
    {"m_pMirrorAction", "工程镜像", "connectionmode.png", nullptr, nullptr},
    {"m_dataOperateAction", "数据存档", "library.png", "数据存档", nullptr},
    {"m_exportReportAction", "导出报告", "document.png", "导出报告", nullptr},
    {"m_exportScoreAction", "导出成绩", "timebudget.png", "导出成绩", nullptr},
    {"ShowChinese", "中文", nullptr, nullptr, "Shift+C"},
    {"ShowEnglish", "English", nullptr, nullptr, "Shift+E"},
    {"m_ClearData", "下载数据", "devicesyn.png", "下载数据", nullptr},
    {"m_SaveData", "上传数据", "confirmbudget.png", "上传数据", nullptr},
};

// Flattens a menu, menu bar or tool bar into names that can be compared as one list, in display
// order. A separator becomes "|" and a submenu "@" plus the menu's own name, so menu_2 yields
// "m_pSystemCheckAction", "@m_pSysControlAction". An unexpected separator therefore fails a
// comparison just as a wrong action does.
QStringList Entries(const QWidget *widget)
{
    QStringList names;
    for (QAction *action : widget->actions()) {
        // Separators are sorted out first, since they would otherwise end up in the last branch as
        // plain actions.
        if (action->isSeparator())
            names.append("|");
        else if (action->menu())
            names.append("@" + action->menu()->objectName());
        else
            names.append(action->objectName());
    }
    return names;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and pairs a slot with its "_data"
// namesake, which supplies its rows.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void actions_data();
    void actions();
    void actionCount();
    void iconsAreTheFilesPictures();
    void unreadablePictureLeavesNoIcon();
    void menus_data();
    void menus();
    void toolBarOrder();
    void pages_data();
    void pages();
    void panel();
    void tables();
    void startState();
    void englishTranslation();

private:
    // The form's pictures are read from the working directory.
    TestWorkDir m_dir;
    // The window owns the widgets that the forms create. The Ui objects below only hold pointers
    // into it and are freed separately in cleanup().
    QMainWindow *m_window = nullptr;
    Ui::MainWindow *m_ui = nullptr;
    // The pages the window builds when first shown, in their places.
    Ui::ProtocolPage *m_protocol = nullptr;
    Ui::ScenePreviewPage *m_scenePreview = nullptr;
    Ui::DevicePreviewPage *m_devicePreview = nullptr;
    Ui::UsersPage *m_users = nullptr;
};

// Builds the complete window. The order is fixed: setupUi() has to create the actions and the
// empty pages before icons can be applied to them and before the page forms can be set up inside
// page_2, scenePreviewAction, page_4 and page_3.
void TestMainWindowForm::init()
{
    QVERIFY(m_dir.isValid());
    m_window = new QMainWindow;
    m_ui = new Ui::MainWindow;
    m_ui->setupUi(m_window);
    // Icons are applied as a step of their own after setupUi(); unreadablePictureLeavesNoIcon()
    // repeats the same two steps with damaged files.
    FormIcons().Apply(m_window);
    m_protocol = new Ui::ProtocolPage;
    m_protocol->setupUi(m_ui->page_2);
    m_scenePreview = new Ui::ScenePreviewPage;
    m_scenePreview->setupUi(m_ui->scenePreviewAction);
    m_devicePreview = new Ui::DevicePreviewPage;
    m_devicePreview->setupUi(m_ui->page_4);
    m_users = new Ui::UsersPage;
    m_users->setupUi(m_ui->page_3);
}

// Deleting a Ui object frees only the struct of pointers. The widgets, those of the four pages
// included, go with m_window, their common ancestor.
void TestMainWindowForm::cleanup()
{
    delete m_users;
    delete m_devicePreview;
    delete m_scenePreview;
    delete m_protocol;
    delete m_ui;
    delete m_window;
}

// Turns the table's null pointers into the values that actions() compares: no icon gives an empty
// path, no tool tip gives the text, no shortcut gives an empty string. For "m_pQuitAction" the row
// becomes text and tool tip "系统退出", the path "Resource/progIcon/menuicon/quit.png" and "".
void TestMainWindowForm::actions_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shortcut");
    for (const ActionRow &row : Actions) {
        QTest::newRow(row.object) << row.object << QString::fromUtf8(row.text)
                                  << (row.icon ? QString("Resource/progIcon/menuicon/") + row.icon : QString())
                                  << (row.toolTip ? QString::fromUtf8(row.toolTip) : QString::fromUtf8(row.text))
                                  << (row.shortcut ? row.shortcut : "");
    }
}

void TestMainWindowForm::actions()
{
    QFETCH(QString, object);
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QString, toolTip);
    QFETCH(QString, shortcut);

    auto *action = m_window->findChild<QAction *>(object);
    QVERIFY(action);
    // The parent must be the window itself, because actionCount() looks at direct children only.
    QCOMPARE(action->parent(), m_window);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->shortcut().toString(), shortcut);
    QVERIFY(!action->isCheckable());
    QVERIFY(action->isEnabled());
    // Checks both directions: a row with a picture needs an icon, and a row without one, such as
    // "ShowChinese", must have none.
    QCOMPARE(action->icon().isNull(), icon.isEmpty());
    // Looks in the source directory of the work files and not in the copy, so the table cannot
    // name a picture that exists only in the test's directory.
    if (!icon.isEmpty())
        QVERIFY2(QFile::exists(QStringLiteral(BREVIK_WORKDIR_SOURCE "/") + icon), qPrintable(icon));
}

// Compares the icons pixel by pixel with the files, which shows that each action got its own
// picture and not just some icon. Rows without a picture are passed over.
void TestMainWindowForm::iconsAreTheFilesPictures()
{
    for (const ActionRow &row : Actions) {
        if (!row.icon)
            continue;
        // Both images are converted to the same format because QImage's comparison also depends on
        // the format, and a picture that went through a pixmap may come back in another one.
        const QImage file = QImage(QString("Resource/progIcon/menuicon/") + row.icon)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!file.isNull(), row.icon);
        const QIcon icon = m_window->findChild<QAction *>(row.object)->icon();
        // Exactly one size, the file's own, means the pixmap requested next is not a scaled
        // version.
        QCOMPARE(icon.availableSizes(), QList<QSize>{file.size()});
        QVERIFY2(icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == file,
                 row.object);
    }
}

// The window still opens when a picture is missing or broken: only that object has no icon.
void TestMainWindowForm::unreadablePictureLeavesNoIcon()
{
    // First case: the file is absent. It is removed from the current directory, not from the
    // source directory.
    QVERIFY(QFile::remove("Resource/progIcon/menuicon/quit.png"));
    QFile broken("Resource/progIcon/menuicon/sysstart.png");
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Second case: the file exists and starts with a PNG signature, but no usable image data
    // follows, so it can be opened but not decoded.
    broken.write("\x89PNG\r\n\x1a\n cut short");
    broken.close();
    // The window from init() already has its icons from the intact files, so a second one is built
    // after the damage.
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    FormIcons().Apply(&window);
    QVERIFY(ui.m_pQuitAction->icon().isNull());
    QVERIFY(ui.m_pSysStartAction->icon().isNull());
    // The neighbours must keep their icons: another action, the zoomInIcon object and a menu. One
    // failed picture must not stop the rest from being applied.
    QVERIFY(!ui.m_pSysCloseAction->icon().isNull());
    QVERIFY(!ui.zoomInIcon->icon().isNull());
    QVERIFY(!ui.menu_7->icon().isNull());
    for (const char *name : {"quit.png", "sysstart.png"}) {
        const QString file = QString("Resource/progIcon/menuicon/") + name;
        // QFile::copy() refuses to overwrite, so the broken file has to go first. For quit.png
        // there is nothing left to remove, which is why the result is not checked.
        QFile::remove(file);
        QVERIFY(QFile::copy(QStringLiteral(BREVIK_WORKDIR_SOURCE "/") + file, file));
    }
}

// Together with actions(), this closes the table in both directions: actions() finds every row in
// the form, and the equal count shows that the form has no named action without a row.
void TestMainWindowForm::actionCount()
{
    int own = 0;
    // Limiting the search to direct children leaves out actions that belong to menus or tool bars,
    // and the name check leaves out unnamed ones.
    for (QAction *action : m_window->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        own += !action->objectName().isEmpty();
    QCOMPARE(own, 38);
    // Five actions are reachable from no menu and no tool bar.
    QStringList unplaced;
    for (const ActionRow &row : Actions) {
        QAction *action = m_window->findChild<QAction *>(row.object);
        bool placed = false;
        // An action may also be associated with other kinds of widget, so only a QMenu or a
        // QToolBar counts as a place where the user can reach it.
        for (QWidget *widget : action->associatedWidgets())
            placed = placed || qobject_cast<QMenu *>(widget) || qobject_cast<QToolBar *>(widget);
        if (!placed)
            unplaced.append(row.object);
    }
    QCOMPARE(unplaced, QStringList({"m_pStateInfoAction", "m_pStopRouteAction", "m_pStopLineBlinkAction",
                                    "ShowChinese", "ShowEnglish"}));
}

// Lists the entries of the menu bar and of every menu in the notation of Entries().
// m_pMirrorAction appears under both "menu" and "menu_4"; toolBarOrder() relies on that.
void TestMainWindowForm::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("menuBar") << "menuBar" << ""
        << QStringList{"@menu_5", "@menu", "@menu_2", "@menu_6", "@menu_9", "@menu_8", "@menu_10", "@menu_4", "@menu_3"};
    QTest::newRow("menu_5") << "menu_5" << "系统预览" << QStringList{"m_scenePreviewAction", "m_devPreviewAction"};
    QTest::newRow("menu") << "menu" << "系统管理"
        << QStringList{"m_pMirrorAction", "m_pBrannockAction", "m_pPositionResetAction", "m_pCenterMasterAction"};
    QTest::newRow("menu_2") << "menu_2" << "系统运行" << QStringList{"m_pSystemCheckAction", "@m_pSysControlAction"};
    QTest::newRow("m_pSysControlAction") << "m_pSysControlAction" << "系统控制"
        << QStringList{"m_pSysStartAction", "m_pSysCloseAction"};
    QTest::newRow("menu_6") << "menu_6" << "系统监控"
        << QStringList{"m_pParamDlgCloseAction", "m_pWarningInformationAction", "m_pProtocolAction", "@menu_7",
                       "m_pReportAction"};
    QTest::newRow("menu_7") << "menu_7" << "通信路由"
        << QStringList{"m_pStopBlinkAction", "m_pDynamicRouteAction_1", "m_pDynamicRouteAction_2"};
    QTest::newRow("menu_9") << "menu_9" << "系统模式" << QStringList{"m_pNetModeAction", "m_pConnectionModeAction"};
    QTest::newRow("menu_8") << "menu_8" << "系统状态" << QStringList{"m_pStatusShow", "m_pInfoAction"};
    QTest::newRow("menu_10") << "menu_10" << "系统帮助"
        << QStringList{"m_pThemeChangeAction", "m_helpAction", "m_pSysSceneFullAction", "m_pDragModeAction",
                       "m_pOneChoseModeAction", "m_pBlowupAction", "m_pShrinkAction"};
    QTest::newRow("menu_4") << "menu_4" << "数据管理"
        << QStringList{"m_pMirrorAction", "m_dataOperateAction", "m_exportScoreAction", "m_exportReportAction",
                       "m_ClearData", "m_SaveData"};
    QTest::newRow("menu_3") << "menu_3" << "系统退出" << QStringList{"m_pQuitAction"};
}

void TestMainWindowForm::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    // A QMenuBar is not a QMenu and has no title, so findChild<QMenu *>() below would not find it.
    // Its row leaves the title empty and ends here.
    if (menu == "menuBar") {
        // QMainWindow::menuBar() creates a bar when none is set, so only comparing pointers proves
        // that the form's own bar is installed.
        QCOMPARE(m_window->menuBar(), m_ui->menuBar);
        QCOMPARE(m_ui->menuBar->geometry(), QRect(0, 0, 1696, 23));
        QCOMPARE(Entries(m_ui->menuBar), entries);
        return;
    }
    auto *widget = m_window->findChild<QMenu *>(menu);
    QVERIFY(widget);
    QCOMPARE(widget->title(), title);
    QCOMPARE(Entries(widget), entries);
    // Of all the menus, only menu_7 carries an icon: the expression expects a null icon for every
    // other name.
    QCOMPARE(widget->icon().isNull(), menu != "menu_7");
}

void TestMainWindowForm::toolBarOrder()
{
    QCOMPARE(m_window->toolBarArea(m_ui->mainToolBar), Qt::TopToolBarArea);
    const QStringList expected = {
        "m_pMirrorAction", "|", "m_devPreviewAction", "|", "m_pBrannockAction", "m_pPositionResetAction",
        "m_pCenterMasterAction", "|", "m_pParamDlgCloseAction", "m_pSystemCheckAction", "m_pSysStartAction",
        "m_pSysCloseAction", "|", "m_pWarningInformationAction", "m_pProtocolAction", "|", "m_pStopBlinkAction",
        "m_pDynamicRouteAction_2", "m_pReportAction", "|", "m_pNetModeAction", "m_pConnectionModeAction", "|",
        "m_SaveData", "m_pShrinkAction", "m_exportScoreAction", "m_exportReportAction", "m_dataOperateAction", "|",
        "m_pThemeChangeAction", "m_helpAction", "|", "m_pQuitAction"};
    QCOMPARE(Entries(m_ui->mainToolBar), expected);
    // One action in two menus and the tool bar: one enabled state.
    m_ui->m_pMirrorAction->setEnabled(false);
    QVERIFY(m_ui->menu->actions().contains(m_ui->m_pMirrorAction));
    QVERIFY(m_ui->menu_4->actions().contains(m_ui->m_pMirrorAction));
    // The tool button is a separate widget created by the tool bar. That it is disabled as well
    // shows that it follows the shared action.
    QVERIFY(!m_ui->mainToolBar->widgetForAction(m_ui->m_pMirrorAction)->isEnabled());
}

// Page names do not follow their positions: page_4 is at index 4 but page_3 at index 5. Code that
// switches pages by number depends on exactly this order.
void TestMainWindowForm::pages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::newRow("0") << 0 << "page";
    QTest::newRow("1") << 1 << "selectProjectPage";
    QTest::newRow("2") << 2 << "page_2";
    QTest::newRow("3") << 3 << "scenePreviewAction";
    QTest::newRow("4") << 4 << "page_4";
    QTest::newRow("5") << 5 << "page_3";
}

void TestMainWindowForm::pages()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QCOMPARE(m_ui->m_pMainStackedWidget->count(), 6);
    QCOMPARE(m_ui->m_pMainStackedWidget->widget(index)->objectName(), page);
}

// Checks the fixed texts and sizes of the side panel and of the pages. Spaces inside the expected
// strings, such as those at the start of label_4's text, are part of the comparison.
void TestMainWindowForm::panel()
{
    QDockWidget *dock = m_ui->m_pStatusDockWidget;
    QCOMPARE(dock->parentWidget(), m_ui->centralWidget);
    QCOMPARE(dock->windowTitle(), QString::fromUtf8("系统信息"));
    QCOMPARE(dock->minimumSize(), QSize(290, 603));
    // The dock widget sits in an ordinary layout of the central widget and was never added to the
    // window's dock areas, hence NoDockWidgetArea and the layout index that follows.
    QCOMPARE(m_window->dockWidgetArea(dock), Qt::NoDockWidgetArea);
    QCOMPARE(m_ui->horizontalLayout_15->indexOf(dock), 1);
    QCOMPARE(m_ui->groupBox_3->title(), QString::fromUtf8("系统时间"));
    QCOMPARE(m_ui->groupBox_5->title(), QString::fromUtf8("运行记录"));
    QCOMPARE(m_ui->label_4->text(), QString::fromUtf8("   当前系统时间"));
    QCOMPARE(m_ui->label_3->text(), QString::fromUtf8("当前实验时间"));
    QCOMPARE(m_ui->label->text(), QString::fromUtf8("累计实验时间"));
    QCOMPARE(m_ui->m_pLabelCurrTime->text(), QString("0"));
    QCOMPARE(m_ui->m_pLabelCurrTime->minimumSize(), QSize(110, 110));
    QCOMPARE(m_ui->m_pLabelTotalSecond->maximumSize(), QSize(110, 110));
    // The leading ":/" names a picture compiled into the program as a Qt resource, unlike the menu
    // icons, which are read from files.
    QVERIFY(m_ui->m_pLabelTotalSecond->styleSheet().contains(":/png/Resource/progIcon/timeBackground.png"));
    QCOMPARE(m_ui->label_2->font().family(), QString::fromUtf8("黑体"));
    QCOMPARE(m_ui->clockLayout->count(), 1);
    QCOMPARE(m_ui->textBrowser->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(m_ui->sendMessageButton->text(), QString::fromUtf8("发送消息"));
    // Stretch 2 against 8 gives the item at index 3 four times the share of the item at index 0
    // when the layout distributes space.
    QCOMPARE(m_ui->verticalLayout_16->stretch(0), 2);
    QCOMPARE(m_ui->verticalLayout_16->stretch(3), 8);
    QCOMPARE(m_protocol->groupBox_2->title(), QString::fromUtf8("通讯协议"));
    QCOMPARE(m_scenePreview->groupBox_4->title(), QString::fromUtf8("场景预览"));
    QCOMPARE(m_devicePreview->groupBox_7->title(), QString::fromUtf8("设备图片"));
    QCOMPARE(m_devicePreview->groupBox_8->title(), QString::fromUtf8("设备介绍"));
    QCOMPARE(m_users->label_8->text(), QString::fromUtf8("班级选择"));
    QCOMPARE(m_users->label_6->text(), QString::fromUtf8("标准选择 "));
    QCOMPARE(m_users->label_7->text(), QString::fromUtf8("参考用户号:"));
    QCOMPARE(m_users->label_5->text(), QString::fromUtf8("参考工程号:"));
    QCOMPARE(m_users->btnRefresh->text(), QString::fromUtf8("更新"));
    QCOMPARE(m_users->btnSearch->text(), QString::fromUtf8("搜索"));
    QCOMPARE(m_devicePreview->m_pLabelDevPicture->minimumSize(), QSize(700, 700));
    QCOMPARE(m_devicePreview->scrollArea->maximumWidth(), 250);
    // The report's web view comes with the report page; the form holds its place.
    QCOMPARE(m_users->reportHolderLayout->count(), 0);
}

// Both tables have their five column titles from the form but no rows, so whatever fills them
// starts from an empty table.
void TestMainWindowForm::tables()
{
    const QStringList protocol = {"序号", "源地址", "目的地址", "协议类型", "消息内容"};
    const QStringList users = {"序号", "用户ID", "用户名", "班级", "得分"};
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(m_protocol->m_protocolWidget->horizontalHeaderItem(column)->text(), protocol.at(column));
        QCOMPARE(m_users->userTableWidget->horizontalHeaderItem(column)->text(), users.at(column));
    }
    QCOMPARE(m_protocol->m_protocolWidget->columnCount(), 5);
    QCOMPARE(m_protocol->m_protocolWidget->rowCount(), 0);
    QCOMPARE(m_users->userTableWidget->rowCount(), 0);
    QVERIFY(m_protocol->m_protocolEdit->isReadOnly());
}

void TestMainWindowForm::startState()
{
    QCOMPARE(m_window->objectName(), QString("MainWindow"));
    QCOMPARE(m_window->size(), QSize(1696, 1588));
    QCOMPARE(m_window->windowTitle(), QString("MainWindow"));
    // Index 5 is page_3, the page that holds the users form.
    QCOMPARE(m_ui->m_pMainStackedWidget->currentIndex(), 5);
    QVERIFY(m_ui->sendMessageButton->isDefault());
    QCOMPARE(m_window->statusBar(), m_ui->statusBar);

    // setupUi() sets the object name only when the window has none, so a name given beforehand has
    // to survive.
    QMainWindow named;
    named.setObjectName("KeepsItsName");
    Ui::MainWindow form;
    form.setupUi(&named);
    QCOMPARE(named.objectName(), QString("KeepsItsName"));
}

// Loads the English translation over a window built with the Chinese source texts, then searches
// it for Chinese characters that are left.
void TestMainWindowForm::englishTranslation()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(TESSARAN_TRANSLATION_DIR "/EN_US.qm")));
    QCoreApplication::installTranslator(&translator);
    // Installing a translator does not change texts that are already set. Each form has to set its
    // own again, and the main form's call does not reach the four page forms.
    m_ui->retranslateUi(m_window);
    m_protocol->retranslateUi(m_ui->page_2);
    m_scenePreview->retranslateUi(m_ui->scenePreviewAction);
    m_devicePreview->retranslateUi(m_ui->page_4);
    m_users->retranslateUi(m_ui->page_3);
    QCOMPARE(m_ui->m_pSysStartAction->text(), QString("Start"));
    QCOMPARE(m_ui->menu_2->title(), QString("Run"));
    // Every text of the form has its English form: no Chinese character is left.
    const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QStringList left;
    for (QAction *action : m_window->findChildren<QAction *>()) {
        // ShowChinese is exempt, since the entry for the Chinese language may keep its Chinese
        // name. The search goes through all descendants of the window, so the widgets of the page
        // forms are included.
        if (action->objectName() != "ShowChinese" && han.match(action->text()).hasMatch())
            left.append(action->text());
    }
    for (QMenu *menu : m_window->findChildren<QMenu *>()) {
        if (han.match(menu->title()).hasMatch())
            left.append(menu->title());
    }
    for (QLabel *label : m_window->findChildren<QLabel *>()) {
        if (han.match(label->text()).hasMatch())
            left.append(label->text());
    }
    for (QGroupBox *box : m_window->findChildren<QGroupBox *>()) {
        if (han.match(box->title()).hasMatch())
            left.append(box->title());
    }
    // The translator is removed before the verdict because a failing QVERIFY2 returns from the
    // function at once.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
