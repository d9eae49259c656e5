#include "tessaran/archive/DataOperate.h"
#include "ui_DataOperate.h"

#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/data/StringFile.h"
#include "common/widgets/DialogSeam.h"
#include "common/widgets/MessageBoxSeam.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace tessaran {

// Archive window: the project archives of "./ConfigDatas/" -------------------------------

namespace {

const QString Extension = QStringLiteral(".qzt");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString HeaderStyle = QStringLiteral(
    "QHeaderView::section{background:lightgray;border:1px solid #E0DDDC;border-bottom:1px solid "
    "#E0DDDC;padding-left:0px;}");
const QString HorizontalBarStyle = QStringLiteral(
    "QScrollBar{background:transparent; height:10px;}QScrollBar::handle{background:lightgray; border:2px "
    "solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{"
    "background:transparent;}QScrollBar::add-line{background:transparent;}");

const QString ForbiddenNameCharacters = QStringLiteral("./\\$|#");

// The archive name of a file: its name up to the last ".qzt" (a name with the extension in
// other letters stays whole).
QString ArchiveNameOf(const QString &fileName)
{
    const int cut = fileName.lastIndexOf(Extension);
    return cut < 0 ? fileName : fileName.left(cut);
}

bool HasControlCharacter(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The name as it can be shown: control characters as "?".
QString Printable(QString name)
{
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return name;
}

// Writes the source's bytes over the target in one step: the target is either the old or
// the new file.
bool CopyReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    return out.open(QIODevice::WriteOnly) && out.write(in.readAll()) == in.size() && out.commit();
}

QTableWidgetItem *ReadOnlyItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Bound values per multi-row statement: within what SQLite and SQL Server accept.
constexpr int ValuesPerStatement = 400;

bool Exec(QSqlQuery &query, const QString &statement, const QVariantList &values, QString *errorText)
{
    if (ExecBound(query, statement, values))
        return true;
    *errorText = query.lastError().text();
    return false;
}

// "INSERT INTO table (columns) VALUES (?, ...), ..." for that many rows.
QString MultiRowInsert(const QString &table, const QStringList &columns, int rows)
{
    const QString row = QStringLiteral("(?") + QStringLiteral(", ?").repeated(columns.size() - 1) + QLatin1Char(')');
    QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    statement += row;
    for (int i = 1; i < rows; ++i)
        statement += QStringLiteral(", ") + row;
    return statement;
}

// Inserts rows in statements of several rows each, prepared once per row count; bindRow
// binds one row's values from the position given.
bool InsertRows(QSqlQuery &query, const QString &table, const QStringList &columns, int rows,
                const std::function<void(int row, int at)> &bindRow, QString *errorText)
{
    const int batch = qMax(1, ValuesPerStatement / columns.size());
    int prepared = 0;
    for (int first = 0; first < rows; first += batch) {
        const int count = qMin(batch, rows - first);
        if (count != prepared && !query.prepare(MultiRowInsert(table, columns, count))) {
            *errorText = query.lastError().text();
            return false;
        }
        prepared = count;
        for (int i = 0; i < count; ++i)
            bindRow(first + i, i * columns.size());
        if (!query.exec()) {
            *errorText = query.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

// The form is built when the window is first shown or refreshed.
void DataOperate::EnsureUi()
{
    if (m_uiReady)
        return;
    m_uiReady = true;
    ui->setupUi(this);
    setWindowTitle(tr("存档管理"));
    InitUi();
}

void DataOperate::InitUi()
{
    ui->m_dataTable->setSortingEnabled(false);
    Refresh();
    connect(ui->m_refreshBtn, &QPushButton::clicked, this, &DataOperate::Refresh);
    connect(ui->m_addBtn, &QPushButton::clicked, this, &DataOperate::Save);
    connect(ui->m_deleteBtn, &QPushButton::clicked, this, &DataOperate::Clear);
    connect(ui->m_loadBtn, &QPushButton::clicked, this, &DataOperate::LoadSave);
    connect(ui->m_exportFileBtn, &QPushButton::clicked, this, &DataOperate::ExportFile);
    connect(ui->m_importFileBtn, &QPushButton::clicked, this, &DataOperate::InportFile);
    ui->m_process->hide();
}

void DataOperate::ApplyTableStyle()
{
    QTableWidget *table = ui->m_dataTable;
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(35);
    header->setStyleSheet(HeaderStyle);
    table->setFrameShape(QFrame::StyledPanel);
    table->setShowGrid(true);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);"));
    table->horizontalScrollBar()->setStyleSheet(HorizontalBarStyle);
    table->verticalScrollBar()->setStyleSheet(
        QString(HorizontalBarStyle).replace(QStringLiteral("height:10px;"), QStringLiteral("width: 10px;")));
    table->setContextMenuPolicy(Qt::CustomContextMenu);
}

QList<int> DataOperate::SelectedRows() const
{
    QList<int> rows;
    for (const QTableWidgetItem *item : ui->m_dataTable->selectedItems()) {
        if (!rows.contains(item->row()))
            rows.append(item->row());
    }
    return rows;
}

QString DataOperate::RowName(int row) const
{
    const QTableWidgetItem *item = ui->m_dataTable->item(row, 0);
    return item ? item->text() : QString();
}

QString DataOperate::ArchivePath(const QString &name) const
{
    return QDir(m_archiveFolder).filePath(name + Extension);
}

void DataOperate::MakeArchiveFolder() const
{
    if (!QDir(m_archiveFolder).exists() && !QDir().mkpath(m_archiveFolder))
        qCWarning(lcArchive) << "the archive folder cannot be created:" << m_archiveFolder;
}

void DataOperate::Refresh()
{
    EnsureUi();
    MakeArchiveFolder();
    const QDir folder(m_archiveFolder);
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.qzt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QTableWidget *table = ui->m_dataTable;
    table->setSortingEnabled(false);
    ApplyTableStyle();
    table->clearContents();
    table->setRowCount(files.size());
    for (int row = 0; row < files.size(); ++row) {
        const QFileInfo &file = files.at(row);
        table->setItem(row, 0, ReadOnlyItem(ArchiveNameOf(file.fileName())));
        table->setItem(row, 1, ReadOnlyItem(QString::number(file.size())));
        table->setItem(row, 2, ReadOnlyItem(file.lastModified().toString(TimeFormat)));
        table->setItem(row, 3, ReadOnlyItem(file.birthTime().isValid() ? file.birthTime().toString(TimeFormat)
                                                                      : file.metadataChangeTime().toString(TimeFormat)));
    }
    table->setSortingEnabled(true);
    table->sortItems(2, Qt::DescendingOrder);
    table->setSortingEnabled(false);
}

// An archive name names a file of the folder: no path, no dot, none of the characters the
// shell would read, nothing unprintable. Empty when the name is good, else why it is not.
QString DataOperate::ArchiveNameProblem(const QString &name) const
{
    if (name.isEmpty())
        return tr("存档名不能为空");
    if (HasControlCharacter(name))
        return tr("存档名不能包含控制字符");
    for (const QChar c : name) {
        if (ForbiddenNameCharacters.contains(c))
            return tr("存档名不能包含字符[%1]").arg(c);
    }
    return QString();
}

bool DataOperate::ConfirmOverwrite(const QString &name) const
{
    const MessageBoxButtonTexts texts{{QMessageBox::Yes, tr("覆盖")}, {QMessageBox::No, tr("不覆盖")}};
    return MessageBoxSeam::Question(nullptr, tr("覆盖确认"), tr("确认将覆盖 [%1] 存档").arg(name),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No, texts)
           == QMessageBox::Yes;
}

void DataOperate::Save()
{
    QString name;
    for (;;) {
        bool ok = false;
        name = DialogSeam::GetText(this, tr("输入存档名"), tr("输入存档名:"), &ok);
        if (!ok)
            return;
        const QString problem = ArchiveNameProblem(name);
        if (problem.isEmpty())
            break;
        MessageBoxSeam::Information(this, tr("输入存档名"), problem);
    }
    if (QFileInfo::exists(ArchivePath(name)) && !ConfirmOverwrite(name))
        return;
    SaveArchive(name + Extension);
}

bool DataOperate::SaveArchive(const QString &fileName)
{
    LoadProjectRows();
    const QByteArray json = BuildArchiveJsonUtf8();
    const bool written = QDir().mkpath(m_archiveFolder) && WriteArchiveFile(fileName, {ArchiveHead(json), json});
    Refresh();
    if (!written) {
        MessageBoxSeam::Warning(this, tr("数据存档"),
                                tr("存档[%1]无法写入,请检查存档目录%2是否可写").arg(fileName, m_archiveFolder));
    }
    return written;
}

void DataOperate::LoadProjectRows()
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    m_sceneDeviceTexts.clear();
    m_mapConnectionTexts.clear();
    m_homeMapTexts.clear();
    m_configs.clear();
    database->GetSceneDeviceData(m_sceneDeviceTexts);
    database->GetMapConnectionData(m_mapConnectionTexts);
    database->AppendDevices(m_configs);
    database->GetHomeMapData(m_homeMapTexts);
    qCDebug(lcArchive).noquote() << QStringLiteral("Read --- %1---%2---%3---%4")
                              .arg(m_sceneDeviceTexts.size())
                              .arg(m_mapConnectionTexts.size())
                              .arg(m_configs.size())
                              .arg(m_homeMapTexts.size());
}

void DataOperate::LoadSave()
{
    EnsureUi();
    QTableWidget *table = ui->m_dataTable;
    if (table->rowCount() == 0) {
        close();
        return;
    }
    const QList<int> selected = SelectedRows();
    const QString name = RowName(selected.isEmpty() ? 0 : selected.first());
    QString errorText;
    QString errorTitle;
    if (!LoadArchive(name, &errorText, &errorTitle)) {
        MessageBoxSeam::Information(this, errorTitle, errorText);
        return;
    }
    NotifyReload();
}

bool DataOperate::LoadArchive(const QString &name, QString *errorText, QString *errorTitle)
{
    QString title = tr("加载存档");
    const bool loaded = ReplaceByArchive(name, errorText, &title);
    if (errorTitle)
        *errorTitle = title;
    return loaded;
}

// Reads, checks and parses the archive into the four lists; the text is held once, as UTF-8.
bool DataOperate::ReadArchive(const QString &name, QString *errorText, QString *errorTitle)
{
    const QByteArray text = ReadArchiveFile(name).toUtf8();
    int jsonAt = 0;
    switch (CheckArchiveUtf8(text, &jsonAt)) {
    case ArchiveCheck::BadPrefix:
        *errorText = tr("加载存档[%1]失败,存档不合法,请勿随意修改存档内容").arg(name);
        return false;
    case ArchiveCheck::BadDigest:
        break;
    case ArchiveCheck::Valid:
        if (ParseArchiveJsonUtf8(QByteArray::fromRawData(text.constData() + jsonAt, text.size() - jsonAt)))
            return true;
        break;
    }
    *errorTitle = tr("告警信息");
    *errorText = tr("该存档格式损坏,请勿随意手动修改存档内容");
    return false;
}

bool DataOperate::ReplaceByArchive(const QString &name, QString *errorText, QString *errorTitle)
{
    if (!ReadArchive(name, errorText, errorTitle))
        return false;
    // The scene empties itself first, so that none of its items writes the replaced project
    // back (a closing parameter dialog saves what it shows).
    emit ClearCache();
    QString failure;
    if (!ReplaceProjectRows(&failure)) {
        *errorText = tr("加载存档[%1]失败,工程保持不变:%2").arg(name, failure);
        emit SendUDP(QStringLiteral("reload:reload"));
        return false;
    }
    qCDebug(lcArchive) << "Clear All Info" << User().user_id;
    m_localCache->ClearLocalData();
    if (m_clearWorkData)
        m_clearWorkData();
    return true;
}

void DataOperate::SetWorkDataClear(std::function<void()> clear)
{
    m_clearWorkData = std::move(clear);
}

bool DataOperate::ReplaceProjectRows(QString *errorText)
{
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    if (!DbConnector::BeginWrite(db, errorText))
        return false;
    const bool ok = DeleteProjectRows(db, errorText) && InsertArchiveRows(db, errorText);
    if (ok && db.commit())
        return true;
    if (ok)
        *errorText = db.lastError().text();
    db.rollback();
    return false;
}

bool DataOperate::DeleteProjectRows(QSqlDatabase db, QString *errorText)
{
    const UserInfo_t current = DataBaseOperation::GetInstance()->CurrentUser();
    const QVariantList scope{current.user_id, current.user_projectid};
    QSqlQuery query(db);
    for (const QString &table : {QStringLiteral("MapConnection"), QStringLiteral("SceneDevice"),
                                 QStringLiteral("HomeMap")}) {
        if (!Exec(query, QStringLiteral("DELETE FROM %1 WHERE UserId = ? AND ProjectId = ?").arg(table), scope,
                  errorText))
            return false;
    }
    for (const QString &table : {QStringLiteral("tb_common_device"), QStringLiteral("tb_common_device_connection")}) {
        if (!Exec(query, QStringLiteral("DELETE FROM %1 WHERE user_id = ? AND project_id = ?").arg(table), scope,
                  errorText))
            return false;
    }
    return Exec(query, QStringLiteral("DELETE FROM MapConnection WHERE UserId = ? AND ProjectId = ?"),
                {User().user_id, QStringLiteral("work_config")}, errorText);
}

bool DataOperate::InsertArchiveRows(QSqlDatabase db, QString *errorText)
{
    const UserInfo_t current = DataBaseOperation::GetInstance()->CurrentUser();
    const QVariant user = current.user_id;
    const QVariant project = current.user_projectid;
    QSqlQuery query(db);
    const QStringList metaColumns{QStringLiteral("UserId"), QStringLiteral("ProjectId"), QStringLiteral("MetaData")};
    const QList<QPair<QString, const QStringList *>> metaTables = {
        {QStringLiteral("MapConnection"), &m_mapConnectionTexts},
        {QStringLiteral("SceneDevice"), &m_sceneDeviceTexts},
        {QStringLiteral("HomeMap"), &m_homeMapTexts}};
    for (const auto &metaTable : metaTables) {
        const QStringList &texts = *metaTable.second;
        const auto bindRow = [&](int row, int at) {
            query.bindValue(at, user);
            query.bindValue(at + 1, project);
            query.bindValue(at + 2, texts.at(row));
        };
        if (!InsertRows(query, metaTable.first, metaColumns, texts.size(), bindRow, errorText))
            return false;
    }
    const QStringList deviceColumns{QStringLiteral("device_type"), QStringLiteral("device_name"),
                                    QStringLiteral("device_SNcode"), QStringLiteral("pos_x"), QStringLiteral("pos_y"),
                                    QStringLiteral("paramdata"), QStringLiteral("user_id"),
                                    QStringLiteral("project_id")};
    const auto bindDevice = [&](int row, int at) {
        const DeviceRecord &device = m_configs.at(row);
        for (const QVariant &value : {QVariant(device.device_type), QVariant(device.device_name),
                                      QVariant(device.device_SNcode), QVariant(device.pos_x), QVariant(device.pos_y),
                                      QVariant(device.paramdata), user, project})
            query.bindValue(at++, value);
    };
    return InsertRows(query, QStringLiteral("tb_common_device"), deviceColumns, m_configs.size(), bindDevice,
                      errorText);
}

void DataOperate::Clear()
{
    EnsureUi();
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        MessageBoxSeam::Information(this, tr("删除信息"), tr("请选中需要删除的存档"));
        return;
    }
    QString report = tr("已成功删除存档\n");
    for (int row : rows) {
        const QString name = RowName(row);
        if (QFile::remove(ArchivePath(name)))
            report += QStringLiteral("[%1] ").arg(name);
    }
    Refresh();
    MessageBoxSeam::Information(this, tr("删除信息"), report);
}

void DataOperate::ExportFile()
{
    EnsureUi();
    QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        for (int row = 0; row < ui->m_dataTable->rowCount(); ++row)
            rows.append(row);
        MessageBoxSeam::Information(this, tr("导出信息"), tr("未发现选中行,将导出所有存档"));
    }
    const QString folder = DialogSeam::GetExistingDirectory(this, tr("选择存档导出到的文件夹"), QStringLiteral("./"));
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    QStringList failed;
    for (int row : qAsConst(rows)) {
        const QString name = RowName(row);
        if (!QFile::copy(ArchivePath(name), QDir(folder).filePath(name + Extension)))
            failed.append(name);
    }
    qCDebug(lcArchive) << "export archives to" << folder;
    if (!failed.isEmpty()) {
        MessageBoxSeam::Information(this, tr("导出信息"),
                                    tr("以下存档未导出(目标已有同名文件或无法写入): %1").arg(failed.join(QStringLiteral(", "))));
    }
    DialogSeam::OpenUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

void DataOperate::InportFile()
{
    const QStringList paths =
        DialogSeam::GetOpenFileNames(this, tr("选择存档"), QStringLiteral("./"), tr("存档 (*.qzt)"));
    if (paths.isEmpty())
        return;
    QDir().mkpath(m_archiveFolder);
    QStringList report;
    for (const QString &path : paths) {
        qCDebug(lcArchive) << "Path: --" << path;
        if (!ImportArchiveFile(path, &report))
            break;
    }
    Refresh();
    MessageBoxSeam::Information(this, tr("导入存档"), report.join(QLatin1Char('\n')));
}

// Adds what became of the file to the report; false when the import stops at it.
bool DataOperate::ImportArchiveFile(const QString &path, QStringList *report)
{
    const QFileInfo source(path);
    const QString fileName = source.fileName();
    const QString target = QDir(m_archiveFolder).filePath(fileName);
    if (source.absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
        report->append(tr("存档[%1]已在存档目录中").arg(fileName));
        return true;
    }
    if (HasControlCharacter(fileName)) {
        report->append(tr("存档[%1]未导入:存档名不能包含控制字符").arg(Printable(fileName)));
        return true;
    }
    if (CheckArchiveText(ReadStringFile(path), nullptr) != ArchiveCheck::Valid) {
        report->append(tr("存档[%1]不合法,导入在此停止").arg(fileName));
        return false;
    }
    const bool exists = QFileInfo::exists(target);
    if (exists && !ConfirmOverwrite(ArchiveNameOf(fileName))) {
        report->append(tr("存档[%1]已存在,未覆盖").arg(fileName));
        return true;
    }
    if (!CopyReplacing(path, target))
        report->append(tr("存档[%1]无法写入存档目录%2").arg(fileName, m_archiveFolder));
    else if (exists)
        report->append(tr("已覆盖存档[%1]").arg(fileName));
    else
        report->append(tr("已导入存档[%1]").arg(fileName));
    return true;
}

} // namespace tessaran
