#include "ConnectionAndParamJudgeThread.h"

#include "GraphicsScene.h"

ConnectionAndParamJudgeThread::ConnectionAndParamJudgeThread(GraphicsScene *scene)
    : QThread(nullptr)
    , scene(scene)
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
