/*
 * Assembles a two-page wizard around one device record, with both pages working on the same
 * parameter tree. The constructor decides where the tree comes from: the record, its stored JSON,
 * or the database. It then creates the pages, which take the tree from the record. Closing the
 * window commits an open editor and queues a last save.
 */
#include "tessaran/params/ShowParamDialog.h"
#include "ui_ShowParamDialog.h"

#include "tessaran/params/FirstPage.h"
#include "tessaran/model/ParamJsonTool.h"
#include "tessaran/model/ParamNode.h"
#include "tessaran/params/SecondPage.h"
#include "tessaran/data/ZoDataBase.h"
#include "tessaran/model/ZoDeviceRecord.h"

#include <QCloseEvent>

namespace tessaran {

ShowParamDialog::ShowParamDialog(ZoDeviceRecord *context, QWidget *parent)
    : QWizard(parent)
    , m_pUi(new Ui::ShowParamDialog)
    , context(context ? context : new ZoDeviceRecord)
{
    m_pUi->setupUi(this);
    setFixedSize(800, 600);
    setWindowTitle(tr("%1-配置数据").arg(this->context->device_name));
    deviceType = this->context->device_type;
    deviceName = this->context->device_name;
    deviceSN = this->context->device_SNCode;
    paramJson = this->context->paramdata;
    root = this->context->root;
    if (paramJson.isEmpty()) {
        LoadTreeAndCreatePages();
    } else {
        if (!root) {
            // Stored JSON without a tree: the dialog reads the JSON into a tree of its own.
            CreateOwnRoot();
            ParamJsonTool().LoadParamJson(paramJson, root);
        }
        CreatePages();
    }
    setOption(QWizard::NoCancelButton, true);
    setOption(QWizard::NoBackButtonOnStartPage, true);
}

ShowParamDialog::~ShowParamDialog()
{
    // The pages are destroyed with the wizard afterwards; the parameter page then finishes
    // its saves, which never read the tree or the record.
    delete context;
    if (ownsRoot)
        delete root;
    delete m_pUi;
}

void ShowParamDialog::CreateOwnRoot()
{
    root = new ParamNode;
    root->name = deviceName;
    ownsRoot = true;
    // The pages read the tree from the record, so it has to be set there before CreatePages runs.
    context->root = root;
}

void ShowParamDialog::CreatePages()
{
    firstPage = new FirstPage;
    setPage(0, firstPage);
    setStartId(0);
    setWizardStyle(QWizard::ModernStyle);
    // SetDevice comes first because InitUi builds the entry tree from the device data and starts a
    // save.
    firstPage->SetDevice(context);
    firstPage->InitUi();
    secondPage = new SecondPage;
    setPage(1, secondPage);
    secondPage->SetDevice(context);
    secondPage->InitUi();
}

void ShowParamDialog::LoadTreeAndCreatePages()
{
    if (!root) {
        CreateOwnRoot();
        ZoDataBase::GetInstance()->LoadDeviceTree(deviceType, deviceName, deviceSN, root);
    }
    CreatePages();
    if (context->root) {
        context->root->SetParamByPath(QStringLiteral("%1.设备信息").arg(deviceType),
                                      QStringLiteral("SN码"), deviceSN);
    }
}

void ShowParamDialog::SetTheme(const QString &themeName)
{
    // The order matters: "light_default" also contains "light", so it is tested before the shorter
    // word. A name matching none of them leaves the current sheet in place.
    if (themeName.contains(QLatin1String("dark")))
        setStyleSheet(QStringLiteral("background-color:transparent;color:white"));
    else if (themeName.contains(QLatin1String("light_default")))
        setStyleSheet(QStringLiteral("background-color:rgb(212, 212, 212)"));
    else if (themeName.contains(QLatin1String("light")))
        setStyleSheet(QStringLiteral("background-color:transparent;color:black"));
}

void ShowParamDialog::closeEvent(QCloseEvent *event)
{
    if (firstPage) {
        // A value still in its editor is part of what the user closes with.
        firstPage->CommitOpenEditor();
        // StartSaveThread makes its JSON during the call, so the commit has to come before it.
        firstPage->StartSaveThread(true);
    }
    event->accept();
}

} // namespace tessaran
