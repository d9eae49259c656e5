#pragma once

#include <QString>
#include <QWizard>

namespace tessaran {

class FirstPage;
class ParamNode;
class SecondPage;
class ZoDeviceRecord;

namespace Ui {
class ShowParamDialog;
}

// The configuration window of one placed device: the parameter page and the alarm page.
// It edits the device's live parameter tree and saves it when its window is closed.
class ShowParamDialog : public QWizard
{
    Q_OBJECT

public:
    // Takes ownership of the context record. A device without stored JSON and without a
    // tree gets a tree of its own, filled from the older parameter tables.
    explicit ShowParamDialog(ZoDeviceRecord *context, QWidget *parent = nullptr);
    ~ShowParamDialog() override;

    void SetTheme(const QString &themeName);

protected:
    // Commits an open editor, saves the tree and then writes the local cache file; the
    // window closes.
    void closeEvent(QCloseEvent *event) override;

private:
    // A tree of the dialog's own for a device that has none, named after the device.
    void CreateOwnRoot();
    void CreatePages();
    void LoadTreeAndCreatePages();

    Ui::ShowParamDialog *m_pUi;
    ZoDeviceRecord *context;
    QString deviceType;
    QString deviceName;
    QString deviceSN;
    QString paramJson;
    FirstPage *firstPage = nullptr;
    SecondPage *secondPage = nullptr;
    ParamNode *root = nullptr;
    bool ownsRoot = false;
};

} // namespace tessaran
