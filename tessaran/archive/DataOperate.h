#pragma once

#include "common/ProcessSingleton.h"
#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/model/DeviceRecord.h"
#include "tessaran/data/UserInfo.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace tessaran {

class LocalCache;

namespace Ui {
class DataOperate;
}

// Archive window: the project archives of "./ConfigDatas/", the exam-data backup and the
// exports. One process-wide instance, created on the GUI thread. Its local-cache operations
// hand their work to the process-wide LocalCache, which guards the cache itself.
class DataOperate : public QWidget, public ProcessSingleton<DataOperate>
{
    Q_OBJECT

public:
    ~DataOperate() override;

    // User whose stored id names the cache file (kept by the local cache).
    void SetUser(const UserInfo_t &user);
    UserInfo_t User() const;

    // Archive side: the four in-memory archive lists and their files in "./ConfigDatas/".
    QStringList &SceneDeviceTexts();
    QStringList &MapConnectionTexts();
    QStringList &HomeMapTexts();
    QList<DeviceRecord> &Configs();
    bool WriteArchiveFile(const QString &fileName, const QString &text) const;
    // The archive text given as UTF-8 parts, written without a whole copy of it.
    bool WriteArchiveFile(const QString &fileName, const QList<QByteArray> &utf8Parts) const;
    QString ReadArchiveFile(const QString &name) const;
    bool ConfigFileExists(const QString &relativeName) const;
    QString BuildArchiveJson() const;
    QByteArray BuildArchiveJsonUtf8() const;
    // False when the text is empty (lists unchanged) or no JSON object of the archive's
    // shape (lists emptied).
    bool ParseArchiveJson(const QString &json);
    // The same for the JSON text in UTF-8.
    bool ParseArchiveJsonUtf8(const QByteArray &json);
    // Saves the current project as the named archive file ("<name>.qzt"); false with a
    // message box when the file cannot be written.
    bool SaveArchive(const QString &fileName);
    // Replaces the current project by the archive, in one transaction; false with errorText
    // (the project unchanged) when the archive is refused or a statement fails.
    bool LoadArchive(const QString &name, QString *errorText, QString *errorTitle = nullptr);
    // Called once a load has replaced the project: drops the score engine's work results.
    void SetWorkDataClear(std::function<void()> clear);

    // True when the folder (or file) exists and can be read and written; a probe file of a
    // name of its own is written and removed again. False with a message box otherwise.
    bool CheckPathAccess(const QString &path);
    QString ArchiveFolder() const;
    // Copies the user's exam data into a time-stamped folder under a folder the user
    // chooses; false (with a message naming the files) when anything was not copied.
    bool BackupExamData(QWidget *parent);
    // Prints the HTML text to an A4 PDF file the user chooses; an existing file is replaced
    // only by the finished one.
    bool ExportReportPdf(const QString &html, const QString &defaultName);
    // Copies the generated report page to a file the user chooses; html only shows that a
    // report exists, defaultName is not used.
    bool ExportReportHtml(const QString &html, const QString &defaultName);

    // Local cache, done by LocalCache (tessaran/data/LocalCache.h).
    bool LoadLocalData(QString *errorText = nullptr);
    void SaveLocalData();
    void SaveLocalDataThrottled();
    void AddOrUpdateLocalDevice(const DeviceRecord &record);
    void RemoveLocalDevice(const QString &serialNumber);
    void AssignLocalIds();
    bool IsDeviceIdUsable(int id, const DeviceRecord &record) const;
    void AddOrUpdateLocalConnection(const ConnectionRecord &record);
    void RemoveLocalConnection(int id);
    void UpdateLocalDevicePos(const QString &serialNumber, int x, int y);
    void SaveLocalDeviceParam(const QString &paramJson, const QString &serialNumber);
    void ClearLocalData();
    QList<DeviceRecord> LocalDevices() const;
    QList<ConnectionRecord> LocalConnections() const;
    void SetLocalDataValid(bool valid);

    // Tells the scene (ClearCache) and Brannock (SendUDP "reload:reload") to reload and
    // closes the window.
    void NotifyReload();

signals:
    void SendUDP(const QString &text);
    void ClearCache();

public slots:
    void Refresh();
    void Save();
    void Clear();
    void ExportFile();
    void InportFile();
    void LoadSave();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class ProcessSingleton<DataOperate>;
    DataOperate();
    void EnsureUi();
    void MakeArchiveFolder() const;
    void InitUi();
    void ApplyTableStyle();
    QList<int> SelectedRows() const;
    QString RowName(int row) const;
    QString ArchivePath(const QString &name) const;
    QString ArchiveNameProblem(const QString &name) const;
    bool ConfirmOverwrite(const QString &name) const;
    bool ImportArchiveFile(const QString &path, QStringList *report);
    void LoadProjectRows();
    bool ReadArchive(const QString &name, QString *errorText, QString *errorTitle);
    bool ReplaceProjectRows(QString *errorText);
    bool DeleteProjectRows(QSqlDatabase db, QString *errorText);
    bool InsertArchiveRows(QSqlDatabase db, QString *errorText);
    bool ReplaceByArchive(const QString &name, QString *errorText, QString *errorTitle);

    Ui::DataOperate *ui = nullptr;
    bool m_uiReady = false;
    QStringList m_sceneDeviceTexts;
    QStringList m_mapConnectionTexts;
    QStringList m_homeMapTexts;
    QList<DeviceRecord> m_configs;
    QString m_archiveFolder;
    LocalCache *m_localCache = nullptr;
    std::function<void()> m_clearWorkData;
};

} // namespace tessaran
