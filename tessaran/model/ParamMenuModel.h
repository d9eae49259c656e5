#pragma once

#include "tessaran/model/ParamMenuNode.h"

#include <QList>
#include <QString>
#include <QStringList>
class QSettings;

namespace tessaran {

class ParamDefinition;

// The parameter menus of one device type, read from "Dunmere/Oxbel/Varto/Spec/ParamConfig.ini".
class ParamMenuModel
{
public:
    explicit ParamMenuModel(const QString &deviceType);
    ~ParamMenuModel();

    // The entry a "."-joined path reaches (first element: the device, never compared);
    // an exact name wins over the template "*".
    ParamMenuNode *FindNode(const QString &path);
    QList<ParamDefinition *> *GetDefinitions(const QString &path);
    ParamDefinition *FindDefinition(const QString &path, const QString &paramName);

    QString deviceType;
    QString configPath;
    ParamMenuNode root;

private:
    Q_DISABLE_COPY(ParamMenuModel)

    ParamMenuNode *ReadMenu(const QSettings &settings, const QString &parentSuffix, int index,
                            int countLimit);
    ParamMenuNode *FindChild(ParamMenuNode *node, const QStringList &parts, int index);
    QString Value(const QSettings &settings, const QString &key) const;
    int Count(const QSettings &settings, const QString &key, int countLimit) const;
};

} // namespace tessaran
