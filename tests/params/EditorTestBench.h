#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringList>
class QTableWidget;
class QWidget;

namespace tessaran {

class FirstPage;
class TreeView;

// Drives the real widgets of the parameter editor and reaches the real database of a
// test working directory.
class EditorTestBench
{
public:
    // A small parameter menu for "device_01_lte" (boards with a port that depends on the
    // board type, dependents, an automatic slot number, a slot list filtered by board type, a
    // broken definition, a definition shown only under a condition, a name with "-", one rule).
    static QByteArray SmallConfig();
    // Writes the small menus over the shipped "ParamConfig.ini" of the working directory.
    static bool InstallSmallConfig(const QString &workDirPath);

    // Opens the working directory's SQLite database and makes one user and project current
    // for the database and the local cache.
    static bool OpenDatabase();
    static QString UserId();
    static bool InsertDevice(const QString &type, const QString &name, const QString &sn,
                             const QString &paramData = QString());
    static QString StoredParamData(const QString &sn);

    // Widgets of a page, found by their object names.
    static TreeView *Tree(QWidget *page);
    static QTableWidget *Table(QWidget *page);
    static QString StatusText(QWidget *page);

    // The item reached from the top-level item (the device) by the display texts.
    static QModelIndex FindItem(TreeView *view, const QStringList &texts);
    static bool ClickItem(TreeView *view, const QStringList &texts);
    static void ClickIndex(TreeView *view, const QModelIndex &index);
    // Row of the table whose name column shows the text; -1 when none.
    static int RowOf(QTableWidget *table, const QString &name);
    static QString ValueOf(QTableWidget *table, const QString &name);
    static bool ClickCell(QTableWidget *table, int row, int column);
    // Opens the context menu of the item (or of empty space for an invalid index) and
    // triggers the entry with the text; false when the menu has no such entry.
    static bool TriggerContextAction(TreeView *view, const QModelIndex &index, const QString &text,
                                     QStringList *offered = nullptr);
    static bool WaitForSaves(FirstPage *page);
};

} // namespace tessaran
