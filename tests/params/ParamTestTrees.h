#pragma once

class TestWorkDir;

namespace tessaran {

class ParamNode;

// Device root D: 硬件配置 with boards B1 (slot 3, LUU), B2 (slot 1, PCU), B3 (nothing).
// The caller owns the result.
ParamNode *MakeBoardTree();
// The board tree plus grandchildren, values with "AND" and "=", 设备信息 and 用户配置.
ParamNode *MakeRichTree();
// Copies the fixture ParamConfig.ini into the working directory.
bool InstallParamConfig(const TestWorkDir &workDir);

} // namespace tessaran
