#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>
class QMenu;
class QStandardItem;
class QStandardItemModel;

namespace tessaran {

class ParamMenuModel;
class ParamNode;

// The entry tree of the parameter page. Its context menu adds children to and deletes
// entries from the device's parameter tree; the page rebuilds its items afterwards.
class TreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TreeView(QWidget *parent = nullptr);
    ~TreeView() override;

    void SetItemModel(QStandardItemModel *model);
    void SetMenuModel(ParamMenuModel *model, ParamNode *root);
    void SetItemDrag(bool enabled);

    // Path of an item: the texts from the top-level item down, joined by ".". The top-level
    // item (the device) stands first as "DEVICE": the first element of a path is never
    // compared, and a device name may hold "." or the characters of the selector language.
    static QString ItemPath(const QStandardItem *item);
    // A default "<start>AUTO_INCREASE..." becomes the next free number from <start> among
    // the values of the parameter in the children of the parent node; others stay as they are.
    static QString ResolveDefault(const ParamNode *root, const QString &parentPath,
                                  const QString &paramName, const QString &defaultValue);
    static QString NextFreeValue(const ParamNode *root, const QString &parentPath,
                                 const QString &paramName, const QString &startText);

signals:
    void updateTree();
    void updateMenuData(int change);
    void updateShowMsg(QString text);

public slots:
    void AddItem();
    void RemoveItem();
    void OnTreeviewCustomRequeset(const QPoint &pos);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QMenu *CreateContextMenu(const QPoint &pos);
    QStandardItem *PressedItem() const;
    int NextFreeSuffix(const QString &path, const QString &base) const;
    bool AddChildWithDefaults(const QString &parentPath, const QString &childName);

    bool itemDrag = false;
    QPersistentModelIndex pressedIndex;
    QStandardItemModel *itemModel = nullptr;
    ParamMenuModel *menuModel = nullptr;
    ParamNode *deviceRoot = nullptr;
};

} // namespace tessaran
