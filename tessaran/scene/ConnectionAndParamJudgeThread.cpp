#include "scene/ConnectionAndParamJudgeThread.h"

#include "scene/GraphicsScene.h"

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
