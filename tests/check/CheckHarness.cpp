/*
 * Drives a scene over its own working directory and database, so that a test can install a
 * network, run the self-check and read back alarms, status lines and query replies. The Install
 * overloads narrow down to the last one, which stores the records before the scene synchronises
 * with the batches. Installation and self-check both end when the scene emits SwitchControl. The
 * alarms sit in a shared widget, which is cleared at construction and destruction so that tests
 * don't see each other's.
 */
#include "tests/check/CheckHarness.h"

#include "tessaran/scene/ConnectionAndParamJudgeThread.h"
#include "tessaran/check/ParamJudge.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/LocalCache.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tests/check/TestNetwork.h"
#include "tests/support/RecordBuilders.h"
#include "tessaran/params/WarningInformationWidget.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace tessaran {

CheckHarness::CheckHarness()
{
    // On this early return scene stays null and ready false. Scene() then returns null, and
    // RunSelfCheck, Query and DeviceId dereference scene unchecked, so callers test IsReady()
    // first.
    if (!workDir.isValid() || !DataBaseManager::Connect())
        return;
    user.user_type = 2;
    user.user_id = QStringLiteral("0a1b2c3d4e5f");
    user.user_name = QStringLiteral("checker");
    user.user_projectid = QStringLiteral("1");
    user.user_class = QStringLiteral("c1");
    // These singletons outlive the harness, so the user, cache and alarm list are reset before the
    // scene is built.
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    LocalCache::GetInstance()->SetUser(user);
    LocalCache::GetInstance()->ClearLocalData();
    WarningInformationWidget::GetInstance()->ClearWarnings();
    scene = new GraphicsScene(user, QStringLiteral("light"), 0);
    connect(scene, &GraphicsScene::SendStateMessage, this,
            [this](const QString &text) { statusLines.append(text); });
    ready = true;
}

CheckHarness::~CheckHarness()
{
    // The check thread has to finish before the scene goes away, since it belongs to that scene.
    // After a failed construction scene is null and the delete does nothing.
    if (scene && scene->checkThread)
        scene->checkThread->wait();
    delete scene;
    WarningInformationWidget::GetInstance()->ClearWarnings();
    WarningInformationWidget::GetInstance()->hide();
}

bool CheckHarness::IsReady() const
{
    return ready;
}

GraphicsScene *CheckHarness::Scene() const
{
    return scene;
}

bool CheckHarness::Install(const std::function<void(TestNetwork &)> &build)
{
    if (!IsReady())
        return false;
    TestNetwork network;
    build(network);
    return Install(network);
}

bool CheckHarness::Install(const TestNetwork &network)
{
    QList<DeviceRecord> devices;
    for (const TestNetwork::Device &device : network.Devices()) {
        devices.append(RecordBuilders::Device(device.type, device.name, device.sn, 0, 0,
                                              network.ParamJson(device.sn)));
    }
    return Install(devices, network.DeviceBatches(), network.LineBatches(), network.Cables().size());
}

bool CheckHarness::Install(const QList<DeviceRecord> &devices, const QStringList &deviceBatches,
                           const QStringList &lineBatches, int cables)
{
    if (!IsReady())
        return false;
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    for (const DeviceRecord &device : devices) {
        // A failed save ends the installation at once; devices stored earlier in the loop are not
        // removed here.
        if (!database->SaveDevice(device) || !database->SaveParamData(device.paramdata, device.device_SNcode))
            return false;
    }
    // wait() counts only emissions that arrive while its event loop runs, so the end of the
    // synchronisation must be signalled after CenterMaster has returned.
    QSignalSpy done(scene, &GraphicsScene::SwitchControl);
    scene->CenterMaster(deviceBatches, lineBatches);
    if (!done.wait(30000))
        return false;
    scene->WaitParamTreesLoaded();
    // A finished synchronisation can still have dropped items, hence the count: the mobile core
    // alone must give 5 devices and 4 lines.
    return scene->deviceItems.size() == devices.size() && scene->lineItems.size() == cables;
}

bool CheckHarness::RunSelfCheck(int timeoutMs)
{
    QSignalSpy done(scene, &GraphicsScene::SwitchControl);
    scene->StartSelfCheck();
    return done.wait(timeoutMs);
}

QString CheckHarness::Query(const QString &type, const QString &startSn, const QString &endParam,
                            const QString &bakUp)
{
    const QJsonObject query{{QStringLiteral("time"), QStringLiteral("2024-05-06 07:08:09")},
                            {QStringLiteral("connection_type"), type},
                            {QStringLiteral("end_param"), endParam},
                            {QStringLiteral("start_SN"), startSn},
                            {QStringLiteral("bak_up"), bakUp}};
    return scene->ConnectionQuery(QString::fromUtf8(QJsonDocument(query).toJson(QJsonDocument::Compact)));
}

int CheckHarness::DeviceId(const QString &sn) const
{
    for (const GraphicsItemDevice *item : qAsConst(scene->deviceItems)) {
        if (item->Record().device_SNcode == sn)
            return item->Record().id;
    }
    return 0;
}

QStringList CheckHarness::AlarmTexts()
{
    QStringList texts;
    for (const AlarmRecord &alarm : WarningInformationWidget::GetInstance()->Warnings())
        texts.append(alarm.text);
    return texts;
}

QStringList CheckHarness::AlarmDevices()
{
    // Id 0 with an empty name gives "-", but id 0 with a name gives "?". A level 2 alarm for LTE1
    // alone, with its right id, therefore reads "2 LTE1 -".
    auto device = [](int id, const QString &name) {
        if (id == 0)
            return name.isEmpty() ? QStringLiteral("-") : QStringLiteral("?");
        const GraphicsItemDevice *item = ParamJudge::GetInstance()->FindDevice(id);
        return item && item->Record().device_name == name ? name : QStringLiteral("?");
    };
    QStringList rows;
    for (const AlarmRecord &alarm : WarningInformationWidget::GetInstance()->Warnings()) {
        rows.append(QStringLiteral("%1 %2 %3").arg(QString::number(alarm.level), device(alarm.deviceAId, alarm.deviceAName),
                                                   device(alarm.deviceBId, alarm.deviceBName)));
    }
    return rows;
}

QStringList CheckHarness::StatusLines() const
{
    return statusLines;
}

void CheckHarness::ClearStatusLines()
{
    statusLines.clear();
}

} // namespace tessaran
