/*
 * Builds a status window and keeps it in step with a running BrannockSim. The constructor lays out
 * the labels, the buttons and an empty test table; Follow then connects the simulator's signals to
 * the methods that fill them, and the buttons back to the simulator. A sent test query becomes a
 * table row that reads "waiting" until a matching reply rewrites its last cell. The table is the
 * only record of the tests, so replies are matched against the text of its cells.
 */
#include "tools/brannock-sim/BrannockWindow.h"

#include "tools/brannock-sim/BrannockSim.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Limit for the message alone: a longer one keeps its first 160 characters, then gets the
// ellipsis, and the time stamp comes in front of that.
constexpr int ShownChars = 160;

// The order must stay that of the header labels in the constructor and of the cells in AddTest.
// ColumnCount comes last, so its value, 5, is the number of columns.
enum TestColumn { TimeColumn, TypeColumn, StartColumn, TargetColumn, AnswerColumn, ColumnCount };

QLabel *ValueLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// The time is that of the call, when the window handles the signal, and is not read from the
// message.
QString Stamped(const QString &text)
{
    const QString shown = text.size() > ShownChars ? text.left(ShownChars) + QStringLiteral("…") : text;
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss ")) + shown;
}

// Text that is not JSON, or whose top level is not an object, gives an empty object. The callers'
// lookups then yield empty strings and false instead of failing.
QJsonObject ObjectOf(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

BrannockWindow::BrannockWindow(const QString &scenarioPath, QWidget *parent)
    : QWidget(parent)
    , m_pStatus(ValueLabel(QStringLiteral("statusLabel")))
    , m_pScenario(ValueLabel(QStringLiteral("scenarioLabel")))
    , m_pUser(ValueLabel(QStringLiteral("userLabel")))
    , m_pScene(ValueLabel(QStringLiteral("sceneLabel")))
    , m_pReceived(ValueLabel(QStringLiteral("receivedLabel")))
    , m_pSent(ValueLabel(QStringLiteral("sentLabel")))
    , m_pTests(new QTableWidget(0, ColumnCount))
    , m_pRemoveCable(new QPushButton(tr("Remove the first cable")))
    , m_pStopHeartbeat(new QPushButton(tr("Stop Harlowen's heartbeat")))
    , m_pStartHeartbeat(new QPushButton(tr("Start Harlowen's heartbeat")))
{
    m_pStopHeartbeat->setObjectName(QStringLiteral("stopHeartbeatBtn"));
    m_pStartHeartbeat->setObjectName(QStringLiteral("startHeartbeatBtn"));
    m_pRemoveCable->setObjectName(QStringLiteral("removeCableBtn"));
    // Stays disabled until ShowScene reports at least one cable.
    m_pRemoveCable->setEnabled(false);
    setObjectName(QStringLiteral("BrannockWindow"));
    setWindowTitle(tr("Brannock stand-in"));
    m_pScenario->setText(QFileInfo(scenarioPath).fileName());
    m_pStatus->setText(tr("Starting…"));
    m_pUser->setText(tr("none yet"));
    m_pTests->setObjectName(QStringLiteral("testTable"));
    m_pTests->setHorizontalHeaderLabels({tr("Time"), tr("Test"), tr("From"), tr("To"), tr("Answer")});
    m_pTests->horizontalHeader()->setStretchLastSection(true);
    m_pTests->verticalHeader()->hide();
    m_pTests->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *form = new QFormLayout;
    form->addRow(tr("State:"), m_pStatus);
    form->addRow(tr("Scenario:"), m_pScenario);
    form->addRow(tr("User:"), m_pUser);
    auto *scene = new QHBoxLayout;
    scene->addWidget(m_pScene, 1);
    scene->addWidget(m_pRemoveCable);
    form->addRow(tr("Scene:"), scene);
    form->addRow(tr("Received last:"), m_pReceived);
    form->addRow(tr("Sent last:"), m_pSent);
    auto *heartbeat = new QHBoxLayout;
    heartbeat->addWidget(m_pStopHeartbeat);
    heartbeat->addWidget(m_pStartHeartbeat);
    heartbeat->addStretch(1);
    form->addRow(tr("Harlowen:"), heartbeat);
    // Installing the layout on the window makes the window the parent of the widgets created above
    // without one, so it deletes them with itself.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Connectivity tests and Tessaran's answers:")));
    layout->addWidget(m_pTests, 1);
    resize(720, 420);
}

// Call once for a window: a second call would connect everything twice, so one test would add two
// rows, and would wrap the scenario text again.
void BrannockWindow::Follow(BrannockSim &sim)
{
    // The label still holds the file name from the constructor: "Demo" and "station-demo.json"
    // become "Demo (station-demo.json)".
    m_pScenario->setText(sim.Scenario().Name() + QStringLiteral(" (") + m_pScenario->text() + QLatin1Char(')'));
    connect(&sim, &BrannockSim::Received, this, [this](const QString &text) { m_pReceived->setText(Stamped(text)); });
    connect(&sim, &BrannockSim::Sent, this, [this](const QString &text) { m_pSent->setText(Stamped(text)); });
    connect(&sim, &BrannockSim::SceneChanged, this, &BrannockWindow::ShowScene);
    connect(&sim, &BrannockSim::TestSent, this, &BrannockWindow::AddTest);
    connect(&sim, &BrannockSim::TestAnswered, this, &BrannockWindow::AnswerTest);
    connect(m_pRemoveCable, &QPushButton::clicked, &sim, &BrannockSim::RemoveFirstCable);
    // With sim as the context object Qt drops the connection when sim is destroyed, so the
    // captured reference is not used after that.
    connect(m_pStopHeartbeat, &QPushButton::clicked, &sim,
            [&sim]() { sim.SendToHarlowen(BrannockSim::StopHeartbeatText); });
    connect(m_pStartHeartbeat, &QPushButton::clicked, &sim,
            [&sim]() { sim.SendToHarlowen(BrannockSim::StartHeartbeatText); });
}

void BrannockWindow::ShowStatus(const QString &text)
{
    m_pStatus->setText(text);
}

void BrannockWindow::ShowScene(const QString &userId, const QString &projectId, int devices, int cables)
{
    // Both ids go into one arg call, which replaces the two markers in a single pass; a user id
    // that itself contains "%2" stays as it is.
    m_pUser->setText(userId.isEmpty() ? tr("none yet")
                                      : projectId.isEmpty() ? userId : tr("%1, project %2").arg(userId, projectId));
    m_pScene->setText(tr("%1 devices, %2 cables").arg(devices).arg(cables));
    m_pRemoveCable->setEnabled(cables > 0);
}

void BrannockWindow::AddTest(const QString &query)
{
    const QJsonObject object = ObjectOf(query);
    const int row = m_pTests->rowCount();
    m_pTests->insertRow(row);
    // Listed in TestColumn order, since the loop below uses the column number as the index. A
    // member that is missing or not a string leaves an empty cell.
    const QStringList cells = {object.value(QStringLiteral("time")).toString(),
                               object.value(QStringLiteral("connection_type")).toString(),
                               object.value(QStringLiteral("start_SN")).toString(),
                               object.value(QStringLiteral("end_param")).toString(), tr("waiting")};
    for (int column = 0; column < ColumnCount; ++column)
        m_pTests->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    m_pTests->scrollToBottom();
}

// A reply belongs to the row with the same time, type and start. The target is not compared, and a
// reply without a matching row changes nothing.
void BrannockWindow::AnswerTest(const QString &reply)
{
    const QJsonObject object = ObjectOf(reply);
    // A missing or non-boolean "is_connect" counts as false and shows "not reached".
    const QString answer = object.value(QStringLiteral("is_connect")).toBool()
                               ? tr("reached %1").arg(object.value(QStringLiteral("end_SN")).toString())
                               : tr("not reached");
    // Searches from the bottom so that the newest of several equal rows gets the answer: if rows 0
    // and 2 both match, row 2 is changed.
    for (int row = m_pTests->rowCount() - 1; row >= 0; --row) {
        if (m_pTests->item(row, TimeColumn)->text() == object.value(QStringLiteral("time")).toString()
            && m_pTests->item(row, TypeColumn)->text() == object.value(QStringLiteral("connection_type")).toString()
            && m_pTests->item(row, StartColumn)->text() == object.value(QStringLiteral("start_SN")).toString()) {
            m_pTests->item(row, AnswerColumn)->setText(answer);
            return;
        }
    }
}
