#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWizardPage>

#include <memory>
class QComboBox;
class QLineEdit;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTableWidgetItem;

namespace tessaran {

class ParamCondition;
class ParamDefinition;
class ParamMenuModel;
class ParamMenuNode;
class ParamNode;
class UpdateThread;
class ZoDeviceRecord;

namespace Ui {
class FirstPage;
}

// Page 0 of the parameter dialog: the device's menu entries as a tree, the parameters of
// the selected entry in a table with in-cell editors, and the saves of the device's tree
// as parameter JSON to the database and the local cache.
class FirstPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit FirstPage(QWidget *parent = nullptr);
    ~FirstPage() override;

    // Takes name, type, serial number and tree (not owned) of the record and builds the
    // menus of its device type.
    void SetDevice(ZoDeviceRecord *record);
    // Builds the entry tree and the connections, then starts the first save.
    void InitUi();
    // Empties the parameter table; the alarm page follows.
    int nextId() const override;
    // Moving on (the next button, or Enter in an editor) keeps the value being edited.
    bool validatePage() override;

    // Stores the value of an open editor, as leaving its row would.
    void CommitOpenEditor();
    // Makes the JSON of the tree now and queues its save behind the saves still running.
    // writeCacheFile: write the local cache file after this save has updated the cache.
    // While the stored JSON is unreadable nothing is saved; the cache file is still written.
    void StartSaveThread(bool writeCacheFile = false);
    QString ParamJsonText() const;
    // True while a save is running or waiting for the one before it.
    bool SavesPending() const;
    // Save thread: stores the JSON in the device's rows and in the local cache; false when
    // the database did not take it.
    bool SaveParamData(const QString &paramJson);

public slots:
    void UpdateParamModel();
    void RefreshMenuAndParmData(int change);
    void ShowInfoMsg(const QString &text);
    void OnTreeViewClicked(const QModelIndex &index);
    void doubleClickItem(QTableWidgetItem *item);
    void SelectChanged();
    void SaveCurrData();
    void ShowFinishMsg();

private:
    void InitParamTable();
    void ResetParamTable();
    void RebuildTreeModel();
    void BuildMenuItems(QStandardItem *parent, const ParamMenuNode *entry);
    void SaveIndexPath(const QModelIndex &index);
    QModelIndex RestoredIndex() const;
    QStandardItem *CurrentTreeItem() const;
    bool ConditionHolds(const QString &path, const ParamCondition *condition) const;
    void ShowNodeParams();
    void UpdateDependents(const QString &path, const ParamDefinition *definition);
    QString DefaultValue(const QString &path, const ParamDefinition *definition) const;

    void OpenComboEditor(const ParamDefinition *definition, int row, int column);
    void OpenLineEditor(int row, int column);
    void CloseEditors();
    void RemoveEditor(QWidget *editor);
    void CommitPendingEdit();
    void CommitComboEdit();
    void CommitLineEdit();
    void StoreEditedValue(const QString &value, bool fromCombo);
    void RebuildChildNodes(const QString &path);
    void AppendStatusLine(const QString &text, bool failure);
    void SaveEdit();

    Ui::FirstPage *m_pUi;
    bool comboActive = false;
    bool lineEditActive = false;
    // While the items are built: regular menu children below "硬件配置" of the types
    // "net_01_4gbasestation" and "net_02_4gcorenet" get no tree node of their own.
    bool skipAutoCreate = false;
    int editRow = 0;
    int editColumn = 0;
    bool pendingEdit = false;
    // Stored JSON that could not be read stays in place until the user changes something.
    bool m_storedJsonUnreadable = false;
    QStandardItemModel *itemModel = nullptr;
    ParamNode *deviceRoot = nullptr;
    QString deviceName;
    QString deviceSN;
    QString deviceType;
    std::unique_ptr<ParamMenuModel> menuModel;
    QString currentPath;
    QStandardItem *currentItem = nullptr;
    QPointer<QComboBox> m_pComboEditor;
    QPointer<QLineEdit> m_pLineEditor;
    QString editText;
    // Node and parameter of the open editor, taken when it opened: a commit goes there,
    // whatever entry is current by then.
    QString m_editPath;
    QString m_editName;
    QList<int> savedRowPath;
    // Saves in the order they were started; the first one is running.
    QList<UpdateThread *> m_saveQueue;
};

} // namespace tessaran
