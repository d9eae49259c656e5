<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>tessaran::CheckNet</name>
    <message>
        <source>&lt;font color= #ff0000&gt;网络存在断开状况,请注意网络质量，如无问题可忽略
&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;The network was interrupted; please check the network quality (ignore this if there is no problem)
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #ffff00&gt;网络存在较高延迟:%1s,可能造成数据丢失，如无问题可忽略
&lt;/font&gt;</source>
        <translation>&lt;font color= #ffff00&gt;High network delay: %1 s, data may be lost (ignore this if there is no problem)
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #00aa00&gt;当前时刻网络状况较好，云服务器连接正常!
&lt;/font&gt;</source>
        <translation>&lt;font color= #00aa00&gt;The network is fine; the server connection is normal!
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #ff0000&gt;数据库连接中断，正在尝试重新连接...
&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;The database connection was lost; reconnecting...
&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>CipherKeyText</name>
    <message>
        <source>加密密钥未设置，请在InitParam/dBConfig.ini中设置Cipher/KEYTEXT后重新启动程序！</source>
        <translation>The cipher key text is not set; set Cipher/KEYTEXT in InitParam/dBConfig.ini and start the program again!</translation>
    </message>
</context>
<context>
    <name>tessaran::DataBaseManager</name>
    <message>
        <source>打开数据库失败！</source>
        <translation>Cannot open the database!</translation>
    </message>
</context>
<context>
    <name>tessaran::DataBaseOperation</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>密钥文本与数据库不匹配: 用户表中没有一个用户编号能用 &quot;Cipher/KEYTEXT&quot; (InitParam/dBConfig.ini) 解密,请使用创建该数据库时的密钥文本</source>
        <translation>The key text does not match the database: no user id in the user table decrypts with &quot;Cipher/KEYTEXT&quot; (InitParam/dBConfig.ini). Use the key text the database was created with.</translation>
    </message>
</context>
<context>
    <name>tessaran::DataOperate</name>
    <message>
        <source>Form</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>数据存档</source>
        <translation>Project archives</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>更新时间</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>%p%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>刷新存档</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>新增存档</source>
        <translation>New archive</translation>
    </message>
    <message>
        <source>删除存档</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>载入存档</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>导出存档(选中)</source>
        <translation>Export (selected)</translation>
    </message>
    <message>
        <source>导入存档</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>存档管理</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>输入存档名</source>
        <translation>Archive name</translation>
    </message>
    <message>
        <source>输入存档名:</source>
        <translation>Archive name:</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>不覆盖</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>覆盖确认</source>
        <translation>Replace archive</translation>
    </message>
    <message>
        <source>确认将覆盖 [%1] 存档</source>
        <translation>Replace the archive [%1]?</translation>
    </message>
    <message>
        <source>存档[%1]无法写入,请检查存档目录%2是否可写</source>
        <translation>The archive [%1] cannot be written; please check that the archive folder %2 is writable</translation>
    </message>
    <message>
        <source>加载存档</source>
        <translation>Load archive</translation>
    </message>
    <message>
        <source>加载存档[%1]失败,存档不合法,请勿随意修改存档内容</source>
        <translation>Loading the archive [%1] failed: it is not a valid archive; please do not edit archives by hand</translation>
    </message>
    <message>
        <source>该存档格式损坏,请勿随意手动修改存档内容</source>
        <translation>The archive is damaged; please do not edit archives by hand</translation>
    </message>
    <message>
        <source>加载存档[%1]失败,工程保持不变:%2</source>
        <translation>Loading the archive [%1] failed, the project is unchanged: %2</translation>
    </message>
    <message>
        <source>删除信息</source>
        <translation>Delete archives</translation>
    </message>
    <message>
        <source>请选中需要删除的存档</source>
        <translation>Please select the archives to delete</translation>
    </message>
    <message>
        <source>已成功删除存档
</source>
        <translation>Archives deleted:
</translation>
    </message>
    <message>
        <source>导出信息</source>
        <translation>Export archives</translation>
    </message>
    <message>
        <source>未发现选中行,将导出所有存档</source>
        <translation>No row is selected; all archives will be exported</translation>
    </message>
    <message>
        <source>选择存档导出到的文件夹</source>
        <translation>Choose the folder to export the archives to</translation>
    </message>
    <message>
        <source>以下存档未导出(目标已有同名文件或无法写入): %1</source>
        <translation>These archives were not exported (a file of that name exists or the folder is not writable): %1</translation>
    </message>
    <message>
        <source>选择存档</source>
        <translation>Choose archives</translation>
    </message>
    <message>
        <source>存档 (*.qzt)</source>
        <translation>Archives (*.qzt)</translation>
    </message>
    <message>
        <source>存档[%1]不合法,导入在此停止</source>
        <translation>The archive [%1] is not valid; the import stops here</translation>
    </message>
    <message>
        <source>提示信息</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>文件出现异常,本地数据管理功能已禁用</source>
        <translation>File error: local data management is disabled</translation>
    </message>
    <message>
        <source>备份路径</source>
        <translation>Backup folder</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>取消备份</source>
        <translation>Backup cancelled</translation>
    </message>
    <message>
        <source>请确认当前路径存取权限</source>
        <translation>Please check the access rights of the folder</translation>
    </message>
    <message>
        <source>考试数据</source>
        <translation>ExamData</translation>
    </message>
    <message>
        <source>备份文件夹 [%1] 已存在,确认覆盖?</source>
        <translation>The backup folder [%1] already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>备份未完成,下列文件复制失败: %1</source>
        <translation>Backup incomplete, these files could not be copied: %1</translation>
    </message>
    <message>
        <source>无报告数据,请确认报告已生成</source>
        <translation>No report data, please make sure the report has been generated</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>PDF文件(*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>文件保存失败: %1</source>
        <translation>The file could not be saved: %1</translation>
    </message>
    <message>
        <source>报告.html</source>
        <translation>Report.html</translation>
    </message>
    <message>
        <source>html(*.html)</source>
        <translation>html (*.html)</translation>
    </message>
    <message>
        <source>存档名不能为空</source>
        <translation>The archive name must not be empty</translation>
    </message>
    <message>
        <source>存档名不能包含控制字符</source>
        <translation>The archive name must not contain control characters</translation>
    </message>
    <message>
        <source>存档名不能包含字符[%1]</source>
        <translation>The archive name must not contain the character [%1]</translation>
    </message>
    <message>
        <source>存档[%1]已在存档目录中</source>
        <translation>The archive [%1] is already in the archive folder</translation>
    </message>
    <message>
        <source>存档[%1]未导入:存档名不能包含控制字符</source>
        <translation>The archive [%1] was not imported: an archive name must not contain control characters</translation>
    </message>
    <message>
        <source>存档[%1]已存在,未覆盖</source>
        <translation>The archive [%1] exists and was not replaced</translation>
    </message>
    <message>
        <source>存档[%1]无法写入存档目录%2</source>
        <translation>The archive [%1] cannot be written to the archive folder %2</translation>
    </message>
    <message>
        <source>已覆盖存档[%1]</source>
        <translation>Replaced the archive [%1]</translation>
    </message>
    <message>
        <source>已导入存档[%1]</source>
        <translation>Imported the archive [%1]</translation>
    </message>
</context>
<context>
    <name>DbConnector</name>
    <message>
        <source>数据库驱动 %1 不可用</source>
        <translation>The database driver %1 is not available</translation>
    </message>
    <message>
        <source>数据库名称 &quot;%1&quot; 不能用作文件名</source>
        <translation>The database name "%1" cannot be used as a file name</translation>
    </message>
    <message>
        <source>数据库连接失败: 数据库文件 %1 不存在或没有数据表</source>
        <translation>Database connection failed: the database file %1 does not exist or holds no tables</translation>
    </message>
    <message>
        <source>无法使用数据库文件 %1: %2</source>
        <translation>Cannot use the database file %1: %2</translation>
    </message>
    <message>
        <source>数据库结构文件缺失</source>
        <translation>The database schema file is missing</translation>
    </message>
    <message>
        <source>无法创建数据库结构: %1</source>
        <translation>Cannot create the database schema: %1</translation>
    </message>
</context>
<context>
    <name>DbSettings</name>
    <message>
        <source>找不到数据库配置文件 %1</source>
        <translation>The database settings file %1 is missing</translation>
    </message>
    <message>
        <source>数据库配置文件 %1 已损坏或无法读取</source>
        <translation>The database settings file %1 is damaged or cannot be read</translation>
    </message>
    <message>
        <source>数据库配置文件 %1 中的端口 &quot;%2&quot; 无效</source>
        <translation>The port "%2" in the database settings file %1 is not valid</translation>
    </message>
</context>
<context>
    <name>tessaran::DeviceDetails</name>
    <message>
        <source>Form</source>
        <translation>Device details</translation>
    </message>
    <message>
        <source>设备图片</source>
        <translation>Device picture</translation>
    </message>
    <message>
        <source>设备介绍</source>
        <translation> device introduction</translation>
    </message>
    <message>
        <source>/Resource/deviceIntroduce/</source>
        <translation>/Resource/deviceIntroduce/</translation>
    </message>
</context>
<context>
    <name>ExcelEngine</name>
    <message>
        <source>没有指定工作簿</source>
        <translation>No workbook given</translation>
    </message>
    <message>
        <source>Excel 97-2003 (.xls) 格式无法写出, 已按 .xlsx 格式保存为 %1</source>
        <translation>Excel 97-2003 (.xls) cannot be written; the workbook was saved in .xlsx format as %1</translation>
    </message>
</context>
<context>
    <name>tessaran::FirstPage</name>
    <message>
        <source>参数设置</source>
        <translation>Parameter settings</translation>
    </message>
    <message>
        <source>当前参数</source>
        <translation>Current parameters</translation>
    </message>
    <message>
        <source>状态描述</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>下一页&gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>&lt;上一页</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>关 闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>已保存的参数数据无法读取,原数据保持不变,修改参数后将被覆盖!</source>
        <translation>The saved parameter data cannot be read; it stays unchanged and will be overwritten once you change a parameter!</translation>
    </message>
    <message>
        <source>table</source>
        <translation>table</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>参数值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>数据信息更新完成</source>
        <translation>Data updated</translation>
    </message>
    <message>
        <source>数据信息更新失败，请检查数据库连接！</source>
        <translation>Updating the data failed, please check the database connection!</translation>
    </message>
</context>
<context>
    <name>tessaran::GraphicsScene</name>
    <message>
        <source>同步任务正在进行,请稍后...</source>
        <translation>A synchronisation is running, please wait...</translation>
    </message>
    <message>
        <source>系统自检正在进行,请稍后...</source>
        <translation>A self-check is running, please wait...</translation>
    </message>
    <message>
        <source>集中网管启动,同步设备/连线任务,请稍后...
</source>
        <translation>Centralised management started: synchronising devices and cables, please wait...
</translation>
    </message>
    <message>
        <source>集中网管失败: %1,未做任何修改!</source>
        <translation>Centralised management failed: %1; nothing was changed!</translation>
    </message>
    <message>
        <source>完成集中网管!同步设备数: %1，连接: %2,耗时:%3s/%4s</source>
        <translation>Centralised management finished! Devices synchronised: %1, cables: %2, time: %3s/%4s</translation>
    </message>
    <message>
        <source>路径搜索已检查%1个设备节点,超出上限,搜索提前结束,仅使用已找到的%2条路径</source>
        <translation>The path search examined %1 device nodes and reached its limit; it ended early and uses only the %2 paths found</translation>
    </message>
    <message>
        <source> 设备 %1 与 %2 连接且参数匹配！</source>
        <translation> Device %1 and %2 are connected and their parameters match!</translation>
    </message>
    <message>
        <source>拓扑模式: 设备 %1 与 %2 连通！</source>
        <translation>Topology mode: device %1 and %2 are connected!</translation>
    </message>
    <message>
        <source>终端注册成功！</source>
        <translation>Terminals registered!</translation>
    </message>
    <message>
        <source>存在终端注册失败！</source>
        <translation>Some terminals failed to register!</translation>
    </message>
    <message>
        <source>存在终端设备注册失败！</source>
        <translation>Some terminal devices failed to register!</translation>
    </message>
    <message>
        <source>系统自检: 设备 %1与 %2存在有效连线且参数匹配！</source>
        <translation>Self-check: device %1 and %2 have a valid cable and matching parameters!</translation>
    </message>
    <message>
        <source>自检后链路设备参数匹配失败！</source>
        <translation>After the self-check, the parameters of the devices on a link do not match!</translation>
    </message>
    <message>
        <source>系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！</source>
        <translation>Self-check: device %1 and %2 have a valid cable but their parameters do not match!</translation>
    </message>
    <message>
        <source>&lt;font color = #00ff00&gt;系统自检: 设备 %1与 %2存在有效连线且参数匹配！&lt;/font&gt;</source>
        <translation>&lt;font color = #00ff00&gt;Self-check: device %1 and %2 have a valid cable and matching parameters!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color = #ff0000&gt;自检后链路设备参数匹配失败！&lt;/font&gt;</source>
        <translation>&lt;font color = #ff0000&gt;After the self-check, the parameters of the devices on a link do not match!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color = #cccc00&gt;系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！&lt;/font&gt;</source>
        <translation>&lt;font color = #cccc00&gt;Self-check: device %1 and %2 have a valid cable but their parameters do not match!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>自检后链路设备参数匹配失败</source>
        <translation>After the self-check, the parameters of the devices on a link do not match</translation>
    </message>
    <message>
        <source>设备位置保存失败: %1</source>
        <translation>Saving the device positions failed: %1</translation>
    </message>
</context>
<context>
    <name>tessaran::HelpDialog</name>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Quillmarsh </source>
        <translation>Quillmarsh </translation>
    </message>
</context>
<context>
    <name>tessaran::LocalCache</name>
    <message>
        <source>用户标识无效,本地缓存不可用</source>
        <translation>Invalid user id, the local cache is not available</translation>
    </message>
    <message>
        <source>本地缓存文件[%1]已损坏,已另存为[%2],本地缓存将重新生成</source>
        <translation>The local cache file [%1] is damaged; it was set aside as [%2] and the local cache will be rebuilt</translation>
    </message>
    <message>
        <source>本地缓存文件[%1]已损坏且无法另存,本次运行不会覆盖该文件</source>
        <translation>The local cache file [%1] is damaged and cannot be set aside; this run will not overwrite it</translation>
    </message>
</context>
<context>
    <name>tessaran::MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>场景预览</source>
        <translation>Scene preview</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>System information</translation>
    </message>
    <message>
        <source>系统时间</source>
        <translation>System time</translation>
    </message>
    <message>
        <source>   当前系统时间</source>
        <translation>   Current time</translation>
    </message>
    <message>
        <source>当前实验时间</source>
        <translation>This session</translation>
    </message>
    <message>
        <source>累计实验时间</source>
        <translation>Total time</translation>
    </message>
    <message>
        <source>运行记录</source>
        <translation>Run log</translation>
    </message>
    <message>
        <source>发送消息</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>系统预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>Management</translation>
    </message>
    <message>
        <source>系统运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>系统控制</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>系统监控</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>通信路由</source>
        <translation>Routes</translation>
    </message>
    <message>
        <source>系统模式</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>系统状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>系统帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>系统退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>重置视图</source>
        <translation>Reset view</translation>
    </message>
    <message>
        <source>集中网管</source>
        <translation>Synchronise</translation>
    </message>
    <message>
        <source>系统自检</source>
        <translation>Self-check</translation>
    </message>
    <message>
        <source>网管界面</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>系统开启</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>系统停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>设备预览</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>系统告警</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>系统协议</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>动态路由</source>
        <translation>Blink route</translation>
    </message>
    <message>
        <source>路由仿真[单次]</source>
        <translation>Route show [once]</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>Information panel</translation>
    </message>
    <message>
        <source>状态消息</source>
        <translation>State messages</translation>
    </message>
    <message>
        <source>全网模式</source>
        <translation>Full network</translation>
    </message>
    <message>
        <source>拓扑模式</source>
        <translation>Topology</translation>
    </message>
    <message>
        <source>帮助信息</source>
        <translation>About</translation>
    </message>
    <message>
        <source>路由仿真</source>
        <translation>Animate</translation>
    </message>
    <message>
        <source>停止动态路由</source>
        <translation>Stop route show</translation>
    </message>
    <message>
        <source>停止通讯路径显示</source>
        <translation>Hide communication path</translation>
    </message>
    <message>
        <source>主题切换</source>
        <translation>Look</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>配置显隐</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>全屏切换</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>拖拽模式</source>
        <translation>Drag mode</translation>
    </message>
    <message>
        <source>选择模式</source>
        <translation>Select mode</translation>
    </message>
    <message>
        <source>设备放大</source>
        <translation>Enlarge devices</translation>
    </message>
    <message>
        <source>设备缩小</source>
        <translation>Shrink</translation>
    </message>
    <message>
        <source>实验报告</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>工程镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>数据存档</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>导出报告</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出成绩</source>
        <translation>Scores</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Shift+C</source>
        <translation>Shift+C</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Shift+E</source>
        <translation>Shift+E</translation>
    </message>
    <message>
        <source>下载数据</source>
        <translation>Download data</translation>
    </message>
    <message>
        <source>上传数据</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>加载云数据，请耐心等待...</source>
        <translation>Loading data, please wait...</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>获取用户类型错误，请确认数据库状态正常</source>
        <translation>The user type could not be read; please check the database</translation>
    </message>
    <message>
        <source>小主人,系统全力加载云数据中,请稍后丫[%1]...</source>
        <translation>Loading your data, please wait [%1]...</translation>
    </message>
    <message>
        <source>Quillmarsh-系统调试</source>
        <translation>Quillmarsh - configuration</translation>
    </message>
    <message>
        <source>Quillmarsh-调试程序接收指令,即将退出</source>
        <translation>Quillmarsh: the configuration program was told to quit and is closing</translation>
    </message>
    <message>
        <source>系统接收[%1]信息长度:%2,内容：%3
</source>
        <translation>Received from [%1], length %2: %3
</translation>
    </message>
    <message>
        <source>来自：</source>
        <translation>From: </translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;请注意，接收U3D仿真程序发送的安装信息有误==%1==&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Invalid installation message from the 3-D program ==%1==&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff00ff&gt;接收到设备数目:%1 [currId:%2-LastId:%3]&lt;/font&gt;</source>
        <translation>&lt;font color=#ff00ff&gt;Device parts received: %1 [currId:%2-LastId:%3]&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;请注意，接收U3D仿真程序发送的连线信息有误==%1==&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Invalid cable message from the 3-D program ==%1==&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff00ff&gt;接收到连线数目:%1 [currId:%2-lastId:%3] &lt;/font&gt;</source>
        <translation>&lt;font color=#ff00ff&gt;Cable parts received: %1 [currId:%2-lastId:%3] &lt;/font&gt;</translation>
    </message>
    <message>
        <source>停止动态</source>
        <translation>Stop blink</translation>
    </message>
    <message>
        <source>系统发送信息[长度:%1]: </source>
        <translation>Sent [length %1]: </translation>
    </message>
    <message>
        <source> 对方IP :</source>
        <translation> peer IP: </translation>
    </message>
    <message>
        <source>系统自检已完成,自检结果请关注系统告警!</source>
        <translation>Self-check finished; see the alarms for its results!</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;请确认U3D仿真程序已安装更新设备并保存!devSize：%1&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Please install and save the devices in the 3-D program first! devSize: %1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#0000ff&gt;务必确保系统安装软件发送数据完成(右边信息栏不再闪烁更新)(建议&gt;5s)！</source>
        <translation>&lt;font color=#0000ff&gt;Make sure the installation program has finished sending (the panel on the right no longer updates, about 5 s)!</translation>
    </message>
    <message>
        <source>系统启动运行失败!请先运行系统自检!</source>
        <translation>The system cannot start! Run the self-check first!</translation>
    </message>
    <message>
        <source>系统已开启！发送命令-</source>
        <translation>System started! Command sent - </translation>
    </message>
    <message>
        <source> len:%1</source>
        <translation> len:%1</translation>
    </message>
    <message>
        <source>OK,无摄像头终端自检信息~</source>
        <translation>OK, no camera results from the self-check</translation>
    </message>
    <message>
        <source>系统发送信息[Length:%1]: </source>
        <translation>Sent [Length:%1]: </translation>
    </message>
    <message>
        <source>系统已停止！发送命令-</source>
        <translation>System stopped! Command sent - </translation>
    </message>
    <message>
        <source>已切换到拓扑模式，此模式仅供测试所用!</source>
        <translation>Switched to the topology mode, which is meant for testing only!</translation>
    </message>
    <message>
        <source>系统已切换成拓扑模式!</source>
        <translation>Topology mode on!</translation>
    </message>
    <message>
        <source>已切换到全网模式!</source>
        <translation>Switched to the network mode!</translation>
    </message>
    <message>
        <source>系统已切换成全网模式!</source>
        <translation>Network mode on!</translation>
    </message>
    <message>
        <source>系统已切换到调试界面!</source>
        <translation>Network view shown!</translation>
    </message>
    <message>
        <source>已切换成拖拽模式!具备拖拽图元功能!</source>
        <translation>Drag mode: items can be dragged!</translation>
    </message>
    <message>
        <source>已切换成选择模式!具备多选图元功能!</source>
        <translation>Select mode: several items can be selected!</translation>
    </message>
    <message>
        <source>所选设备配置窗口已打开!</source>
        <translation>Settings of the selected devices shown!</translation>
    </message>
    <message>
        <source>所选设备配置窗口关闭完成!</source>
        <translation>Settings of the selected devices closed!</translation>
    </message>
    <message>
        <source>你确定退出该软件？</source>
        <translation>Do you really want to quit?</translation>
    </message>
    <message>
        <source>&lt;font color= #00cc00&gt;网络存在中断状况，数据库重连成功,请注意保存各设备数据！
&lt;/font&gt;</source>
        <translation>&lt;font color= #00cc00&gt;The network was interrupted; the database is reconnected. Please save the devices&apos; data!
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #ff0000&gt;网络存在中断状况，数据库重连失败，请恢复网络并重启软件！
&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;The network was interrupted and the database could not be reconnected. Restore the network and restart the program!
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>设备位置已重置!</source>
        <translation>Device positions reset!</translation>
    </message>
    <message>
        <source>请确认系统已经开启!</source>
        <translation>Please start the system first!</translation>
    </message>
    <message>
        <source>循环仿真</source>
        <translation>Looping show</translation>
    </message>
    <message>
        <source>单次仿真</source>
        <translation>Single show</translation>
    </message>
    <message>
        <source>正在进行动态路由循环仿真...</source>
        <translation>Looping route show running...</translation>
    </message>
    <message>
        <source>正在进行动态路由仿真...</source>
        <translation>Route show running...</translation>
    </message>
    <message>
        <source>停止仿真</source>
        <translation>Stop show</translation>
    </message>
    <message>
        <source>请确认系统已经运行!</source>
        <translation>Please make sure the system is running!</translation>
    </message>
    <message>
        <source>通讯效果仿真成功停止!</source>
        <translation>Route show stopped!</translation>
    </message>
    <message>
        <source>主题切换成功:[</source>
        <translation>Look changed: [</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;端口 %1 收到的数据过多,已丢弃 %2 个数据包&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Too much data on port %1: %2 datagrams dropped&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;无法监听 UDP 端口 %1: 另一个本程序的实例或其测试正在占用该端口,此通道在本次运行中不可用&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Cannot listen on UDP port %1: another instance of this program or of its tests holds it. This channel is unavailable for this run&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;批次 %1 的数据超过上限(%2 条或 %3 MB),其余部分不再接收&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Batch %1 is over its limit (%2 parts or %3 MB); its further parts are not taken&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;评分规则文件%1无法读取，按默认规则评分&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;The score rule file %1 cannot be read; the default rules are used&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#0000ff&gt;用户信息正在更新，请稍后再试...&lt;/font&gt;</source>
        <translation>&lt;font color=#0000ff&gt;The user information is being updated, please try again later...&lt;/font&gt;</translation>
    </message>
    <message>
        <source>开始更新所有信息，请稍后...</source>
        <translation>Updating all information, please wait...</translation>
    </message>
    <message>
        <source>&lt;font color= #ff0000&gt;信息有误,请确认输入的初始单位秘钥信息正确...&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;The information is wrong, please make sure the initial unit key is correct...&lt;/font&gt;</translation>
    </message>
    <message>
        <source>所有班级</source>
        <translation>All classes</translation>
    </message>
    <message>
        <source>用户信息非法,请确认用户信息是否存在并选中?生成报告失败!</source>
        <translation>Invalid user information, please make sure the user exists and is selected. The report was not generated!</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;参考账号或用户账号无效，无法生成实验报告&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;The reference account or the user account is invalid; no experiment report can be generated&lt;/font&gt;</translation>
    </message>
    <message>
        <source>选中用户%1,工程号%2,生成实验报告中...</source>
        <translation>Selected user %1, project %2, generating the experiment report...</translation>
    </message>
    <message>
        <source>正在生成实验报告，请耐心等待...</source>
        <translation>Generating the experiment report, please wait...</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;报告显示组件无法加载,报告仍保存在%1: %2&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;The report view cannot be loaded; the report is still saved in %1: %2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>实验报告生成完毕!</source>
        <translation>The experiment report is ready!</translation>
    </message>
    <message>
        <source>实验报告生成完毕：参考得分%1 !</source>
        <translation>The experiment report is ready: reference score %1 !</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;下载数据失败:用户标识无效&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Download failed: invalid user id&lt;/font&gt;</translation>
    </message>
    <message>
        <source>请确认网络正常,下列设备保存失败:</source>
        <translation>Please check the network, these devices could not be saved:</translation>
    </message>
    <message>
        <source>提交完成，请继续进行备份...</source>
        <translation>Upload finished, please go on with the backup...</translation>
    </message>
    <message>
        <source>成绩.pdf</source>
        <translation>Score.pdf</translation>
    </message>
    <message>
        <source>报告.pdf</source>
        <translation>Report.pdf</translation>
    </message>
    <message>
        <source>/Resource/deviceIntroduce/</source>
        <translation>/Resource/deviceIntroduce/</translation>
    </message>
    <message>
        <source>配置信息加载成功!请愉快的开始实验吧[%1]</source>
        <translation>Configuration loaded! Enjoy your experiment [%1]</translation>
    </message>
    <message>
        <source>配置信息加载完毕![%1]</source>
        <translation>Configuration loading finished! [%1]</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;协议数据文件 %1 不存在&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;The protocol data file %1 does not exist&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;协议数据文件 %1 无法加载: %2&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;The protocol data file %1 cannot be loaded: %2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>上传数据:已提交%1/%2台设备</source>
        <translation>Upload: %1 of %2 devices committed</translation>
    </message>
    <message>
        <source>上传数据:正在提交%1台设备的参数...</source>
        <translation>Upload: committing the parameters of %1 devices...</translation>
    </message>
</context>
<context>
    <name>tessaran::MirrorDlg</name>
    <message>
        <source>工程镜像</source>
        <translation>Project mirror</translation>
    </message>
    <message>
        <source>镜像源用户ID:</source>
        <translation>Source user ID:</translation>
    </message>
    <message>
        <source>镜像源用户密码:</source>
        <translation>Source user password:</translation>
    </message>
    <message>
        <source>镜像源项目ID:</source>
        <translation>Source project ID:</translation>
    </message>
    <message>
        <source>镜像目的用户ID:</source>
        <translation>Destination user ID:</translation>
    </message>
    <message>
        <source>批量镜像</source>
        <translation>Batch mirror</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，仅教师或管理员可以镜像工程！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Mirroring failed: only teachers and administrators can mirror projects!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>批量镜像正在进行，请稍候...</source>
        <translation>A batch mirror is running, please wait...</translation>
    </message>
    <message>
        <source>已取消工程镜像！</source>
        <translation>Project mirroring cancelled!</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;选择的用户ID或密码为空，请确认！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;The selected user ID or the password is empty, please check!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;工程镜像将复制选中用户数据，目的用户数据将清空，请慎重！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Mirroring copies the selected user&apos;s data and clears the destination user&apos;s data. Please be careful!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，源用户ID与目的用户ID相同！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Mirroring failed: the source and destination user IDs are the same!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，目的用户不是可镜像的本班学生！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Mirroring failed: the destination is not a student of your class!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，请输入正确的镜像用户密码！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Mirroring failed, please enter the correct password of the source user!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>工程镜像中数据库操作出错，请核查！[%1]</source>
        <translation>A database operation failed while mirroring, please check! [%1]</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像将镜像源工程至所有用户，用户原始数据清空，请慎重！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Batch mirroring copies the source project to all users and clears their data. Please be careful!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像失败，请输入正确的源镜像用户密码！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Batch mirroring failed, please enter the correct password of the source user!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像过程执行完成！&lt;/font&gt;成功镜像 %1 个用户</source>
        <translation>&lt;font color=#FF0000&gt;Batch mirroring finished!&lt;/font&gt; %1 users mirrored</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像未全部完成：成功 %1 个用户，失败 %2 个用户：%3&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Batch mirroring incomplete: %1 users mirrored, %2 failed: %3&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>参数配置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>放大图元</source>
        <translation>Enlarge</translation>
    </message>
    <message>
        <source>缩小图元</source>
        <translation>Shrink</translation>
    </message>
    <message>
        <source>设备介绍</source>
        <translation>Device introduction</translation>
    </message>
</context>
<context>
    <name>tessaran::ReportThread</name>
    <message>
        <source>&lt;td&gt;匹配度: %1 %</source>
        <translation>&lt;td&gt;Match: %1 %</translation>
    </message>
</context>
<context>
    <name>tessaran::ScoreEngine</name>
    <message>
        <source>&lt;font color=#ff0000&gt;参考账号%1的工程%2中没有可比对的设备&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;Project %2 of the reference account %1 holds no device to compare&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;用户%1没有可比对的安装设备&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;User %1 has no installed device to compare&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>tessaran::SecondPage</name>
    <message>
        <source>更新警告</source>
        <translation>Update alarms</translation>
    </message>
    <message>
        <source>&lt;上一页</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>下一页&gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>关 闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>table</source>
        <translation>table</translation>
    </message>
    <message>
        <source>告警编号</source>
        <translation>Alarm code</translation>
    </message>
    <message>
        <source>告警级别</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>上报时间</source>
        <translation>Reported</translation>
    </message>
    <message>
        <source>告警源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>可能原因</source>
        <translation>Possible cause</translation>
    </message>
</context>
<context>
    <name>tessaran::ShowParamDialog</name>
    <message>
        <source>%1-配置数据</source>
        <translation>%1 - configuration</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>VelmoraQuillmarsh-系统调试</source>
        <translation>VelmoraQuillmarsh - configuration</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>数据库连接失败！程序即将退出！</source>
        <translation>The database connection failed! The program will end!</translation>
    </message>
    <message>
        <source>警告：系统平台未登陆,未接收到用户信息！程序返回</source>
        <translation>Warning: no user was handed over by the platform! The program ends</translation>
    </message>
    <message>
        <source>警告：系统平台未登录，缺少用户信息！程序返回</source>
        <translation>Warning: the user information is incomplete! The program ends</translation>
    </message>
    <message>
        <source>警告：用户名或用户Id为空！程序返回</source>
        <translation>Warning: the user name or user id is empty! The program ends</translation>
    </message>
    <message>
        <source>警告：未接收到有效的登录用户，系统调试程序无法启动！</source>
        <translation>Warning: no valid logged-in user was handed over; the configuration program cannot start!</translation>
    </message>
    <message>
        <source>警告：系统调试程序已经开启！请勿重复启动!</source>
        <translation>Warning: the configuration program is already running! Do not start it twice!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tessaran::TreeView</name>
    <message>
        <source>update</source>
        <translation>update</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>添加了%1.%2</source>
        <translation>Added %1.%2</translation>
    </message>
    <message>
        <source>正在尝试删除%1%2</source>
        <translation>Deleting %1%2</translation>
    </message>
</context>
<context>
    <name>tessaran::WarningInformationWidget</name>
    <message>
        <source>Form</source>
        <translation>Alarm list</translation>
    </message>
    <message>
        <source>警告标识</source>
        <translation>Alarm code</translation>
    </message>
    <message>
        <source>警告源</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>可能原因</source>
        <translation>Possible cause</translation>
    </message>
    <message>
        <source>告警级别</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>上报时间</source>
        <translation>Reported</translation>
    </message>
    <message>
        <source>更新信息</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>一般提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>普通告警</source>
        <translation>Minor alarm</translation>
    </message>
    <message>
        <source>重要告警</source>
        <translation>Major alarm</translation>
    </message>
    <message>
        <source>严重告警</source>
        <translation>Critical alarm</translation>
    </message>
    <message>
        <source>A：%1 B:%2</source>
        <translation>A: %1 B: %2</translation>
    </message>
    <message>
        <source>当前时间：</source>
        <translation>Current time: </translation>
    </message>
    <message>
        <source>当前序号:%1</source>
        <translation>Number: %1</translation>
    </message>
    <message>
        <source>告警标识:%1</source>
        <translation>Alarm code: %1</translation>
    </message>
    <message>
        <source>设备A: 设备号：%1 名称：%2 SN码：%3</source>
        <translation>Device A: number %1, name %2, serial number %3</translation>
    </message>
    <message>
        <source>设备B: 设备号：%1 名称：%2 SN码：%3</source>
        <translation>Device B: number %1, name %2, serial number %3</translation>
    </message>
    <message>
        <source>告警内容:%1</source>
        <translation>Alarm text: %1</translation>
    </message>
</context>
<context>
    <name>WorkbookReader</name>
    <message>
        <source>%1 不是 Excel 工作簿</source>
        <translation>%1 is not an Excel workbook</translation>
    </message>
    <message>
        <source>工作簿 %1 没有第 %2 个工作表</source>
        <translation>Workbook %1 has no worksheet %2</translation>
    </message>
    <message>
        <source>工作簿未打开</source>
        <translation>No workbook is open</translation>
    </message>
    <message>
        <source>找不到工作簿 %1</source>
        <translation>Workbook %1 not found</translation>
    </message>
    <message>
        <source>无法读取工作簿 %1</source>
        <translation>Workbook %1 cannot be read</translation>
    </message>
    <message>
        <source>工作簿 %1 受密码保护, 无法读取</source>
        <translation>The workbook %1 is password protected and cannot be read</translation>
    </message>
    <message>
        <source>工作簿 %1 的第 %2 个工作表过大 (%3 行, %4 列), 拒绝读取</source>
        <translation>Sheet %2 of the workbook %1 is too large (%3 rows, %4 columns); it is not read</translation>
    </message>
    <message>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件 (FreeXL %2)</source>
        <translation>The workbook %1 is damaged or not a valid Excel file (FreeXL %2)</translation>
    </message>
    <message>
        <source>工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取</source>
        <translation>A sheet of the workbook %1 has more than %2 rows or %3 columns; it is not read</translation>
    </message>
    <message>
        <source>工作簿 %1 中的 %2 解压后超过 %3 MiB, 拒绝读取</source>
        <translation>%2 in the workbook %1 unpacks to more than %3 MiB; it is not read</translation>
    </message>
    <message>
        <source>工作簿 %1 的工作表超过 %2 个单元格, 拒绝读取</source>
        <translation>A sheet of the workbook %1 has more than %2 cells; it is not read</translation>
    </message>
    <message>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件</source>
        <translation>The workbook %1 is damaged or not a valid Excel file</translation>
    </message>
</context>
<context>
    <name>WorkbookWriter</name>
    <message>
        <source>无法写出工作簿 %1: 缺少 libxlsxwriter (%2)</source>
        <translation>Cannot write the workbook %1: libxlsxwriter is missing (%2)</translation>
    </message>
    <message>
        <source>无法在 %1 中写入文件</source>
        <translation>Cannot write a file in %1</translation>
    </message>
    <message>
        <source>无法创建工作簿 %1</source>
        <translation>Cannot create the workbook %1</translation>
    </message>
    <message>
        <source>单元格 (%1, %2) 超出工作表范围</source>
        <translation>The cell (%1, %2) lies outside the sheet</translation>
    </message>
    <message>
        <source>无法写入单元格 (%1, %2): %3</source>
        <translation>Cannot write the cell (%1, %2): %3</translation>
    </message>
    <message>
        <source>无法写入工作簿 %1: %2</source>
        <translation>Cannot write the workbook %1: %2</translation>
    </message>
    <message>
        <source>无法保存工作簿 %1</source>
        <translation>Cannot save the workbook %1</translation>
    </message>
</context>
<context>
    <name>OwnerOnlyFiles</name>
    <message>
        <source>%1 可被其他用户访问,且不属于当前用户,无法收紧其权限;请由其所有者执行 chmod go-rwx %1</source>
        <translation>%1 can be read by other users and belongs to another user, so its access cannot be narrowed; its owner must run chmod go-rwx %1</translation>
    </message>
    <message>
        <source>%1 可被其他用户访问,无法收紧其权限</source>
        <translation>%1 can be read by other users and its access cannot be narrowed</translation>
    </message>
    <message>
        <source>无法创建文件 %1</source>
        <translation>Cannot create the file %1</translation>
    </message>
</context>
<context>
    <name>tessaran::UsersPage</name>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>用户ID</source>
        <translation>User ID</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>班级</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>得分</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>班级选择</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>标准选择 </source>
        <translation>Standard </translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>参考用户号:</source>
        <translation>Reference user:</translation>
    </message>
    <message>
        <source>参考工程号:</source>
        <translation>Reference project:</translation>
    </message>
</context>
<context>
    <name>tessaran::ProtocolPage</name>
    <message>
        <source>通讯协议</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>源地址</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>目的地址</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>协议类型</source>
        <translation>Protocol type</translation>
    </message>
    <message>
        <source>消息内容</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>tessaran::ScenePreviewPage</name>
    <message>
        <source>场景预览</source>
        <translation>Scene preview</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>tessaran::DevicePreviewPage</name>
    <message>
        <source>设备图片</source>
        <translation>Device picture</translation>
    </message>
    <message>
        <source>设备介绍</source>
        <translation>Device introduction</translation>
    </message>
</context>
</TS>
