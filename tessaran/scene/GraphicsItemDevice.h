#pragma once

#include "tessaran/model/DeviceRecord.h"

#include <QGraphicsItem>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>

namespace tessaran {

class ParamLoadState;
class ShowParamDialog;

// One device of the topology: its icon with name and id below, movable and selectable.
// The origin is the icon's centre.
class GraphicsItemDevice : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    GraphicsItemDevice(double x, double y, const DeviceRecord &record, const QPixmap &icon,
                       int themeIndex);
    ~GraphicsItemDevice() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override;
    int type() const override;

    void SetThemeIndex(int index);
    void Blowup();
    void Shrink();

    // Creates the parameter dialog when there is none, then shows it themed or hides it.
    void ShowParamDlg(bool show, const QString &themeName);
    // Creates the parameter dialog when there is none, without showing or hiding it.
    void CreateParamDlg();
    // Closes the parameter dialog (which saves its tree) and destroys it; called before the
    // tree goes away.
    void DestroyParamDlg();

    // Load state of the parameter tree; readers call WaitParamLoaded before using paramRoot.
    void SetLoadState(const QSharedPointer<ParamLoadState> &state);
    bool IsParamLoaded() const;
    void WaitParamLoaded() const;

    // Label below the icon: name, then the id in square brackets on a second line.
    QString LabelText() const;
    // Font of the label: "宋体" at fontSize points.
    QFont LabelFont() const;
    // The band below the icon that the label is drawn into: as wide as the icon, or as the
    // label where that is wider, centred under the icon.
    QRect LabelBand() const;
    // What paint covers: the icon and the label band (the band lies outside boundingRect).
    QRectF DrawnRect() const;
    // The device's record as it was at construction, parameter tree root included.
    const DeviceRecord &Record() const;

    QPixmap icon;
    int iconSize = 85;
    int fontSize = 10;
    int themeIndex = 0;
    ShowParamDialog *paramDialog = nullptr;

signals:
    void SendUpdateDevicePos();
    void SendUpdateLine();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void UpdateLabelBand();

    DeviceRecord m_record;
    QRect m_labelBand;
    QSharedPointer<ParamLoadState> m_loadState;
};

} // namespace tessaran
