#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"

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
    for (const DeviceTypeEntry &entry : DeviceTypeTable) {
        auto *button = new QPushButton(ui->scrollAreaWidgetContents);
        button->setText(entry.displayName);
        ui->verticalLayout_10->addWidget(button, 0);
        button->setFixedSize(250, 100);
        m_deviceButtons.append(button);
        connect(button, &QPushButton::clicked, this, &MainWindow::ShowInfo);
    }
    ui->scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
}

void MainWindow::ShowInfo()
{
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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();

    QFont font = ui->m_pLabelDevTxt->font();
    font.setPointSize(11);
    ui->m_pLabelDevTxt->setFont(font);
    ui->m_pLabelDevTxt->adjustSize();
    ui->m_pLabelDevTxt->setGeometry(328, 240, 329, 108);
    ui->m_pLabelDevTxt->setWordWrap(true);
    ui->m_pLabelDevTxt->setAlignment(Qt::AlignTop);
    ui->m_pLabelDevTxt->setText(lines.join(QLatin1Char('\n')));

    const QPixmap picture(picturePath);
    ui->m_pLabelDevPicture->setPixmap(
        picture.isNull() ? QPixmap()
                         : picture.scaled(ui->m_pLabelDevPicture->size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation));
}

void MainWindow::on_m_helpAction_triggered()
{
    HelpDialog dialog;
    dialog.exec();
}

} // namespace tessaran
