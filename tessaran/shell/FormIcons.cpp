/*
 * Gives the objects of a form their icons from a table that pairs object names with picture files.
 * The constructor hands the file paths to the preloader, and Apply later waits for it, looks each
 * object up by name and sets the icon. The form must therefore be fully built before Apply, while
 * the constructor can run earlier to gain decoding time.
 */
#include "tessaran/shell/FormIcons.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace tessaran {

// The first text must equal the object's name in the form; a name that is not found is skipped
// without a message. Rows may share a picture, as menu_7 and m_pStopBlinkAction do.
const FormIcons::Entry FormIcons::Entries[] = {
    {"m_pZoomOutIcon", "ZoomOut.png"},
    {"zoomInIcon", "ZoomIn.png"},
    {"menu_7", "png-1961.png"},
    {"m_pPositionResetAction", "png-1814.png"},
    {"m_pCenterMasterAction", "png-1889.png"},
    {"m_pSystemCheckAction", "png-1010.png"},
    {"m_pBrannockAction", "png-1217.png"},
    {"m_pQuitAction", "quit.png"},
    {"m_pSysStartAction", "sysstart.png"},
    {"m_pSysCloseAction", "sysclose.png"},
    {"m_scenePreviewAction", "png-1962.png"},
    {"m_devPreviewAction", "png-1234.png"},
    {"m_pWarningInformationAction", "png-2026.png"},
    {"m_pProtocolAction", "png-1964.png"},
    {"m_pStopBlinkAction", "png-1961.png"},
    {"m_pDynamicRouteAction_1", "png-1176.png"},
    {"m_pInfoAction", "png-1946.png"},
    {"m_pStateInfoAction", "png-1176.png"},
    {"m_pNetModeAction", "png-1955.png"},
    {"m_pConnectionModeAction", "png-1969.png"},
    {"m_helpAction", "updocument.png"},
    {"m_pDynamicRouteAction_2", "png-1973.png"},
    {"m_pStopRouteAction", "devicedetails.png"},
    {"m_pThemeChangeAction", "png-1431.png"},
    {"m_pStatusShow", "png-1126.png"},
    {"m_pParamDlgCloseAction", "png-0708.png"},
    {"m_pSysSceneFullAction", "startcad.png"},
    {"m_pDragModeAction", "png-1818.png"},
    {"m_pOneChoseModeAction", "png-1816.png"},
    {"m_pBlowupAction", "zoomout.png"},
    {"m_pShrinkAction", "zoomin.png"},
    {"m_pReportAction", "promonitor.png"},
    {"m_pMirrorAction", "connectionmode.png"},
    {"m_dataOperateAction", "library.png"},
    {"m_exportReportAction", "document.png"},
    {"m_exportScoreAction", "timebudget.png"},
    {"m_ClearData", "devicesyn.png"},
    {"m_SaveData", "confirmbudget.png"},
};

FormIcons::FormIcons()
    : m_pictures(Paths())
{
}

QString FormIcons::Path(const Entry &entry)
{
    // The path is relative to the working directory.
    return QStringLiteral("Resource/progIcon/menuicon/") + QLatin1String(entry.file);
}

QStringList FormIcons::Paths()
{
    QStringList paths;
    for (const Entry &entry : Entries)
        paths << Path(entry);
    // Shared pictures, such as png-1176.png, are handed to the preloader once.
    paths.removeDuplicates();
    return paths;
}

void FormIcons::Apply(QObject *form)
{
    // Has to come before the first QPixmap below, which is built from the same path text the
    // preloader received.
    m_pictures.Install();
    for (const Entry &entry : Entries) {
        const QIcon icon(QPixmap(Path(entry)));
        // A null result fails each cast below, so the row has no effect. The casts are needed
        // because setIcon belongs to three unrelated classes.
        QObject *object = form->findChild<QObject *>(QString::fromLatin1(entry.object));
        if (auto *action = qobject_cast<QAction *>(object))
            action->setIcon(icon);
        else if (auto *button = qobject_cast<QAbstractButton *>(object))
            button->setIcon(icon);
        else if (auto *menu = qobject_cast<QMenu *>(object))
            menu->setIcon(icon);
    }
}

} // namespace tessaran
