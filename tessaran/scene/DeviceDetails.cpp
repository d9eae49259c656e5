/*
 * Shows the picture and the text of a device type, read from files named after the type below the
 * current directory. The constructor only copies the name and the type from the item and does not
 * keep the item. Loading is left to resizeEvent, so it happens when the layout gives the window
 * its size and again on later resizes.
 */
#include "tessaran/scene/DeviceDetails.h"
#include "ui_DeviceDetails.h"

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/GraphicsItemDevice.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextStream>

namespace tessaran {

DeviceDetails::DeviceDetails(GraphicsItemDevice *item, int themeIndex, QWidget *parent)
    : QWidget(parent), m_pUi(new Ui::DeviceDetails)
{
    m_pUi->setupUi(this);
    setMinimumSize(700, 500);
    setWindowTitle(item->Record().device_name + tr("设备介绍"));
    deviceType = item->Record().device_type;
    this->themeIndex = themeIndex;
}

DeviceDetails::~DeviceDetails()
{
    delete m_pUi;
}

void DeviceDetails::resizeEvent(QResizeEvent *event)
{
    // The type becomes part of both file names, so only an accepted key gets this far. A label of
    // exactly 150 pixels loads nothing yet.
    if (m_pUi->iconLabel->width() > 150 && IsExactTypeKey(deviceType)) {
        LoadPicture();
        LoadIntroduction();
    }
    QWidget::resizeEvent(event);
}

bool DeviceDetails::LoadPicture()
{
    const QImage image(QDir::currentPath() + QStringLiteral("/Resource/deviceIcon/") + deviceType
                       + QStringLiteral(".png"));
    if (image.isNull())
        return false;
    m_pUi->iconLabel->setPixmap(QPixmap::fromImage(image));
    return true;
}

bool DeviceDetails::LoadIntroduction()
{
    // The folder goes through tr, so a translation can name another folder for its language.
    QFile file(QDir::currentPath() + tr("/Resource/deviceIntroduce/") + deviceType
               + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    // Has to be set before the first read; otherwise the locale's codec would decode the text.
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines.append(stream.readLine());
    file.close();

    QFont font;
    font.setPointSize(10);
    m_pUi->textBrowser->setFont(font);
    m_pUi->textBrowser->setPlainText(lines.join(QStringLiteral("\n")));

    // The formats are merged over the whole document, so this has to follow setPlainText, which
    // replaces the content.
    QTextCursor cursor(m_pUi->textBrowser->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat charFormat;
    charFormat.setForeground(ThemeColor(themeIndex));
    charFormat.setFontPointSize(10);
    cursor.mergeCharFormat(charFormat);
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(Qt::AlignVCenter);
    cursor.mergeBlockFormat(blockFormat);
    m_pUi->textBrowser->setTextColor(ThemeColor(themeIndex));
    return true;
}

} // namespace tessaran
