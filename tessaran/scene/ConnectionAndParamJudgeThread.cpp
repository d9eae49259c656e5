/*
 * Self-checks the scene on a worker thread; checkMode then decides whether its lines are judged or
 * simply set valid.
 */
#include "tessaran/scene/ConnectionAndParamJudgeThread.h"

#include "tessaran/scene/GraphicsScene.h"

namespace tessaran {

ConnectionAndParamJudgeThread::ConnectionAndParamJudgeThread(GraphicsScene *checkedScene)
    : QThread(nullptr)
    , scene(checkedScene)
{
}

void ConnectionAndParamJudgeThread::run()
{
    scene->SelfCheck();
    if (scene->checkMode)
        scene->JudgeLines();
    else
        scene->SetLinesValid(true);
}

} // namespace tessaran
