/*
 * Draws a device as an icon centred on the item's origin with a two-line label under it, and
 * manages the device's parameter dialog. The geometry follows from iconSize and fontSize: Blowup
 * and Shrink change both and then renew the stored label band, which paint and DrawnRect use. The
 * dialog is built on first need, after the parameter tree has loaded, and stays until
 * DestroyParamDlg. Dragging is announced by signals, while itemChange keeps the position inside
 * the scene.
 */
#include "tessaran/scene/GraphicsItemDevice.h"

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/ParamLoadState.h"
#include "tessaran/params/ShowParamDialog.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionGraphicsItem>

#include <climits>

namespace tessaran {

GraphicsItemDevice::GraphicsItemDevice(double x, double y, const DeviceRecord &record,
                                       const QPixmap &icon, int themeIndex)
    : QObject(nullptr), QGraphicsItem(nullptr), m_record(record)
{
    setPos(x, y);
    this->icon = icon;
    this->themeIndex = themeIndex;
    setFlag(QGraphicsItem::ItemIsMovable);
    setFlag(QGraphicsItem::ItemIsSelectable);
    // Needed for itemChange to see position changes and keep the item inside the scene.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    UpdateLabelBand();
}

GraphicsItemDevice::~GraphicsItemDevice() = default;

QRectF GraphicsItemDevice::boundingRect() const
{
    // Integer halving puts the odd pixel on the right and bottom: size 85 gives -42 to 43.
    const int half = iconSize / 2;
    return QRectF(-half, -half, iconSize, iconSize);
}

QString GraphicsItemDevice::LabelText() const
{
    return m_record.device_name + QStringLiteral("\n[%1]").arg(m_record.id);
}

QFont GraphicsItemDevice::LabelFont() const
{
    return QFont(QString::fromUtf8("宋体"), fontSize, 50, false);
}

QRect GraphicsItemDevice::LabelBand() const
{
    return m_labelBand;
}

void GraphicsItemDevice::UpdateLabelBand()
{
    const int half = iconSize / 2;
    // A QRect made from two corners includes both: for size 85, x runs from -42 to 43 and y from
    // 42 to 83, so the band is 86 wide and 42 high.
    m_labelBand = QRect(QPoint(-half, half), QPoint(iconSize - half, 2 * half - 1));
    // At font size 0 no label is drawn, so there is no text to measure.
    if (fontSize <= 0)
        return;
    // A name wider than the icon gets a wider band, with a pixel to spare on each side, so
    // that none of it is cut off.
    const QRect text = QFontMetrics(LabelFont()).boundingRect(QRect(), Qt::AlignHCenter | Qt::AlignTop, LabelText());
    // A text 100 wide in a band 86 wide gives grow = 16, so each side moves out by 8 and the band
    // becomes 102 wide. An odd grow puts the extra pixel on the left.
    const int grow = text.width() + 2 - m_labelBand.width();
    if (grow > 0)
        m_labelBand.adjust(-(grow + 1) / 2, 0, grow - (grow + 1) / 2, 0);
    // Only the bottom edge moves, so the label still starts at the icon's lower edge.
    if (text.height() > m_labelBand.height())
        m_labelBand.setHeight(text.height());
}

QRectF GraphicsItemDevice::DrawnRect() const
{
    return fontSize > 0 ? boundingRect() | QRectF(LabelBand()) : boundingRect();
}

void GraphicsItemDevice::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                               QWidget *widget)
{
    Q_UNUSED(widget);
    const int size = iconSize;
    const int half = size / 2;
    painter->drawPixmap(QRect(-half, -half, size, size), icon, icon.rect());

    const QPen textPen(ThemeColor(themeIndex));
    if (fontSize > 0) {
        painter->setFont(LabelFont());
        painter->setPen(textPen);
        painter->drawText(LabelBand(), Qt::AlignHCenter | Qt::AlignTop, LabelText());
    }

    if (option && (option->state & QStyle::State_Selected)) {
        // Half the default pen width of 1 moves the frame 0.5 inwards, so its stroke stays within
        // boundingRect.
        const qreal inset = textPen.widthF() / 2;
        painter->setPen(QPen(QBrush(Qt::red), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect().adjusted(inset, inset, -inset, -inset));
    }
}

int GraphicsItemDevice::type() const
{
    // Lets qgraphicsitem_cast recognise the item.
    return Type;
}

void GraphicsItemDevice::SetThemeIndex(int index)
{
    themeIndex = index;
    update();
}

void GraphicsItemDevice::Blowup()
{
    // Has to come before iconSize changes: boundingRect depends on it, and the scene needs the old
    // area for its index and for repainting.
    prepareGeometryChange();
    // A size above half of INT_MAX stays as it is, since doubling it would overflow.
    if (iconSize <= INT_MAX / 2)
        iconSize *= 2;
    if (fontSize <= INT_MAX / 2)
        fontSize *= 2;
    UpdateLabelBand();
}

void GraphicsItemDevice::Shrink()
{
    prepareGeometryChange();
    // Integer division: the icon goes 85, 42, 21, the font 10, 5, 2, 1, 0; at font size 0 paint
    // leaves the label out.
    iconSize /= 2;
    fontSize /= 2;
    UpdateLabelBand();
}

void GraphicsItemDevice::CreateParamDlg()
{
    if (paramDialog)
        return;
    // Waits before the tree's root is handed over, so the dialog does not start on a tree still
    // being loaded.
    WaitParamLoaded();
    auto *context = new ZoDeviceRecord;
    context->id = m_record.id;
    context->device_type = m_record.device_type;
    context->device_name = m_record.device_name;
    context->device_SNCode = m_record.device_SNcode;
    context->paramdata = m_record.paramdata;
    context->root = m_record.paramRoot;
    // The dialog has no parent widget, so DestroyParamDlg has to delete it.
    paramDialog = new ShowParamDialog(context, nullptr);
    // Done before the first show, because changing the window flags hides a visible widget.
    paramDialog->setWindowFlags(Qt::WindowStaysOnTopHint);
}

void GraphicsItemDevice::ShowParamDlg(bool show, const QString &themeName)
{
    CreateParamDlg();
    if (show) {
        paramDialog->SetTheme(themeName);
        paramDialog->show();
    } else {
        paramDialog->hide();
    }
}

void GraphicsItemDevice::DestroyParamDlg()
{
    if (!paramDialog)
        return;
    paramDialog->close();
    delete paramDialog;
    // Null makes CreateParamDlg build a new dialog the next time one is wanted.
    paramDialog = nullptr;
}

void GraphicsItemDevice::SetLoadState(const QSharedPointer<ParamLoadState> &state)
{
    m_loadState = state;
}

bool GraphicsItemDevice::IsParamLoaded() const
{
    // Without a load state the tree counts as loaded, and WaitParamLoaded returns at once.
    return !m_loadState || m_loadState->IsLoaded();
}

void GraphicsItemDevice::WaitParamLoaded() const
{
    if (m_loadState)
        m_loadState->WaitLoaded();
}

void GraphicsItemDevice::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    emit SendUpdateLine();
    QGraphicsItem::mouseMoveEvent(event);
}

void GraphicsItemDevice::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    emit SendUpdateDevicePos();
    QGraphicsItem::mouseReleaseEvent(event);
}

QVariant GraphicsItemDevice::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change is reported before the move, and the returned point takes the place of the
    // proposed one. With a scene rect from (0, 0) to (1000, 800), a drag to (1200, -5) ends at
    // (1000, 0). The limit applies to the icon's centre, so part of the icon may reach over the
    // edge.
    if (change == ItemPositionChange && scene()) {
        const QPointF proposed = value.toPointF();
        const QRectF rect = scene()->sceneRect();
        if (!rect.contains(proposed)) {
            return QPointF(qMin(qMax(proposed.x(), rect.left()), rect.left() + rect.width()),
                           qMin(qMax(proposed.y(), rect.top()), rect.top() + rect.height()));
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

const DeviceRecord &GraphicsItemDevice::Record() const
{
    return m_record;
}

} // namespace tessaran
