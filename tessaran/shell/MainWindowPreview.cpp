/*
 * Fills the device preview page with one button per entry of DeviceTypeTable and, on a click,
 * shows that device type's introduction and picture. A click leads from the button's text to a
 * table row, and the row's typeKey names both files under the Resource folder of the current
 * directory. The page's own builder calls InitDeviceButtons, so the buttons exist before ShowInfo
 * can answer a click.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"
#include "ui_DevicePreviewPage.h"

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/shell/HelpDialog.h"
#include "tessaran/shell/ShellLog.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTextStream>

namespace tessaran {

// Device preview page: one button per device type, its picture and introduction ------------

void MainWindow::InitDeviceButtons()
{
    // DevicePreviewUi calls this method itself, but the form pointer is already set by then, so
    // the nested call only returns the page and does not recurse.
    Ui::DevicePreviewPage *page = DevicePreviewUi();
    for (const DeviceTypeEntry &entry : DeviceTypeTable) {
        auto *button = new QPushButton(page->scrollAreaWidgetContents);
        button->setText(entry.displayName);
        page->verticalLayout_10->addWidget(button, 0);
        button->setFixedSize(250, 100);
        m_deviceButtons.append(button);
        connect(button, &QPushButton::clicked, this, &MainWindow::ShowInfo);
    }
    page->scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
}

void MainWindow::ShowInfo()
{
    Ui::DevicePreviewPage *page = DevicePreviewUi();
    const auto *sender = qobject_cast<QPushButton *>(QObject::sender());
    if (sender == nullptr)
        return;
    QPushButton *button = nullptr;
    for (QPushButton *candidate : qAsConst(m_deviceButtons)) {
        if (candidate->text() == sender->text()) {
            button = candidate;
            break;
        }
    }
    if (button == nullptr)
        return;
    // File names come from the table's keys only; a name no entry matches names no file.
    const int row = RowOfDisplayText(button->text());
    if (row < 0)
        return;
    const QString name = DeviceTypeTable[row].typeKey;
    const QString picturePath = QDir::currentPath() + QStringLiteral("/Resource/deviceIcon/") + name
        + QStringLiteral(".png");
    const QString textPath = QDir::currentPath() + tr("/Resource/deviceIntroduce/") + name + QStringLiteral(".txt");
    qCDebug(lcShell) << "ShowInfo.textPath" << textPath;
    QFile file(textPath);
    // A text file that cannot be opened ends the slot before either label is touched, so the
    // previous device's text and picture stay.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    // Qt 5 would otherwise decode the text by the system's locale.
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();

    QFont font = page->m_pLabelDevTxt->font();
    font.setPointSize(11);
    page->m_pLabelDevTxt->setFont(font);
    page->m_pLabelDevTxt->adjustSize();
    page->m_pLabelDevTxt->setGeometry(328, 240, 329, 108);
    page->m_pLabelDevTxt->setWordWrap(true);
    page->m_pLabelDevTxt->setAlignment(Qt::AlignTop);
    page->m_pLabelDevTxt->setText(lines.join(QLatin1Char('\n')));

    // A picture that cannot be loaded clears the label, so the last device's picture does not stay
    // beside the new text.
    const QPixmap picture(picturePath);
    page->m_pLabelDevPicture->setPixmap(
        picture.isNull() ? QPixmap()
                         : picture.scaled(page->m_pLabelDevPicture->size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
}

void MainWindow::on_m_helpAction_triggered()
{
    HelpDialog dialog;
    dialog.exec();
}

} // namespace tessaran
