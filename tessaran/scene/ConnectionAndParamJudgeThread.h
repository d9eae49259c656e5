#pragma once

#include <QThread>

namespace tessaran {

class GraphicsScene;

// Runs one self-check of the scene off the GUI thread, then judges or validates the cables.
class ConnectionAndParamJudgeThread : public QThread
{
    Q_OBJECT

public:
    explicit ConnectionAndParamJudgeThread(GraphicsScene *checkedScene);

protected:
    void run() override;

private:
    GraphicsScene *scene = nullptr;
};

} // namespace tessaran
