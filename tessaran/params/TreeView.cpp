/*
 * Tree widget whose context menu adds and removes nodes of a device's parameter tree and whose
 * items can be dragged out as text. A right click or a drag records the index under the cursor,
 * and AddItem and RemoveItem act on that index. They turn the item into a dotted path, change the
 * ParamNode tree and then emit updateMenuData. The item model is not changed here, so a receiver
 * has to rebuild it. Adding and deleting are offered once SetItemModel and SetMenuModel have been
 * called.
 */
#include "tessaran/params/TreeView.h"

#include "tessaran/model/ParamDefinition.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tessaran/model/ParamMenuNode.h"
#include "tessaran/model/ParamNode.h"

#include <QCursor>
#include <QDataStream>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace tessaran {

namespace {

const QString HardwareEntry = QStringLiteral("硬件配置");
const QString AutoIncrease = QStringLiteral("AUTO_INCREASE");
const int SuffixCandidates = 49;

} // namespace

TreeView::TreeView(QWidget *parent)
    : QTreeView(parent)
{
    setAlternatingRowColors(false);
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMinimumWidth(130);
    setMaximumHeight(1000);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setEnabled(true);
    connect(this, &QWidget::customContextMenuRequested, this, &TreeView::OnTreeviewCustomRequeset);
}

TreeView::~TreeView() = default;

void TreeView::SetItemModel(QStandardItemModel *model)
{
    itemModel = model;
}

void TreeView::SetMenuModel(ParamMenuModel *model, ParamNode *root)
{
    menuModel = model;
    deviceRoot = root;
}

void TreeView::SetItemDrag(bool enabled)
{
    itemDrag = enabled;
}

// Joins the item texts from the top down with dots, except that the top item counts as "DEVICE"
// whatever its text. An item "板卡0" under "硬件配置" below the top item gives "DEVICE.硬件配置.板卡0"; a null
// item gives an empty string.
QString TreeView::ItemPath(const QStandardItem *item)
{
    if (!item)
        return QString();
    QString path = item->parent() ? item->text() : QStringLiteral("DEVICE");
    for (const QStandardItem *ancestor = item->parent(); ancestor; ancestor = ancestor->parent())
        path = (ancestor->parent() ? ancestor->text() : QStringLiteral("DEVICE")) + QLatin1Char('.') + path;
    return path;
}

QString TreeView::ResolveDefault(const ParamNode *root, const QString &parentPath,
                                 const QString &paramName, const QString &defaultValue)
{
    const int position = defaultValue.indexOf(AutoIncrease);
    // Both a missing marker (-1) and one at the very start (0) leave the default as it is. For
    // "5AUTO_INCREASE" the position is 1, so counting starts from "5".
    if (position <= 0)
        return defaultValue;
    return NextFreeValue(root, parentPath, paramName, defaultValue.left(position));
}

// Finds the smallest number from the start upwards that no child of the parent holds for the
// parameter: with start 1 and values 1, 2 and 4 the result is 3. Text that is not a number counts
// from 0, and a negative number is returned unchanged. Values are compared as text, so "03" does
// not block 3.
QString TreeView::NextFreeValue(const ParamNode *root, const QString &parentPath,
                                const QString &paramName, const QString &startText)
{
    bool isNumber = false;
    const qlonglong start = startText.toLongLong(&isNumber);
    if (isNumber && start < 0)
        return startText;
    QStringList taken;
    const ParamNode *parent = root ? root->FindNode(parentPath.split(QLatin1Char('.')), 0) : nullptr;
    if (parent) {
        for (const ParamNode *sibling : parent->children)
            taken.append(sibling->params.value(paramName.trimmed()));
    }
    qlonglong candidate = isNumber ? start : 0;
    while (taken.contains(QString::number(candidate)))
        ++candidate;
    return QString::number(candidate);
}

QStandardItem *TreeView::PressedItem() const
{
    if (!itemModel || !pressedIndex.isValid())
        return nullptr;
    return itemModel->itemFromIndex(pressedIndex);
}

// The caller owns the returned menu, which is empty when the entry has no usable action. Of a
// node's actions just the first one counts.
QMenu *TreeView::CreateContextMenu(const QPoint &pos)
{
    pressedIndex = indexAt(pos);
    auto *menu = new QMenu(this);
    if (!pressedIndex.isValid()) {
        menu->addAction(tr("update"), this, &TreeView::updateTree);
        return menu;
    }
    QStandardItem *item = PressedItem();
    ParamMenuNode *node = (menuModel && item) ? menuModel->FindNode(ItemPath(item)) : nullptr;
    if (!node || node->actions.isEmpty())
        return menu;
    const QString action = node->actions.first().trimmed();
    if (action == QLatin1String("ADD"))
        menu->addAction(tr("添加"), this, &TreeView::AddItem);
    else if (action == QLatin1String("DELETE"))
        menu->addAction(tr("删除"), this, &TreeView::RemoveItem);
    return menu;
}

void TreeView::OnTreeviewCustomRequeset(const QPoint &pos)
{
    QMenu *menu = CreateContextMenu(pos);
    menu->exec(QCursor::pos());
    delete menu;
}

// Gaps are filled first: with "板卡0" and "板卡2" present the result is 1. When suffixes 0 to 48 are
// taken it is -1, and AddItem then adds nothing.
int TreeView::NextFreeSuffix(const QString &path, const QString &base) const
{
    QStringList names;
    if (deviceRoot)
        deviceRoot->GetChildNames(path, names);
    for (int i = 0; i < SuffixCandidates; ++i) {
        if (!names.contains(base + QString::number(i)))
            return i;
    }
    return -1;
}

// Returns true also when the menu has no entry for the new child; the node then gets no defaults.
// Defaults resolve against the parent, since the numbering compares siblings.
bool TreeView::AddChildWithDefaults(const QString &parentPath, const QString &childName)
{
    ParamNode *child = deviceRoot ? deviceRoot->AddChild(parentPath, childName) : nullptr;
    if (!child)
        return false;
    ParamMenuNode *node = menuModel ? menuModel->FindNode(parentPath + QLatin1Char('.') + childName) : nullptr;
    if (!node)
        return true;
    for (const ParamDefinition *definition : qAsConst(node->definitions)) {
        if (!definition || definition->name.isEmpty())
            continue;
        child->SetParam(definition->name, ResolveDefault(deviceRoot, parentPath, definition->name,
                                                         definition->defaultValue));
    }
    return true;
}

void TreeView::AddItem()
{
    QStandardItem *item = PressedItem();
    if (!item)
        return;
    const QString path = ItemPath(item);
    const QString name = item->text();
    // Children of the hardware entry are named like "板卡0"; below other entries the name is the
    // bare number.
    const QString base = name == HardwareEntry ? QStringLiteral("板卡") : QString();
    const int suffix = NextFreeSuffix(path, base);
    if (suffix < 0)
        return;
    const QString child = base + QString::number(suffix);
    if (!AddChildWithDefaults(path, child))
        return;
    emit updateShowMsg(tr("添加了%1.%2").arg(name, child));
    emit updateMenuData(1);
}

void TreeView::RemoveItem()
{
    QStandardItem *item = PressedItem();
    if (!item)
        return;
    const QString name = item->text();
    QStandardItem *parent = item->parent();
    emit updateShowMsg(tr("正在尝试删除%1%2").arg(parent ? parent->text() : QString(), name));
    // A top item has no parent and is not removed, though both signals are still sent.
    if (parent && deviceRoot)
        deviceRoot->RemoveChild(ItemPath(parent), name);
    emit updateMenuData(0);
}

void TreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (!itemDrag || !(event->buttons() & Qt::LeftButton))
        return;
    pressedIndex = indexAt(event->pos());
    QStandardItem *item = PressedItem();
    if (!item || !item->parent())
        return;
    QPixmap pixmap = item->icon().pixmap(32, 32, QIcon::Normal, QIcon::Off);
    if (!pixmap.isNull())
        pixmap = pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    // The payload is the item's text as QDataStream writes a QString, despite the type name used
    // below; a drop target has to read it back with QDataStream.
    stream << item->text();
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("itemImage"), payload);
    // The drag takes over the mime data, and Qt deletes the drag object itself after exec.
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

} // namespace tessaran
