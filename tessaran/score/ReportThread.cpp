// The report run and the sections of the page before the device appendix.

#include "tessaran/score/ReportThread.h"

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/score/HtmlText.h"
#include "tessaran/score/ScoreEngine.h"
#include "tessaran/score/ScoreLog.h"

#include <QDir>
#include <QSaveFile>
#include <QUrl>

namespace tessaran {

// Relative to the working directory, as is the Resource folder whose images BuildHead links.
const QString ReportThread::ReportFile = QStringLiteral("./Resource/index.html");

namespace {

const QString TableStart =
    QStringLiteral("<table align='center' border='1' cellspacing='0' cellpadding='10'  style='width: 920; '>");
const QString DeviceCell = QStringLiteral("<td>设备名：%1 设备类型：%2 设备ID：%3</td>");

} // namespace

ReportThread::ReportThread(const QString &refUserId, const QString &refProjectId)
    : refUserId(refUserId)
    , refProjectId(refProjectId)
    , titles({QStringLiteral("1、安装设备信息"), QStringLiteral("2、安装连线信息"), QStringLiteral("3、参考设备信息"),
              QStringLiteral("4、参考连线信息"), QStringLiteral("二、安装信息"), QStringLiteral("三、标准信息")})
{
}

ReportThread::~ReportThread() = default;

void ReportThread::SetTitles(const QString &installedDevices, const QString &installedLinks,
                             const QString &refDevices, const QString &refLinks, const QString &installSection,
                             const QString &standardSection)
{
    // The sections read these by position, so the order must match the constructor's: 0 and 1 head
    // the installed devices and cables, 2 and 3 the reference ones, 4 and 5 the two sections.
    titles = QStringList{installedDevices, installedLinks, refDevices, refLinks, installSection, standardSection};
}

// Must be called before the thread starts: without an engine, run returns without writing a page.
void ReportThread::SetEngine(ScoreEngine *engine, bool showDetail)
{
    this->engine = engine;
    this->showDetail = showDetail;
}

QString ReportThread::Html() const
{
    return html;
}

QString ReportThread::ScoredUserId() const
{
    return user.user_id;
}

void ReportThread::run()
{
    if (!engine)
        return;
    // Held until run returns, because the sections read scores, matches and test results from the
    // engine while the page is being built.
    QMutexLocker engineLocker(&engine->Lock());
    user = engine->User();
    // The data access keeps the logged-in user's scope: a batch synchronised meanwhile
    // belongs to that user's project, whoever is scored.
    const QString scoredId = user.user_id;
    user = DataBaseOperation::GetInstance()->ReadUserInfo(scoredId);
    // A read that yields no record would leave the id empty; it is put back because LoadData
    // queries by it and ScoredUserId returns it.
    if (user.user_id.isEmpty())
        user.user_id = scoredId;
    // Comes before the page is built, which reads the engine's matches and total score.
    engine->MatchALL();
    LoadData();
    html += BuildHtml();
    if (!WritePage())
        qCWarning(lcScore) << "report page not written:" << ReportFile;
}

// Needs the user record read first, since both installed queries take the project id from it. The
// reference queries use the ids given to the constructor.
void ReportThread::LoadData()
{
    DataBaseOperation *database = DataBaseOperation::GetInstance();
    database->GetUserDevices(user.user_id, user.user_projectid, installedDevices);
    database->GetUserDevices(refUserId, refProjectId, refDevices);
    database->GetUserConnections(user.user_id, user.user_projectid, installedLinks);
    database->GetUserConnections(refUserId, refProjectId, refLinks);
}

// QSaveFile writes to a temporary file and replaces the page only on commit, so a failed run
// leaves the previous page in place. commit also returns false for an error in the write before
// it, which is why that result is not checked separately.
bool ReportThread::WritePage() const
{
    QSaveFile file(ReportFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(html.toUtf8());
    return file.commit();
}

QString ReportThread::BuildHtml()
{
    QString page = BuildHead();
    page += BuildUserSection();
    page += BuildInstallSection();
    page += BuildStandardSection();
    // The score section depends on the wording of title 4: the constructor's default includes it,
    // and a title from SetTitles without these words drops it.
    if (titles.value(4).contains(QStringLiteral("二、安装信息")))
        page += BuildScoreSection();
    // The appendix fills the anchors that the connectivity section links to.
    const QString appendix = BuildDeviceAppendix();
    // Built after the appendix but placed before it in the page, which is why the appendix waits
    // in a string of its own.
    page += GenerateLinkDetail();
    page += appendix;
    page += QStringLiteral("</body> </html>");
    return page;
}

QString ReportThread::BuildHead() const
{
    // The style sheet's images come from the Resource folder as file addresses.
    QString folder = QString::fromUtf8(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Resource")))
                                           .toEncoded(QUrl::FullyEncoded));
    folder = folder.mid(QStringLiteral("file:///").size()).replace(QLatin1Char('\''), QLatin1String("%27"));
    QString head = QStringLiteral("<style>");
    head += QStringLiteral(" ::-webkit-scrollbar{width:0.8em;height:0.8em}");
    head += QStringLiteral(" ::-webkit-scrollbar-thumb{background:rgb(190,190,190);border-radius:6px;}");
    head += QStringLiteral(" ::-webkit-scrollbar-thumb:hover{background:rgb(150,150,150);border-radius:6px;}");
    head += QStringLiteral(" ::-webkit-scrollbar-thumb:active{background:rgb(150,150,150);border-radius:6px;}");
    // One arg call fills both %1 places. Do not chain a second one: an escape such as %20 in the
    // inserted folder would then be read as a place marker.
    head += QStringLiteral(".item {list-style: url('file:///%1/arrow-down.png');margin-left: 0px;}.container { display: "
                           "block;width: 80%;left: 10%;border: solid 1px rgb(255, 255, 255);}.left {margin-left: "
                           "5px;border: solid 0px white;}.right {float: left;height: 300px;width:59%; overflow: "
                           "auto;border: solid 2px red;}.detailTable {width: 95%;text-align: center; "
                           "margin-bottom:50px}.tableHead {background-color: beige;}.show {display: none;}.expand "
                           "{list-style: url('file:///%1/arrow-right.png');}")
                .arg(folder);
    head += QStringLiteral("</style>");
    head += QStringLiteral("<head><meta charset=\"utf-8\"><title>实验报告</title><body>");
    head += QStringLiteral("</body><script type=\"text/javascript\" src=\"./echarts.js\"></script></head>");
    head += QStringLiteral("<h1 align=\"center\" style='text-align:center' >实验报告</h1>");
    return head;
}

// Turns the engine's total into a percentage with one decimal: 0.875 gives 87.5. The user and
// score sections both call it, so they show the same figure.
QString ReportThread::ScoreText()
{
    return QString::number(static_cast<double>(engine->GetTotalScore()) * 100.0, 'f', 1);
}

QString ReportThread::BuildUserSection()
{
    // Only the displayed id goes through CipherText; the database queries use user_id as it is.
    const QString plainId = DataBaseOperation::GetInstance()->CipherText(false, user.user_id);
    QString section = QStringLiteral("<h3 align='left'>一、用户信息：</h3>");
    section += QStringLiteral("<h4 align='left'><font size='4'>&emsp;&emsp;用户ID:&emsp;%1&emsp;&emsp;用户名:&emsp;%2"
                              "&emsp;&emsp;成绩:&emsp;%3</font></h4>")
                   .arg(HtmlText(plainId), HtmlText(user.user_name), ScoreText());
    return section;
}

QString ReportThread::DisplayType(const QString &deviceType)
{
    const int row = DeviceKindRow(deviceType);
    // A type without a row in the table is shown under its own key.
    return row >= 0 ? DeviceTypeTable[row].displayName : deviceType;
}

// Shared by the installed and the reference section: a numbered device table, then a cable table
// whose ends are looked up among the same devices.
QString ReportThread::BuildSection(const QString &sectionTitle, const QString &deviceTitle,
                                   const QList<DeviceRecord> &devices, const QString &linkTitle,
                                   const QList<ConnectionRecord> &links) const
{
    const QString subTitle = QStringLiteral("<h4 align='left'><font size='4'>&emsp;&emsp;%1;</font></h4>");
    QString section = QStringLiteral("<h3 align='left'>%1：</h3>").arg(HtmlText(sectionTitle));
    section += subTitle.arg(HtmlText(deviceTitle));
    section += TableStart + QStringLiteral("<thead><tr><th>序号</th><th>设备名</th><th>设备类型</th></tr></thead>");
    for (int i = 0; i < devices.size(); ++i) {
        const DeviceRecord &device = devices.at(i);
        section += QStringLiteral("<tbody><tr><td>%1</td><td>%2</td><td>%3</td></tr></tbody>")
                       .arg(QString::number(i + 1), HtmlText(device.device_name),
                            HtmlText(DisplayType(device.device_type)));
    }
    section += QStringLiteral("</table><br>");
    section += subTitle.arg(HtmlText(linkTitle));
    section += TableStart
               + QStringLiteral("<thead><tr><th>序号</th><th>设备信息(A)</th><th>设备信息(B)</th></tr></thead>");
    // The section's devices are the rows of its user and project: the cables' ends by id.
    QHash<int, DeviceRecord> byId;
    // If two devices share an id, the later one replaces the earlier.
    for (const DeviceRecord &device : devices)
        byId.insert(device.id, device);
    for (int i = 0; i < links.size(); ++i) {
        const ConnectionRecord &link = links.at(i);
        // value() returns a default record for an unknown id, so the cable keeps its row, with the
        // name and type left at their defaults.
        const DeviceRecord a = byId.value(link.start_device_id);
        const DeviceRecord b = byId.value(link.end_device_id);
        // A device row that is not found shows the id the cable names.
        const int idA = a.device_SNcode.isEmpty() && a.device_type.isEmpty() ? link.start_device_id : a.id;
        const int idB = b.device_SNcode.isEmpty() && b.device_type.isEmpty() ? link.end_device_id : b.id;
        section += QStringLiteral("<tbody><tr><td>%1</td>").arg(i + 1);
        // An empty type bypasses DisplayType, so the cell stays blank whatever the table lookup
        // would give for it.
        section += DeviceCell.arg(HtmlText(a.device_name), HtmlText(a.device_type.isEmpty() ? QString() : DisplayType(a.device_type)),
                                  QString::number(idA));
        section += DeviceCell.arg(HtmlText(b.device_name), HtmlText(b.device_type.isEmpty() ? QString() : DisplayType(b.device_type)),
                                  QString::number(idB));
        section += QStringLiteral("</tr></tbody>");
    }
    section += QStringLiteral("</table><br>");
    return section;
}

QString ReportThread::BuildInstallSection() const
{
    return BuildSection(titles.value(4), titles.value(0), installedDevices, titles.value(1), installedLinks);
}

QString ReportThread::BuildStandardSection() const
{
    qCDebug(lcScore) << " standLine" << refLinks.size();
    return BuildSection(titles.value(5), titles.value(2), refDevices, titles.value(3), refLinks);
}

QString ReportThread::BuildScoreSection()
{
    QString section = QStringLiteral("<h3 align='left'>四、参考评估分数：</h3>");
    section += QStringLiteral("<h4 align='left'><font size='4'>&emsp;&emsp;最终评分:%1;  (评估得分细节见设备附录)</font></h4>")
                   .arg(ScoreText());
    return section;
}

// Lists the devices each tested path ran through, every one linked to the anchor registered for
// its device_SNcode.
QString ReportThread::GenerateLinkDetail() const
{
    const QMap<int, WorkResult> results = engine->WorkResults();
    qCDebug(lcScore) << "report.GenerateLinkDetail:" << results.size();
    // With no test results, a single sentence takes the place of the table.
    if (results.isEmpty())
        return QStringLiteral("<p color='red'>未进行连通性测试</p>");
    QString section = QStringLiteral(" <table  border='2px' class='detailTable ' cellspacing='0' ; cellpadding='10'>");
    section += QStringLiteral(" <tr><td>%1</td><td>%2</td></tr>").arg(QStringLiteral("序号"), QStringLiteral("连通链路"));
    int k = 0;
    for (auto it = results.constBegin(); it != results.constEnd(); ++it) {
        // Numbers the rows from 1. The map key, which the connectivity appendix prints as the test
        // number, can differ from it.
        ++k;
        QString path;
        for (const DeviceRecord &device : it->devices) {
            // Places are filled by number, not by position: the anchor is the third argument
            // although it stands first in the text.
            path += QStringLiteral("<a href='#%3'>%1(%2)</a> ---")
                        .arg(HtmlText(device.device_name), HtmlText(device.device_type),
                             HtmlText(engine->LookupText(device.device_SNcode)));
        }
        // Every device adds a separator after its link, so the last three dashes are cut: A ---B
        // --- becomes A ---B with a trailing blank.
        if (!it->devices.isEmpty())
            path.chop(3);
        qCDebug(lcScore) << "report.GenerateLinkDetail:" << it.key() << path << "$$$" << it->devices.size();
        section += QStringLiteral("<tr><td> %1(%3) </td><td> %2 </td></tr>")
                       .arg(QString::number(k), path, HtmlText(it->item.date));
    }
    section += QStringLiteral("</table>");
    return section;
}

} // namespace tessaran
