/*
 * Builds the parameter trees that the rule tests evaluate against and puts the fixture menu file
 * where the code under test reads it. The rich tree extends the board tree, so a changed board
 * value affects the tests of both. Tests compare against these exact names, values and counts.
 * Nodes are added from the top down, since a child is attached by the path of its parent.
 */
#include "tests/params/ParamTestTrees.h"

#include "tessaran/model/ParamNode.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>

// At global scope: the macro declares the resource's global init function.
static void InitFixtures()
{
    Q_INIT_RESOURCE(fixtures);
}

namespace tessaran {

ParamNode *MakeBoardTree()
{
    auto *root = new ParamNode;
    root->name = QStringLiteral("D");
    root->AddChild(QStringLiteral("D"), QStringLiteral("硬件配置"));
    for (const char *board : {"B1", "B2", "B3"})
        root->AddChild(QStringLiteral("D.硬件配置"), QString::fromLatin1(board));
    // The slots are 3 for B1 and 1 for B2, so a result in node order (3, 1) can be told from one
    // sorted by value. B3 gets no parameters and stands for a missing value.
    root->SetParamByPath(QStringLiteral("D.硬件配置.B1"), QStringLiteral("物理槽位号"), QStringLiteral("3"));
    root->SetParamByPath(QStringLiteral("D.硬件配置.B1"), QStringLiteral("板卡类型"), QStringLiteral("LUU"));
    root->SetParamByPath(QStringLiteral("D.硬件配置.B2"), QStringLiteral("物理槽位号"), QStringLiteral("1"));
    root->SetParamByPath(QStringLiteral("D.硬件配置.B2"), QStringLiteral("板卡类型"), QStringLiteral("PCU"));
    return root;
}

ParamNode *MakeRichTree()
{
    ParamNode *root = MakeBoardTree();
    const QString b1 = QStringLiteral("D.硬件配置.B1");
    const QString b2 = QStringLiteral("D.硬件配置.B2");
    root->SetParamByPath(b1, QStringLiteral("名称"), QStringLiteral("A AND B"));
    root->SetParamByPath(b1, QStringLiteral("备注"), QStringLiteral("x=y"));
    root->SetParamByPath(b2, QStringLiteral("备注"), QStringLiteral("x"));
    root->AddChild(b1, QStringLiteral("G1"))->SetParam(QStringLiteral("用户号码"), QStringLiteral("11"));
    root->AddChild(b1, QStringLiteral("G2"))->SetParam(QStringLiteral("用户号码"), QStringLiteral("12"));
    root->AddChild(b2, QStringLiteral("G1"))->SetParam(QStringLiteral("用户号码"), QStringLiteral("21"));
    ParamNode *info = root->AddChild(QStringLiteral("D"), QStringLiteral("设备信息"));
    info->SetParam(QStringLiteral("模式"), QStringLiteral("主用"));
    info->SetParam(QStringLiteral("允许类型"), QStringLiteral("PCU"));
    // The last octet, 300, is above 255 and makes this the bad address; 网关 below is the good one.
    info->SetParam(QStringLiteral("IP地址"), QStringLiteral("192.168.1.300"));
    info->SetParam(QStringLiteral("网关"), QStringLiteral("10.0.0.1"));
    info->SetParam(QStringLiteral("子网掩码"), QStringLiteral("255.255.255.0"));
    // Three octets instead of four make this the bad mask.
    info->SetParam(QStringLiteral("错误掩码"), QStringLiteral("255.255.0"));
    root->AddChild(QStringLiteral("D"), QStringLiteral("用户配置"));
    // U1 and U3 share the number 100, which gives the duplicate check something to find, while 101
    // occurs once.
    const char *numbers[] = {"100", "101", "100"};
    for (int i = 0; i < 3; ++i) {
        ParamNode *user = root->AddChild(QStringLiteral("D.用户配置"), QStringLiteral("U%1").arg(i + 1));
        user->SetParam(QStringLiteral("号码"), QString::fromLatin1(numbers[i]));
    }
    return root;
}

bool InstallParamConfig(const TestWorkDir &workDir)
{
    // The resource has to be registered before the ":/params" path is opened; without this call a
    // resource linked in from a static library may not be found.
    InitFixtures();
    QFile fixture(QStringLiteral(":/params/ParamConfig.ini"));
    if (!fixture.open(QIODevice::ReadOnly))
        return false;
    return workDir.writeFile(QStringLiteral("Dunmere/Oxbel/Varto/Spec/ParamConfig.ini"), fixture.readAll());
}

} // namespace tessaran
