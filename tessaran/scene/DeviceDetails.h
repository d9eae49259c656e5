#pragma once

#include <QString>
#include <QWidget>

namespace tessaran {

class GraphicsItemDevice;

namespace Ui {
class DeviceDetails;
}

// A window with the picture and the introduction text of one device's kind.
class DeviceDetails : public QWidget
{
    Q_OBJECT
public:
    DeviceDetails(GraphicsItemDevice *item, int themeIndex, QWidget *parent = nullptr);
    ~DeviceDetails() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool LoadPicture();
    bool LoadIntroduction();

    QString deviceType;
    int themeIndex = 0;
    Ui::DeviceDetails *m_pUi = nullptr;
};

} // namespace tessaran
