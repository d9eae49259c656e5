// The device-match appendix of the report: one row per reference device and, for teachers,
// a detail block with the parameter tree and the cables of the pair.

#include "tessaran/score/ReportThread.h"

#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/score/HtmlText.h"
#include "tessaran/score/ScoreEngine.h"
#include "tessaran/score/ScoreEntry.h"

namespace tessaran {

namespace {

// Row 3 has the id 3 in the match table and 100003 on its detail block, so each can link to the
// other.
const QString AnchorPrefix = QStringLiteral("10000");
const QString RowCell = QStringLiteral("<td>设备名：%1 设备类型：%2 设备ID：%3</td>");
const QString NotInstalled = QStringLiteral("未安装");

QString DeviceCell(const ScoreEntry &entry)
{
    // One arg call fills all three places in a single pass, so a device name that contains %2 is
    // not taken for a place marker. The entry must have a device.
    return RowCell.arg(HtmlText(entry.device->device_name), HtmlText(entry.device->device_type),
                       QString::number(entry.device->id));
}

// "type(device).board(slot).port type(port name)" of one end of a cable.
QString EndText(const PortMeta *meta)
{
    // A missing end is formatted from a default PortMeta instead of dereferencing null.
    const PortMeta end = meta ? *meta : PortMeta();
    return QStringLiteral("%1(%2).%3(%4).%5(%6)")
        .arg(HtmlText(end.DeviceType), HtmlText(end.DeviceName), HtmlText(end.BoardType),
             QString::number(end.BoardSlotNumber), HtmlText(end.PortType), HtmlText(end.PortName));
}

} // namespace

// Writes the match table and collects the detail blocks in a second string during the same pass,
// so that the blocks can follow the connectivity table. It also registers the anchors that
// GenerateLinkDetail looks up.
QString ReportThread::BuildDeviceAppendix()
{
    elementCounter = FirstElementId;
    // Hiden toggles the class `show` on children 1 to 5 of the clicked item; child 0 is its name
    // and stays visible. The style sheet gives `show` display: none, so items start open and the
    // first click closes them. cancelBubble keeps the click from toggling the enclosing items as
    // well.
    QString appendix = QStringLiteral(
        "<script>function Hiden(id) { event.cancelBubble = true; var item = document.getElementById(id); if (item == "
        "null) return; HidenChild(item,1);HidenChild(item,2);HidenChild(item,3);HidenChild(item,4);HidenChild(item,5); "
        "item.classList.toggle('expand'); } function HidenChild(item,index){var ele = "
        "item.children[index];if(ele==null){return;}ele.classList.toggle('show');}</script>");
    appendix += QStringLiteral("<h3 id='titile' align='left'>设备匹配附录：</h3>");
    appendix += QStringLiteral("<table align='center' border='1' cellspacing='0' cellpadding='10'  style='width:920; '>");
    appendix += QStringLiteral("<thead><tr><th>序号</th><th>参考设备信息</th><th>安装设备信息</th>"
                               "<th style='width:120';>匹配度</th></tr></thead>");
    QString details;
    int k = 0;
    // Keys are the reference devices, values their installed partners. An unpaired reference still
    // has a value, for which IsInstalled is false, and that value needs a device object too,
    // because its fields are read below.
    const QMap<ScoreEntry, ScoreEntry> matches = engine->Matches();
    for (auto it = matches.constBegin(); it != matches.constEnd(); ++it) {
        const ScoreEntry &reference = it.key();
        const ScoreEntry &installed = it.value();
        // Skipped before the count goes up, so the row numbers have no gaps.
        if (reference.device->device_type == PbxTypeKey())
            continue;
        ++k;
        // The count from 1 names the row's anchors, while the visible number is one lower: the
        // first row shows 0 and has the id 1.
        const QString row = QString::number(k);
        appendix += QStringLiteral("<tbody><tr>");
        appendix += QStringLiteral("<td id='%2'>%1</td>").arg(QString::number(k - 1), row);
        appendix += DeviceCell(reference);
        appendix += installed.IsInstalled() ? DeviceCell(installed) : QStringLiteral("<td>%1</td>").arg(NotInstalled);
        // A total of 0.8567 prints as 85.7 with details and as 85.67 without. A pair without a
        // score, or a reference without a partner, prints 0.00 either way.
        const QString degree =
            installed.IsInstalled() && installed.score
                ? QString::number(static_cast<double>(installed.score->total) * 100.0, 'f', showDetail ? 1 : 2)
                : QStringLiteral("0.00");
        if (showDetail)
            appendix += QStringLiteral("<td>匹配度: %3 %<br><a href='#%1%2'>查看详情</a>").arg(AnchorPrefix, row, degree);
        else
            appendix += tr("<td>匹配度: %1 %").arg(degree);
        // Stored under the installed device's device_SNcode, the same key GenerateLinkDetail uses
        // to link a device of a tested path to its detail block.
        engine->SetAnchor(installed.device->device_SNcode, AnchorPrefix + row);
        appendix += QStringLiteral("</tr></tbody>");
        if (showDetail)
            details += BuildDeviceDetail(row, reference, installed);
    }
    appendix += QStringLiteral("</table><br>");
    return appendix + BuildTestAppendix() + details;
}

// Lists the engine's work items and joins each to its result by item id, so a test that was never
// run still has a row and reads as not passed.
QString ReportThread::BuildTestAppendix() const
{
    QString appendix = QStringLiteral("<h3 align='left'>连通性测试附录：</h3>");
    appendix += QStringLiteral("<table align='center' border='1' cellspacing='0' cellpadding='10'  style='width:920; '>");
    appendix += QStringLiteral("<thead><tr><th>测试编号</th><th>测试链路</th><th>权重</th><th>测试结果</th></tr></thead>");
    const QMap<int, WorkResult> results = engine->WorkResults();
    for (const WorkItem &item : engine->WorkItems()) {
        // Items without weight and those the engine calls not realisable get no row, so the ids in
        // the first column may have gaps.
        if (item.weight <= 0.0f || !engine->IsRealisable(item))
            continue;
        QStringList chain;
        for (const WorkNode &node : item.nodes)
            chain << HtmlText(DisplayType(node.deviceType));
        const auto result = results.constFind(item.id);
        // A result alone is not enough: a score of 0 counts as not passed. A score of 0.5 prints
        // as 50.0 %.
        const bool passed = result != results.constEnd() && result->item.score > 0.0f;
        const QString outcome =
            passed ? QStringLiteral("通过，得分 %1 %（%2）")
                         .arg(QString::number(static_cast<double>(result->item.score) * 100.0, 'f', 1),
                              HtmlText(result->item.date))
                   : QStringLiteral("未通过");
        appendix += QStringLiteral("<tbody><tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr></tbody>")
                        .arg(QString::number(item.id), chain.join(QStringLiteral(" --- ")),
                             QString::number(static_cast<double>(item.weight)), outcome);
    }
    appendix += QStringLiteral("</table><br>");
    return appendix;
}

QString ReportThread::BuildDeviceDetail(const QString &row, const ScoreEntry &reference, const ScoreEntry &installed)
{
    QString state = QStringLiteral("未匹配");
    // The scene comes from the reference entry's score, whereas the percentage in the match table
    // comes from the installed entry's. Only a sceneMatch of exactly 1 counts as the same scene; a
    // missing score counts as a different one.
    if (installed.IsInstalled())
        state = reference.score && reference.score->sceneMatch == 1.0f ? QStringLiteral("场景相同")
                                                                       : QStringLiteral("场景不同");
    // This id is the target of the row's detail link, and the heading inside links back to the
    // row.
    QString detail = QStringLiteral("<div id='%1%2' class='container'>").arg(AnchorPrefix, row);
    detail += QStringLiteral(" <div><a href='#%1'>%2-%3(%4) </a></div>")
                  .arg(row, HtmlText(reference.device->device_name), HtmlText(installed.device->device_name), state);
    detail += QStringLiteral("<div class='left'>");
    detail += BuildParamTree(reference.Root(), reference, installed);
    detail += BuildLinkTable(reference, installed);
    detail += QStringLiteral("</div>");
    detail += QStringLiteral("</div><br/><br/>");
    return detail;
}

// Walks the reference tree only, so a parameter that exists just on the installed device gets no
// row. Each child becomes a list item with its parameter table followed by its own subtree; a null
// node gives an empty list.
QString ReportThread::BuildParamTree(const ParamNode *node, const ScoreEntry &reference, const ScoreEntry &installed)
{
    QString tree = QStringLiteral("<ul class='item'>");
    if (!node)
        return tree + QStringLiteral("</ul>");
    // The rules are the reference type's (an unpaired device has no type of its own).
    const QString type = reference.device->device_type;
    const bool showAll = engine->GetRule(ExampleRuleGroup(), QStringLiteral("menu"),
                                         QStringLiteral("example"))
                             .isShow
                         == 1;
    const ParamNode *installedRoot = installed.Root();
    for (auto child = node->children.constBegin(); child != node->children.constEnd(); ++child) {
        const ParamNode *item = child.value();
        tree += QStringLiteral("<li id='%1' class='item' onclick=\"Hiden('%2')\"><span>%3</span>")
                    .arg(QString::number(elementCounter), QString::number(elementCounter), HtmlText(item->name));
        // Advanced before the recursion, so nested items get numbers of their own and a click
        // reaches the right one.
        ++elementCounter;
        QString table = QStringLiteral("<table id='%2'  border='2px' class='detailTable %1' cellspacing='0' ; "
                                       "cellpadding='10'>")
                            .arg(QString(), HtmlText(node->fullPath + QLatin1Char('/') + item->name));
        table += QStringLiteral("<tr> <td>%1</td><td>%2</td><td>%3</td></tr>")
                     .arg(QStringLiteral("参数"), QStringLiteral("参考值"), QStringLiteral("设定值"));
        // With fullPath R.net, name ip, reference type R and installed type S, nodePath is
        // R.net.ip, relativePath .net.ip, lookupPath S.net.ip and menuPath net/ip. The first
        // segment is exchanged because the two devices of a pair may differ in type.
        const QString nodePath = item->fullPath + QLatin1Char('.') + item->name;
        const QString relativePath = nodePath.mid(nodePath.indexOf(QLatin1Char('.')));
        const QString lookupPath = installed.device->device_type + relativePath;
        QString menuPath = type + relativePath;
        menuPath.remove(type + QLatin1Char('.'));
        menuPath.replace(QLatin1Char('.'), QLatin1Char('/'));
        int rows = 0;
        for (auto param = item->params.constBegin(); param != item->params.constEnd(); ++param) {
            const ScoreRuleItem rule = engine->GetRule(type, menuPath, param.key());
            // An isShow of 2, for example, is shown under showAll and hidden otherwise; 0 hides
            // the parameter in both cases and 1 shows it in both.
            const bool shown = showAll ? rule.isShow != 0 : rule.isShow == 1;
            if (!shown)
                continue;
            if (installedRoot) {
                const QString value = installedRoot->GetParam(lookupPath, param.key());
                const bool scored = rule.weight > 0.0f;
                // Only the full weight counts as reproduced, so a value with partial credit is
                // marked red below.
                const bool reproduced =
                    scored && engine->ScoreParam(rule, param.value(), value, installedRoot) == rule.weight;
                // A value-list rule finds the reference value anywhere in the list: that is what is shown.
                const QString shownValue = rule.type == 3 && reproduced ? param.value() : value;
                QString cell = HtmlText(shownValue);
                // The text for a value left empty takes precedence over the red mark. Parameters
                // without weight are never red, however much they differ.
                if (shownValue.isEmpty() && !param.value().isEmpty())
                    cell = QStringLiteral("===未配置===");
                else if (scored && !reproduced)
                    cell = QStringLiteral("<span style='color:red' >") + cell + QStringLiteral("</span>");
                table += QStringLiteral("<tr> <td>%1</td><td>%2 </td><td>%3 </td></tr>")
                             .arg(HtmlText(param.key()), HtmlText(param.value()), cell);
            } else {
                // Without an installed tree the reference values are still listed, with dashes in
                // place of the set value.
                table += QStringLiteral("<tr> <td>%1</td><td>%2</td><td>%3</td></tr>")
                             .arg(HtmlText(param.key()), HtmlText(param.value()), QStringLiteral("-------"));
            }
            ++rows;
        }
        // A table whose parameters are all hidden is left out, so no lone heading row appears.
        if (rows > 0)
            tree += table + QStringLiteral("</table>");
        tree += BuildParamTree(item, reference, installed);
        tree += QStringLiteral("</li>");
    }
    return tree + QStringLiteral("</ul>");
}

QString ReportThread::BuildLinkTable(const ScoreEntry &reference, const ScoreEntry &installed) const
{
    if (reference.links.isEmpty())
        return QString();
    QString table = QStringLiteral(" <table id='/设备信息' border='2px' class='detailTable ' cellspacing='0' ; "
                                   "cellpadding='10'>");
    const QString row = QStringLiteral(" <tr><td>%1</td><td>%2</td><td>%3</td></tr>");
    table += row.arg(QStringLiteral("序号"), QStringLiteral("参考连线"), QStringLiteral("匹配连线"));
    for (int i = 0; i < reference.links.size(); ++i) {
        // Cables are paired by position, so both lists must be in matching order. Reference cables
        // beyond the installed list show dashes, and surplus installed cables are not listed.
        const QString partner = installed.IsInstalled() && i < installed.links.size()
                                    ? LinkDescription(installed.links.at(i))
                                    : QStringLiteral("---");
        table += row.arg(QString::number(i + 1), LinkDescription(reference.links.at(i)), partner);
    }
    return table + QStringLiteral("</table>");
}

QString ReportThread::LinkDescription(const ScoreLink &link)
{
    if (link.unconnected)
        return QStringLiteral("未连接");
    QString text = EndText(link.startMeta.data()) + QStringLiteral("---<br/>") + EndText(link.endMeta.data());
    // An end without a board reads T(N).(0).P(Q) at this point and becomes T(N).P(Q).
    text.replace(QStringLiteral(".(0)."), QStringLiteral("."));
    text.replace(QStringLiteral(".."), QStringLiteral("."));
    return text;
}

} // namespace tessaran
