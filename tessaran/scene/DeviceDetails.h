#ifndef DEVICEDETAILS_H
#define DEVICEDETAILS_H

#include <QString>
#include <QWidget>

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
    Ui::DeviceDetails *ui = nullptr;
};

#endif
