/*
 * Shows one device as a tree of menu entries with a parameter table, and stores the changes made
 * there. SetDevice comes before InitUi, because the view and the table work on the parameter tree
 * and menu model it sets. An edit goes from the cell editor through StoreEditedValue into the
 * parameter tree, which updates dependent values, redraws table and tree, and queues a save. Saves
 * run one at a time in the order of m_saveQueue, each with the JSON text taken when it was queued.
 * ShowFinishMsg closes one save and starts the next.
 */
#include "tessaran/params/FirstPage.h"
#include "ui_FirstPage.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/model/ParamCondition.h"
#include "tessaran/model/ParamDefinition.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamMenuModel.h"
#include "tessaran/model/ParamMenuNode.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/params/ParamTableStyle.h"
#include "tessaran/params/TreeView.h"
#include "tessaran/params/UpdateThread.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QComboBox>
#include <QDateTime>
#include <QJsonDocument>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWizard>

namespace tessaran {

namespace {

// These texts are keys compared with parameter names and menu entries, so they must match the data
// and are not passed through tr.
const QString SlotParam = QStringLiteral("物理槽位");
const QString BoardTypeParam = QStringLiteral("板卡类型");
const QString HardwareEntry = QStringLiteral("硬件配置");

// The parent of a.b.c is a.b; a path without a dot has an empty parent.
QString ParentPath(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.left(dot);
}

// A name with exactly one "-" is shown by its first part.
QString ShownName(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('-'));
    return parts.size() == 2 ? parts.first() : name;
}

// For the path dev.a, the text PARENT.b:ip becomes dev.b:ip.
QString WithPaths(QString text, const QString &path)
{
    text.replace(QLatin1String("THIS"), path);
    text.replace(QLatin1String("PARENT"), ParentPath(path));
    return text;
}

// Slots a board type may take: the control board SCU only 5 and 6, LUU and PCU all
// others; no slot is offered for any other type.
bool SlotAllowed(const QString &boardType, const QString &slot)
{
    const bool controlSlot = slot == QLatin1String("5") || slot == QLatin1String("6");
    if (boardType == QLatin1String("LUU") || boardType == QLatin1String("PCU"))
        return !controlSlot;
    if (boardType == QLatin1String("SCU"))
        return controlSlot;
    return false;
}

// Parameter JSON that is there but cannot be read as a tree.
bool IsUnreadableJson(const QString &text)
{
    // Blank text means nothing is stored yet and does not count as unreadable. Valid JSON whose
    // top level is not an array does, because the tree is saved as an array.
    return !text.trimmed().isEmpty() && !QJsonDocument::fromJson(text.toUtf8()).isArray();
}

} // namespace

FirstPage::FirstPage(QWidget *parent)
    : QWizardPage(parent)
    , m_pUi(new Ui::FirstPage)
{
    m_pUi->setupUi(this);
    setButtonText(QWizard::NextButton, tr("下一页>"));
    setButtonText(QWizard::BackButton, tr("<上一页"));
    setButtonText(QWizard::CancelButton, tr("关 闭"));
}

FirstPage::~FirstPage()
{
    // Saves still queued are stored in order before the page goes.
    for (UpdateThread *thread : qAsConst(m_saveQueue)) {
        // At most the front thread has been started; those behind it are started here, each after
        // the one before has ended. A front thread that has finished but is still queued is not
        // run a second time.
        if (!thread->isRunning() && !thread->isFinished())
            thread->start();
        thread->wait();
        delete thread;
    }
    delete m_pUi;
}

// Copies the record's texts but keeps its tree pointer, so the tree must outlive the use of this
// page. A null record changes nothing.
void FirstPage::SetDevice(ZoDeviceRecord *record)
{
    if (!record)
        return;
    deviceName = record->device_name;
    deviceType = record->device_type;
    deviceSN = record->device_SNCode;
    deviceRoot = record->root;
    m_storedJsonUnreadable = IsUnreadableJson(record->paramdata);
    menuModel.reset(new ParamMenuModel(deviceType));
}

// Creates a new item model and a new set of connections on each call, so it is meant to run once
// per page, after SetDevice.
void FirstPage::InitUi()
{
    itemModel = new QStandardItemModel(this);
    m_pUi->treeView->setModel(itemModel);
    m_pUi->treeView->SetItemModel(itemModel);
    // The view gets the plain pointer of the menu model, which SetDevice replaces and destroys
    // when it is called again.
    m_pUi->treeView->SetMenuModel(menuModel.get(), deviceRoot);
    m_pUi->treeView->setStyleSheet(QStringLiteral("QHeaderView::section{background:transparent;}"));
    InitParamTable();
    connect(m_pUi->saveButton, &QPushButton::clicked, this, &FirstPage::SaveCurrData);
    // Building the items also adds missing nodes to the parameter tree, so it comes before the
    // save at the end, which then includes them.
    RebuildTreeModel();
    connect(m_pUi->treeView, &TreeView::updateMenuData, this, &FirstPage::RefreshMenuAndParmData);
    connect(m_pUi->treeView, &TreeView::updateTree, this, &FirstPage::UpdateParamModel);
    connect(m_pUi->treeView, &TreeView::updateShowMsg, this, &FirstPage::ShowInfoMsg);
    connect(m_pUi->treeView, &QAbstractItemView::clicked, this, &FirstPage::OnTreeViewClicked);
    connect(m_pUi->treeView, &QAbstractItemView::doubleClicked, this, &FirstPage::OnTreeViewClicked);
    connect(m_pUi->paramTable, &QTableWidget::itemClicked, this, &FirstPage::doubleClickItem);
    connect(m_pUi->paramTable, &QTableWidget::itemDoubleClicked, this, &FirstPage::doubleClickItem);
    connect(m_pUi->paramTable, &QTableWidget::itemSelectionChanged, this, &FirstPage::SelectChanged);
    if (m_storedJsonUnreadable)
        AppendStatusLine(tr("已保存的参数数据无法读取,原数据保持不变,修改参数后将被覆盖!"), true);
    StartSaveThread();
}

void FirstPage::InitParamTable()
{
    StyleParamTable(m_pUi->paramTable, tr("table"), {tr("名称"), tr("参数值")}, QStringLiteral("transparent"));
    m_pUi->paramTable->setFrameShape(QFrame::NoFrame);
}

// QWizard calls this before it leaves the page forward. The open edit is stored, and the page
// never holds the user back.
bool FirstPage::validatePage()
{
    CommitOpenEditor();
    return true;
}

// Clearing the table drops an edit that is still open. On the Next button validatePage has run
// before this, so the edit is already stored by then.
int FirstPage::nextId() const
{
    // The wizard asks for the next page when it lays out its buttons and when the user
    // moves on; the table is empty whenever this page is entered again.
    const_cast<FirstPage *>(this)->ResetParamTable();
    return 1;
}

void FirstPage::ResetParamTable()
{
    // The editor is looked up by its cell, so it is closed while that cell still exists. Its text
    // is not stored.
    CloseEditors();
    pendingEdit = false;
    m_pUi->paramTable->clear();
    // clear also removes the header texts, so they are set again.
    m_pUi->paramTable->setHorizontalHeaderLabels({tr("名称"), tr("参数值")});
    m_pUi->paramTable->setRowCount(0);
}

QStandardItem *FirstPage::CurrentTreeItem() const
{
    const QModelIndex index = m_pUi->treeView->currentIndex();
    return (itemModel && index.isValid()) ? itemModel->itemFromIndex(index) : nullptr;
}

// A missing condition, or one without a parameter name, holds. For the path dev.board the object
// "parent" reads from dev, an empty object or "this" from dev.board, and other texts are used as
// paths themselves. The parameter "show" holds without reading a value. Otherwise deviceRoot must
// be set.
bool FirstPage::ConditionHolds(const QString &path, const ParamCondition *condition) const
{
    if (!condition || condition->parameter.isEmpty())
        return true;
    QString object = condition->object;
    if (object.isEmpty() || object == QLatin1String("this"))
        object = path;
    else if (object == QLatin1String("parent"))
        object = ParentPath(path);
    if (condition->parameter.trimmed() == QLatin1String("show"))
        return true;
    return condition->Contains(deviceRoot->GetParam(object, condition->parameter));
}

void FirstPage::RebuildTreeModel()
{
    if (!itemModel || !deviceRoot || !menuModel)
        return;
    // Clearing the model makes its indexes and item pointers invalid, so the selection is kept as
    // row numbers. For the same reason currentItem has to be fetched again after a rebuild.
    SaveIndexPath(m_pUi->treeView->currentIndex());
    itemModel->clear();
    itemModel->setHorizontalHeaderLabels({QStringLiteral("设备信息")});
    auto *top = new QStandardItem(deviceRoot->name);
    itemModel->appendRow(top);
    const QString topPath = TreeView::ItemPath(top);
    for (const ParamMenuNode *entry : qAsConst(menuModel->root.children)) {
        if (!entry || entry->text == QLatin1String("*"))
            continue;
        // AddChild does nothing when the node exists, so a rebuild keeps the stored values.
        deviceRoot->AddChild(topPath, entry->text);
        // The flag stays set for the whole subtree of this entry. For these two device types the
        // nodes below it are shown but not created by the rebuild.
        skipAutoCreate = entry->text == HardwareEntry
                         && (deviceType == QLatin1String("net_01_4gbasestation")
                             || deviceType == QLatin1String("net_02_4gcorenet"));
        BuildMenuItems(top, entry);
    }
    const QModelIndex restored = RestoredIndex();
    m_pUi->treeView->setCurrentIndex(restored.isValid() ? restored : top->index());
    m_pUi->treeView->expandAll();
    update();
}

// Adds an item for the entry and, by recursion, for what lies below it. An entry whose condition
// fails is left out with its whole subtree.
void FirstPage::BuildMenuItems(QStandardItem *parent, const ParamMenuNode *entry)
{
    if (!entry)
        return;
    const QString path = TreeView::ItemPath(parent) + QLatin1Char('.') + entry->text;
    if (!ConditionHolds(path, &entry->condition))
        return;
    auto *item = new QStandardItem(entry->text);
    parent->appendRow(item);
    bool hasRegularChild = false;
    for (const ParamMenuNode *child : entry->children) {
        if (!child || child->text == QLatin1String("*"))
            continue;
        hasRegularChild = true;
        // The node is added before the child's own condition is tested, so an entry that is not
        // shown can still have a node.
        if (!skipAutoCreate)
            deviceRoot->AddChild(path, child->text);
        BuildMenuItems(item, child);
    }
    if (hasRegularChild)
        return;
    // Entries without regular children show the tree's own children, each under the
    // menu entry of its name or the template "*".
    QStringList names;
    deviceRoot->GetChildNames(path, names);
    for (const QString &name : qAsConst(names)) {
        ParamMenuNode standIn;
        if (ParamMenuNode *found = menuModel->FindNode(path + QLatin1Char('.') + name))
            standIn.CopyFrom(*found);
        // Set after the copy, so the item carries the name of the real node and not the template's
        // text. The local entry is enough, since the item takes over just the text.
        standIn.text = name;
        BuildMenuItems(item, &standIn);
    }
}

void FirstPage::SaveIndexPath(const QModelIndex &index)
{
    // Rows are stored from the selected item up to the top: row 2 below row 1 below the top item
    // gives 2, 1, 0.
    savedRowPath.clear();
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        savedRowPath.append(i.row());
}

QModelIndex FirstPage::RestoredIndex() const
{
    QStandardItem *item = itemModel->item(0);
    if (!item)
        return QModelIndex();
    // Starts at the second to last number, because the last one is the top item already held. The
    // walk goes down until a row no longer exists, so a removed entry leaves its nearest remaining
    // ancestor selected. With nothing saved the top item is returned.
    for (int k = savedRowPath.size() - 2; k >= 0; --k) {
        QStandardItem *child = item->child(savedRowPath.at(k), 0);
        if (!child)
            break;
        item = child;
    }
    return item->index();
}

QString FirstPage::DefaultValue(const QString &path, const ParamDefinition *definition) const
{
    return TreeView::ResolveDefault(deviceRoot, ParentPath(path), definition->name,
                                    definition->defaultValue);
}

// Fills the table for the current entry and also writes to the parameter tree. Without a current
// item or definitions, the table stays as it was.
void FirstPage::ShowNodeParams()
{
    currentItem = CurrentTreeItem();
    if (!currentItem || !menuModel)
        return;
    const QString path = TreeView::ItemPath(currentItem);
    const QList<ParamDefinition *> *definitions = menuModel->GetDefinitions(path);
    if (!definitions)
        return;
    CloseEditors();
    QTableWidget *table = m_pUi->paramTable;
    table->clear();
    table->setRowCount(definitions->size());
    table->setHorizontalHeaderLabels({tr("名称"), tr("参数值")});
    int row = 0;
    for (const ParamDefinition *definition : *definitions) {
        // A definition that did not parse has no name and holds no value.
        if (!definition || definition->name.isEmpty())
            continue;
        if (!ConditionHolds(path, definition->condition))
            continue;
        QString value = deviceRoot->GetParam(path, definition->name);
        // An empty stored value counts as not set and is replaced by the default.
        if (value.isEmpty())
            value = DefaultValue(path, definition);
        table->setItem(row, 0, new QTableWidgetItem(ShownName(definition->name)));
        table->setItem(row, 1, new QTableWidgetItem(value));
        // The row advances for shown parameters only, so they stay together at the top and the
        // rows of skipped definitions remain blank below.
        ++row;
        currentPath = path;
        // The value is written back at once, so a default becomes part of the tree and the
        // conditions of later definitions can already read it.
        deviceRoot->SetParamByPath(path, definition->name, value);
        const ParamDefinition *found = menuModel->FindDefinition(path, definition->name);
        // The lookup result is used only when its name is exactly the one asked for.
        if (found && found->name == definition->name)
            UpdateDependents(path, found);
    }
}

// Gives each parameter that depends on this one a new value, replacing what it held. The value is
// the first text its FROM_ expression yields, or else its default. Dependents of the dependents
// are not followed. The definition must not be null.
void FirstPage::UpdateDependents(const QString &path, const ParamDefinition *definition)
{
    for (const QString &dependent : definition->dependents) {
        const QStringList parts = WithPaths(dependent, path).split(QLatin1Char(':'));
        if (parts.size() < 2)
            continue;
        const QString dependentPath = parts.at(0);
        const QString dependentName = parts.at(1);
        const ParamDefinition *target = menuModel->FindDefinition(dependentPath, dependentName);
        // A target without listed values is left as it is, since its first entry is read next.
        if (!target || target->values.isEmpty())
            continue;
        const QString source = target->values.first();
        QString value = DefaultValue(dependentPath, target);
        if (source.contains(QLatin1String("FROM_"))) {
            QStringList derived;
            deviceRoot->GetValueList(WithPaths(source, dependentPath), derived);
            if (!derived.isEmpty())
                value = derived.first();
        }
        deviceRoot->SetParamByPath(dependentPath, dependentName, value);
    }
}

void FirstPage::OnTreeViewClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (pendingEdit) {
        // The edit is stored under m_editPath, the entry it was opened for, although the view has
        // already moved to the clicked one.
        pendingEdit = false;
        CommitPendingEdit();
    }
    // A commit rebuilds the items; the view's current index is the clicked entry again.
    currentItem = CurrentTreeItem();
    ShowNodeParams();
    SaveIndexPath(m_pUi->treeView->currentIndex());
}

// Runs for single and double clicks, so one click on a value opens its editor. The name column
// cannot be edited.
void FirstPage::doubleClickItem(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    const int column = item->column();
    if (column == 0)
        return;
    currentItem = CurrentTreeItem();
    if (!currentItem)
        return;
    // The open editor is found by its cell, so the cell changes only once it is closed.
    CloseEditors();
    pendingEdit = false;
    editRow = row;
    editColumn = column;
    currentPath = TreeView::ItemPath(currentItem);
    const QTableWidgetItem *nameItem = m_pUi->paramTable->item(row, 0);
    const QString name = nameItem ? nameItem->text() : QString();
    const ParamDefinition *definition = menuModel->FindDefinition(currentPath, name);
    if (!definition)
        return;
    editText = item->text();
    // Path and name of the edit are kept apart from currentPath, which ShowNodeParams overwrites
    // when it fills the table.
    m_editPath = currentPath;
    m_editName = name;
    if (definition->kind == ParamDefinition::KindSelect)
        OpenComboEditor(definition, row, column);
    else if (definition->kind == ParamDefinition::KindEdit)
        OpenLineEditor(row, column);
}

void FirstPage::OpenComboEditor(const ParamDefinition *definition, int row, int column)
{
    pendingEdit = true;
    comboActive = true;
    auto *combo = new QComboBox;
    m_pComboEditor = combo;
    combo->setStyleSheet(QStringLiteral("QComboBox{background-color:gray;}"));
    // The table takes ownership of the combo box, which is why CloseEditors releases it through
    // the table.
    m_pUi->paramTable->setCellWidget(row, column, combo);
    if (m_editName != SlotParam) {
        for (const QString &value : definition->values) {
            if (!value.startsWith(QLatin1String("FROM_"))) {
                combo->addItem(value);
                continue;
            }
            QStringList listed;
            // The expression is copied first, because replace changes its string in place and the
            // definition is shared.
            deviceRoot->GetValueList(QString(value).replace(QLatin1String("THIS"), currentPath), listed);
            combo->addItems(listed);
        }
    } else {
        const QString boardType = deviceRoot->GetParam(currentPath, BoardTypeParam);
        for (const QString &value : definition->values) {
            if (SlotAllowed(boardType, value))
                combo->addItem(value);
        }
    }
    int current = combo->findText(editText);
    if (current < 0 && !editText.isEmpty()) {
        // A stored value outside the list stays selectable, so leaving the list untouched
        // keeps it.
        combo->insertItem(0, editText);
        current = 0;
    }
    // With an empty stored value and no match, the combo box keeps its own choice, the first item
    // if there is one, and a commit stores that.
    if (current >= 0)
        combo->setCurrentIndex(current);
    if (!definition->values.isEmpty())
        combo->showPopup();
}

void FirstPage::OpenLineEditor(int row, int column)
{
    pendingEdit = true;
    lineEditActive = true;
    auto *line = new QLineEdit(editText);
    m_pLineEditor = line;
    line->setStyleSheet(QStringLiteral(
        "QLineEdit{font-size:12px;color:white;border:1px solid rgb(70,200,50);background-color:gray;}"));
    m_pUi->paramTable->setCellWidget(row, column, line);
    line->setFocus();
}

// Takes the editors away without storing their text; a commit has to read the text before this
// runs.
void FirstPage::CloseEditors()
{
    comboActive = false;
    lineEditActive = false;
    RemoveEditor(m_pComboEditor);
    m_pComboEditor.clear();
    RemoveEditor(m_pLineEditor);
    m_pLineEditor.clear();
    update();
}

// The table keeps a pointer to each cell widget until it is removed from its cell, so an
// editor is released through the table; one the table let go already is only deleted.
void FirstPage::RemoveEditor(QWidget *editor)
{
    if (!editor)
        return;
    // Hidden first, because deleteLater removes the widget only once control is back in the event
    // loop.
    editor->hide();
    if (m_pUi->paramTable->cellWidget(editRow, editColumn) == editor)
        m_pUi->paramTable->removeCellWidget(editRow, editColumn);
    else
        editor->deleteLater();
}

void FirstPage::CommitPendingEdit()
{
    if (comboActive)
        CommitComboEdit();
    else if (lineEditActive)
        CommitLineEdit();
    CloseEditors();
}

void FirstPage::CommitComboEdit()
{
    // currentText returns its own string, so the value stays valid when the combo box is closed
    // while it is being stored.
    if (m_pComboEditor)
        StoreEditedValue(m_pComboEditor->currentText(), true);
}

void FirstPage::CommitLineEdit()
{
    if (m_pLineEditor)
        StoreEditedValue(m_pLineEditor->text(), false);
}

// Every committed edit passes through here. Dependents are updated before the table is filled
// again, so it shows their new values, and the save comes last so that its JSON holds all changes.
void FirstPage::StoreEditedValue(const QString &value, bool fromCombo)
{
    const QString path = m_editPath;
    const QString name = m_editName;
    if (path.isEmpty() || name.isEmpty())
        return;
    // Read before the write, so a combo choice left as it was does not touch the child nodes
    // below.
    const QString previous = deviceRoot->GetParam(path, name);
    deviceRoot->SetParamByPath(path, name, value);
    const ParamDefinition *definition = menuModel->FindDefinition(path, name);
    if (definition && definition->name == name)
        UpdateDependents(path, definition);
    ShowNodeParams();
    RebuildTreeModel();
    // Runs after RebuildTreeModel, which adds child nodes without testing their conditions; in the
    // other order it would bring back nodes just removed.
    if (fromCombo && value != previous)
        RebuildChildNodes(path);
    SaveEdit();
}

void FirstPage::RebuildChildNodes(const QString &path)
{
    // A selection such as a board type decides which of the entry's regular children
    // exist. Children that still belong keep their values; children the user added under
    // a template and nodes the menus do not know stay as they are.
    const ParamMenuNode *entry = menuModel->FindNode(path);
    if (!entry)
        return;
    for (const ParamMenuNode *child : entry->children) {
        if (!child || child->text == QLatin1String("*"))
            continue;
        // The condition is tested against the tree with the new value already stored. AddChild
        // leaves an existing child untouched.
        if (ConditionHolds(path + QLatin1Char('.') + child->text, &child->condition))
            deviceRoot->AddChild(path, child->text);
        else
            deviceRoot->RemoveChild(path, child->text);
    }
}

void FirstPage::SelectChanged()
{
    CommitOpenEditor();
}

void FirstPage::CommitOpenEditor()
{
    if (!pendingEdit)
        return;
    // Cleared before the commit, because the commit refills the table, and a selection change
    // during that leads back here through SelectChanged.
    pendingEdit = false;
    CommitPendingEdit();
}

void FirstPage::SaveCurrData()
{
    // Leaves before anything is disabled: without a tree no save would run, and the page is
    // enabled again only when a save ends.
    if (!deviceRoot)
        return;
    m_pUi->saveButton->setEnabled(false);
    setEnabled(false);
    if (pendingEdit) {
        pendingEdit = false;
        CommitPendingEdit();
    }
    // Queues a save even if no edit was open. SaveEdit lifts the block on unreadable data, so a
    // thread follows whose end enables the page.
    SaveEdit();
}

void FirstPage::RefreshMenuAndParmData(int change)
{
    currentItem = CurrentTreeItem();
    CloseEditors();
    pendingEdit = false;
    RebuildTreeModel();
    // The cast lets 0 and 1 through and turns negative numbers into large ones, so -1 leaves the
    // table alone.
    if (static_cast<unsigned>(change) <= 1)
        ResetParamTable();
    SaveEdit();
}

void FirstPage::UpdateParamModel()
{
    RebuildTreeModel();
    m_pUi->treeView->setModel(itemModel);
    m_pUi->treeView->SetItemModel(itemModel);
    m_pUi->treeView->expandAll();
    m_pUi->treeView->setEnabled(true);
}

void FirstPage::ShowInfoMsg(const QString &text)
{
    AppendStatusLine(text, false);
}

void FirstPage::AppendStatusLine(const QString &text, bool failure)
{
    QTextCursor cursor(m_pUi->statusText->document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the empty block the document starts with, so no blank line appears
    // above it.
    if (!m_pUi->statusText->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    if (failure)
        format.setForeground(Qt::red);
    // The format is passed with each line, so a normal line after a red one does not take over its
    // colour.
    cursor.insertText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"))
                          + QStringLiteral(" - ") + text,
                      format);
    m_pUi->statusText->setTextCursor(cursor);
}

void FirstPage::SaveEdit()
{
    // Called after a change or a save request, from when on the unreadable stored data may be
    // overwritten, as the message in InitUi announces.
    m_storedJsonUnreadable = false;
    StartSaveThread();
}

void FirstPage::StartSaveThread(bool writeCacheFile)
{
    if (!deviceRoot || m_storedJsonUnreadable) {
        // Nothing of this device is stored, but the cache file is still written when asked.
        if (writeCacheFile)
            LocalCache::GetInstance()->SaveLocalData();
        return;
    }
    // The tree is turned into text here, before the thread starts, so later edits cannot change
    // what this save stores.
    auto *thread = new UpdateThread(this, ParamJsonText(), writeCacheFile);
    connect(thread, &QThread::finished, this, &FirstPage::ShowFinishMsg);
    m_saveQueue.append(thread);
    // A thread that finds others ahead of it waits for ShowFinishMsg. After three quick edits the
    // first save runs and two wait, so an older state never replaces a newer one.
    if (m_saveQueue.size() == 1)
        thread->start();
}

bool FirstPage::SavesPending() const
{
    // A thread leaves the queue in ShowFinishMsg, so this stays true until the result of the last
    // save has been handled.
    return !m_saveQueue.isEmpty();
}

QString FirstPage::ParamJsonText() const
{
    const QJsonArray json = ParamJsonTool().NodeToJson(deviceRoot);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// The local cache is written even when the database fails; the result tells about the database
// alone.
bool FirstPage::SaveParamData(const QString &paramJson)
{
    const bool stored = DataBaseOperation::GetInstance()->SaveParamData(paramJson, deviceSN);
    LocalCache::GetInstance()->SaveLocalDeviceParam(paramJson, deviceSN);
    return stored;
}

void FirstPage::ShowFinishMsg()
{
    if (m_saveQueue.isEmpty())
        return;
    // Only the front thread is ever running, so it is the one that has finished.
    UpdateThread *finished = m_saveQueue.takeFirst();
    // The finished signal comes shortly before the thread has really ended, and a QThread must not
    // be deleted while it runs.
    finished->wait();
    const bool stored = finished->Succeeded();
    delete finished;
    if (stored)
        ShowInfoMsg(tr("数据信息更新完成"));
    else
        AppendStatusLine(tr("数据信息更新失败，请检查数据库连接！"), true);
    m_pUi->saveButton->setEnabled(true);
    setEnabled(true);
    // Started after the finished thread has left the queue, so two saves never overlap.
    if (!m_saveQueue.isEmpty())
        m_saveQueue.first()->start();
}

} // namespace tessaran
