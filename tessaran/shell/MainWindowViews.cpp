/*
 * Drives the main window's scene view, picture preview, route animation, theme and language. The
 * zoom slider holds the scale, and SetupMatrix turns it into the view's transform. A route show
 * runs from RouteShow through StartRouteAnimation to StopDynamicShow, sharing m_routeShowing,
 * m_routeMode and the marker labels; its markers use page positions computed once, so resizing the
 * window or toggling the dock stops the show first. ChangeTheme stores the chosen style index,
 * which ApplyStartStyleSheet reads back. A language change arrives in changeEvent, which rebuilds
 * the texts that depend on the current state.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"
#include "ui_ScenePreviewPage.h"

#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/AppTranslator.h"
#include "tessaran/shell/IntValueFile.h"
#include "tessaran/shell/MainWindowShared.h"
#include "tessaran/shell/ShellLog.h"
#include "tessaran/shell/StyleSheetCycle.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QSettings>
#include <QtMath>

namespace tessaran {

using namespace MainWindowShared;

namespace {

// Relative paths, so they are looked up from the working directory. The trailing slash matters
// because ShowScenePicture appends the bare file name.
const QString ScenePictureFolder = QStringLiteral("Resource/scenePicture/");
const QString RouteMarkerFile = QStringLiteral("Resource/progIcon/circleIcon/dynamic_small_red.png");
const QString TimeBackground = QStringLiteral("border-image: url(:/png/Resource/progIcon/timeBackground.png);");

} // namespace

// Scene view, preview and route show --------------------------------------------------

void MainWindow::SetupMatrix()
{
    QGraphicsView *view = ui->m_pCenterMasterGraphView;
    // The scene point in the middle of the viewport is taken before the transform changes, so that
    // centerOn can bring it back and zooming keeps the same spot in view.
    const QPointF centre = view->mapToScene(view->viewport()->rect()).boundingRect().center();
    // Slider 50 gives scale 1, 100 gives 2^0.5 or about 1.41, and 0 gives about 0.71, so equal
    // slider steps multiply the scale by equal factors.
    const double scale = qPow(2.0, (ui->m_pZoomSlider->value() - 50) / 100.0);
    // Starts from the identity, so the scale is absolute and does not build up over repeated
    // calls.
    QTransform transform;
    transform.scale(scale, scale);
    view->setTransform(transform);
    view->centerOn(centre);
}

void MainWindow::FrameDevices()
{
    m_pScene->ShowDevices(ui->m_pCenterMasterGraphView);
}

void MainWindow::ZoomIn(int step)
{
    ui->m_pZoomSlider->setValue(ui->m_pZoomSlider->value() + step);
}

void MainWindow::ZoomIn()
{
    ZoomIn(1);
}

void MainWindow::ZoomOut(int step)
{
    ui->m_pZoomSlider->setValue(ui->m_pZoomSlider->value() - step);
}

void MainWindow::ZoomOut()
{
    ZoomOut(1);
}

void MainWindow::PositionReset()
{
    // The markers follow points mapped from the old device positions, so the show has to end
    // before the devices move.
    StopDynamicShow();
    EnableTools(false);
    m_pScene->SetPathBlink(false);
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->m_pSystemCheckAction->setEnabled(false);
    ui->m_pCenterMasterAction->setEnabled(false);
    ui->m_pPositionResetAction->setEnabled(false);
    m_pScene->ResetPosition();
    ui->m_pCenterMasterGraphView->setTransform(QTransform());
    // SetupMatrix maps 50 to scale 1, so the slider agrees with the identity transform just set.
    ui->m_pZoomSlider->setValue(50);
    FrameDevices();
    EnableTools(true);
    ShowRunInfo(tr("设备位置已重置!"));
}

void MainWindow::Blowup()
{
    for (GraphicsItemDevice *item : qAsConst(m_pScene->deviceItems))
        m_pScene->BlowupItem(item);
}

void MainWindow::Shrink()
{
    for (GraphicsItemDevice *item : qAsConst(m_pScene->deviceItems))
        m_pScene->ShrinkItem(item);
}

void MainWindow::SceneFullCotrol()
{
    // The flag says what the coming call does, so calls alternate between full screen and
    // maximized.
    if (m_fullScreenNext) {
        setWindowFlags(Qt::Window);
        showFullScreen();
    } else {
        showMaximized();
    }
    m_fullScreenNext = !m_fullScreenNext;
}

void MainWindow::ChangeDock()
{
    StopDynamicShow();
    ui->m_pStatusDockWidget->setVisible(!m_dockVisible);
    m_dockVisible = !m_dockVisible;
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    StopDynamicShow();
    QMainWindow::resizeEvent(event);
    FitToolBar();
}

void MainWindow::FitToolBar()
{
    // Texts under the icons while every action fits, else the icons alone (texts as tips).
    ui->mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Measured with the texts switched on, so a window that has grown wide enough gets them back.
    if (ui->mainToolBar->sizeHint().width() > width())
        ui->mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void MainWindow::DevicePreview()
{
    ui->m_pMainStackedWidget->setCurrentIndex(4);
}

void MainWindow::ScenePreview()
{
    ui->m_pMainStackedWidget->setCurrentIndex(3);
    if (!QDir(ScenePictureFolder).exists())
        return;
    // The folder is listed again on each visit, so added or removed pictures are noticed.
    m_scenePictures = QDir(ScenePictureFolder).entryList({QStringLiteral("*.png")}, QDir::Files | QDir::NoSymLinks,
                                                         QDir::Name | QDir::IgnoreCase);
    if (m_scenePictures.isEmpty())
        return;
    // Each visit moves on by one and wraps: with 3 pictures, index 2 becomes 0. The modulo also
    // brings an index left from a longer list back into range.
    m_scenePictureIndex = (m_scenePictureIndex + 1) % m_scenePictures.size();
    ShowScenePicture();
}

void MainWindow::ShowScenePicture()
{
    if (m_scenePictureIndex < 0 || m_scenePictureIndex >= m_scenePictures.size())
        return;
    ScenePreviewUi()->m_pLabelScenePicture->setPixmap(QPixmap(ScenePictureFolder + m_scenePictures.at(m_scenePictureIndex)));
}

void MainWindow::on_m_pSceneNext_clicked()
{
    Ui::ScenePreviewPage *page = ScenePreviewUi();
    ui->m_pMainStackedWidget->setCurrentIndex(3);
    const int count = m_scenePictures.size();
    if (count == 0)
        return;
    // Stops at the final picture instead of wrapping. With 3 pictures, index 1 becomes 2, which
    // enables the back button and disables the forward one.
    if (m_scenePictureIndex < count - 1)
        ++m_scenePictureIndex;
    ShowScenePicture();
    if (m_scenePictureIndex > 0)
        page->m_pSceneLast->setEnabled(true);
    if (m_scenePictureIndex == count - 1)
        page->m_pSceneNext->setEnabled(false);
}

void MainWindow::on_m_pSceneLast_clicked()
{
    Ui::ScenePreviewPage *page = ScenePreviewUi();
    ui->m_pMainStackedWidget->setCurrentIndex(3);
    const int count = m_scenePictures.size();
    if (count == 0)
        return;
    // This button steps back by one; an index below zero is lifted to 0 so that the first picture
    // is shown.
    if (m_scenePictureIndex > 0)
        --m_scenePictureIndex;
    else
        m_scenePictureIndex = 0;
    ShowScenePicture();
    if (m_scenePictureIndex == 0)
        page->m_pSceneLast->setEnabled(false);
    if (m_scenePictureIndex != count - 1)
        page->m_pSceneNext->setEnabled(true);
}

void MainWindow::StopBlink()
{
    if (!m_pScene->pathShown) {
        ShowRunInfo(tr("请确认系统已经开启!"));
        return;
    }
    m_pathBlinking = !m_pathBlinking;
    m_pScene->SetPathBlink(m_pathBlinking);
    // The text names what the next click will do, so it offers to stop while the path blinks.
    ui->m_pStopBlinkAction->setText(m_pathBlinking ? tr("停止动态") : tr("动态路由"));
}

void MainWindow::DynamicOnceShow()
{
    RouteShow(false);
}

void MainWindow::DynamicCirculation()
{
    RouteShow(true);
}

// Works as a switch: with no show running it starts one, otherwise it stops the running show,
// whichever of the two actions started it.
void MainWindow::RouteShow(bool looping)
{
    QAction *action = looping ? ui->m_pDynamicRouteAction_2 : ui->m_pDynamicRouteAction_1;
    if (!m_pScene->started) {
        ShowRunInfo(tr("请确认系统已经开启!"));
        return;
    }
    m_pScene->SetPathBlink(false);
    ui->m_pCenterMasterGraphView->setStyleSheet(QStringLiteral("background:transparent;"));
    ui->m_pSysCloseAction->setEnabled(false);
    ui->m_pMainStackedWidget->setCurrentIndex(0);
    ui->page->show();
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->selectProjectPage->show();
    if (m_routeShowing) {
        StopDynamicShow();
        // StopDynamicShow sets the texts of both actions, so this one has to be set after it.
        action->setText(looping ? tr("循环仿真") : tr("单次仿真"));
        return;
    }
    // Set before the start because StartRouteAnimation clears it again when there are too few path
    // points; the test after the call then tells whether a show really runs.
    m_routeShowing = true;
    m_routeMode = looping ? 2 : 1;
    StartRouteAnimation(looping);
    if (m_routeShowing) {
        ShowRunInfo(looping ? tr("正在进行动态路由循环仿真...") : tr("正在进行动态路由仿真..."));
        action->setText(tr("停止仿真"));
        return;
    }
    // Undoes the disabling above by hand, since StopDynamicShow returns at once when no show is
    // running.
    ui->m_pSysCloseAction->setEnabled(true);
    if (looping) {
        ShowRunInfo(tr("请确认系统已经运行!"));
        action->setText(tr("循环仿真"));
    } else {
        action->setText(tr("单次仿真"));
    }
}

void MainWindow::StartRouteAnimation(bool looping)
{
    m_pRouteAnimation = new QSequentialAnimationGroup(ui->page);
    m_routeMarkers.clear();
    m_routePoints.clear();
    const QPixmap marker = QPixmap(RouteMarkerFile).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A 40 pixel marker gives an offset of 13 in both directions, which shifts it up and left so
    // that it covers the path point.
    const QPoint offset(marker.width() / 3, marker.height() / 3);
    const QList<QPointF> &points = m_pScene->pathPoints;
    if (points.size() < 4) {
        m_routeShowing = false;
        delete m_pRouteAnimation.data();
        return;
    }
    QGraphicsView *view = ui->m_pCenterMasterGraphView;
    // Every four points form one segment with a marker of its own. Ten points give the segments
    // 0-3 and 4-7, and the two left over are not animated.
    for (int segment = 0; segment + 3 < points.size(); segment += 4) {
        auto *label = new QLabel(ui->page);
        label->setPixmap(marker);
        label->resize(marker.size());
        m_routeMarkers.append(label);
        QList<QPoint> onPage;
        for (int i = 0; i < 4; ++i) {
            const QPoint inViewport = view->mapFromScene(points.at(segment + i));
            // The labels are children of ui->page, so a scene point passes through viewport and
            // screen coordinates into those of the page. The result holds only for the current
            // zoom, scroll position and layout.
            onPage.append(ui->page->mapFromGlobal(view->viewport()->mapToGlobal(inViewport)));
        }
        m_routePoints.append(onPage);
    }
    const QPoint hidden(-4000, -4000);
    for (int k = 0; k < m_routeMarkers.size(); ++k) {
        QLabel *label = m_routeMarkers.at(k);
        // Markers wait far outside the page until their segment's turn comes.
        label->move(hidden);
        auto *animation = new QPropertyAnimation(label, "pos");
        animation->setDuration(2000);
        const QList<QPoint> &segment = m_routePoints.at(k);
        // Over 2000 ms the marker reaches its second point at 660 ms, its third at 1320 ms and its
        // fourth just before the end. The last key then moves it out of sight, so that no marker
        // stays behind on a finished segment.
        animation->setKeyValueAt(0.0, segment.at(0) - offset);
        animation->setKeyValueAt(0.33, segment.at(1) - offset);
        animation->setKeyValueAt(0.66, segment.at(2) - offset);
        animation->setKeyValueAt(0.9999, segment.at(3) - offset);
        animation->setKeyValueAt(1.0, hidden);
        // The group plays its animations one after another, so the markers travel the route
        // segment by segment.
        m_pRouteAnimation->addAnimation(animation);
        label->show();
    }
    // A looping show runs until StopDynamicShow is called. A single one calls it through the event
    // queue, so the labels and the group are not torn down from inside the group's own finished
    // signal.
    if (looping)
        m_pRouteAnimation->setLoopCount(-1);
    else
        connect(m_pRouteAnimation.data(), &QAbstractAnimation::finished, this, &MainWindow::StopDynamicShow,
                Qt::QueuedConnection);
    m_pRouteAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    ui->page->show();
    ui->page->raise();
}

void MainWindow::StopDynamicShow()
{
    // Lets resize, dock and reset code call this unconditionally, and makes a queued call do
    // nothing once the show has already been stopped.
    if (!m_routeShowing)
        return;
    if (m_routeMode == 1 || m_routeMode == 2) {
        // After a natural end the group may already have deleted itself. If it still exists, it is
        // stopped before the labels go, so that it no longer moves them.
        if (m_pRouteAnimation) {
            m_pRouteAnimation->stop();
            m_pRouteAnimation->deleteLater();
        }
        qDeleteAll(m_routeMarkers);
        m_routeMarkers.clear();
        ui->m_pMainStackedWidget->setCurrentIndex(0);
        ui->page->show();
        ui->m_pMainStackedWidget->setCurrentIndex(1);
        ui->selectProjectPage->show();
        ui->m_pDynamicRouteAction_1->setText(tr("路由仿真"));
        ui->m_pDynamicRouteAction_2->setText(tr("循环仿真"));
        ShowRunInfo(tr("通讯效果仿真成功停止!"));
    }
    m_routeMode = 0;
    m_routeShowing = false;
    ui->m_pCenterMasterGraphView->setStyleSheet(QStringLiteral("background:rgb(130,213,218);"));
    ui->m_pSysCloseAction->setEnabled(true);
}

// Looks and language ------------------------------------------------------------------

double MainWindow::OpacityOf(int transparency)
{
    // A larger argument makes the window more opaque: 0 gives 0.7, 15 gives 0.85 and 30 gives 1.0.
    return 0.7 + 0.01 * transparency;
}

void MainWindow::ApplyStartStyleSheet()
{
    m_styleIndex = IntValueFile(ThemeDataFile, true, 0);
    const QStringList sheets = StyleSheetCycle::List(StyleSheetCycle::Folder());
    // Only the sheet is applied here; the theme name, text colours and scene are left to
    // ChangeTheme.
    if (!sheets.isEmpty())
        StyleSheetCycle::Apply(StyleSheetCycle::Choose(m_styleIndex, sheets, true).name);
}

void MainWindow::ChangeTheme(bool atStart)
{
    if (!QDir(StyleSheetCycle::Folder()).exists())
        return;
    const QStringList sheets = StyleSheetCycle::List(StyleSheetCycle::Folder());
    if (sheets.isEmpty()) {
        qCDebug(lcShell) << "qss文件为空";
        return;
    }
    const StyleSheetCycle::Choice choice = StyleSheetCycle::Choose(m_styleIndex, sheets, atStart);
    m_styleIndex = choice.styleIndex;
    const QString &name = choice.name;
    // A negative result leaves m_colorIndex and the text colours as they were.
    const int colorIndex = StyleSheetCycle::ColorIndexFor(name, -1);
    if (colorIndex >= 0) {
        m_colorIndex = colorIndex;
        ApplyTextColors(colorIndex == 0 ? QStringLiteral("black") : QStringLiteral("white"));
    }
    // Has to follow ApplyTextColors, which also sets the tool bar's sheet and would overwrite this
    // black.
    if (name.contains(QLatin1String("styleSheet_dark_2")))
        ui->mainToolBar->setStyleSheet(QStringLiteral("color:black"));
    m_themeName = name;
    // The start run shows no message, leaves the scene alone and does not rewrite the index file.
    if (!atStart) {
        ShowRunInfo(tr("主题切换成功:[") + Escaped(name) + QStringLiteral("]"));
        if (m_pScene) {
            m_pScene->SetTheme(m_colorIndex, m_themeName);
            FrameDevices();
        }
        // The folder is created first, so that the index file has a place to go on a fresh
        // installation.
        QDir().mkpath(QFileInfo(ThemeDataFile).absolutePath());
        IntValueFile(ThemeDataFile, false, m_styleIndex);
    }
    StyleSheetCycle::Apply(name);
}

void MainWindow::ApplyTextColors(const QString &color)
{
    const QString plain = QStringLiteral("color:%1").arg(color);
    ui->mainToolBar->setStyleSheet(plain);
    ui->label_4->setStyleSheet(plain);
    ui->label_3->setStyleSheet(plain);
    ui->label->setStyleSheet(plain);
    // setStyleSheet replaces a widget's whole sheet, so the background has to be given again with
    // each colour. TimeBackground ends in a semicolon, which lets the colour rule follow directly.
    ui->m_pLabelCurrTime->setStyleSheet(TimeBackground + plain);
    ui->m_pLabelTotalSecond->setStyleSheet(TimeBackground + plain);
}

void MainWindow::on_m_pThemeChangeAction_triggered()
{
    ChangeTheme(false);
}

void MainWindow::on_horizontalSlider_valueChanged(int value)
{
    setWindowOpacity(OpacityOf(value));
    IntValueFile(TransparencyFile, false, value);
}

void MainWindow::ChangeLanguage(const QString &code)
{
    QSettings settings(ModConfig, QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("Language/Current")).toString();
    // An empty current code counts as Chinese, the language of the source texts.
    const QString shown = AppTranslator::CurrentCode().isEmpty() ? QStringLiteral("ZH_CN") : AppTranslator::CurrentCode();
    // Both must match: if the stored code is right but another language is on screen, the load is
    // tried again.
    if (stored == code && shown == code)
        return;
    // Written before the load, so the choice stays stored even when loading fails.
    settings.setValue(QStringLiteral("Language/Current"), code);
    if (!AppTranslator::Load(code))
        qCDebug(lcShell) << "NotLoad";
    settings.sync();
}

void MainWindow::ChineseChange()
{
    ChangeLanguage(QStringLiteral("ZH_CN"));
}

void MainWindow::EnglishChange()
{
    ChangeLanguage(QStringLiteral("EN_US"));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi puts the form's own texts back, so the title and the state-dependent
        // action texts are set after it. The tool bar is fitted last because the new texts change
        // its width.
        ui->retranslateUi(this);
        RetranslatePages();
        setWindowTitle(QStringLiteral("Q_V"));
        RestoreCodeTexts();
        FitToolBar();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::RestoreCodeTexts()
{
    // The form's texts suit the idle state, so only actions whose effect is running need theirs
    // replaced.
    if (m_pathBlinking)
        ui->m_pStopBlinkAction->setText(tr("停止动态"));
    if (m_routeShowing && m_routeMode == 1)
        ui->m_pDynamicRouteAction_1->setText(tr("停止仿真"));
    if (m_routeShowing && m_routeMode == 2)
        ui->m_pDynamicRouteAction_2->setText(tr("停止仿真"));
}

} // namespace tessaran
