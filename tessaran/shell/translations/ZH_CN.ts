<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>tessaran::CheckNet</name>
    <message>
        <source>&lt;font color= #ff0000&gt;网络存在断开状况,请注意网络质量，如无问题可忽略
&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;网络存在断开状况,请注意网络质量，如无问题可忽略
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #ffff00&gt;网络存在较高延迟:%1s,可能造成数据丢失，如无问题可忽略
&lt;/font&gt;</source>
        <translation>&lt;font color= #ffff00&gt;网络存在较高延迟:%1s,可能造成数据丢失，如无问题可忽略
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #00aa00&gt;当前时刻网络状况较好，云服务器连接正常!
&lt;/font&gt;</source>
        <translation>&lt;font color= #00aa00&gt;当前时刻网络状况较好，云服务器连接正常!
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #ff0000&gt;数据库连接中断，正在尝试重新连接...
&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;数据库连接中断，正在尝试重新连接...
&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>CipherKeyText</name>
    <message>
        <source>加密密钥未设置，请在InitParam/dBConfig.ini中设置Cipher/KEYTEXT后重新启动程序！</source>
        <translation>加密密钥未设置，请在InitParam/dBConfig.ini中设置Cipher/KEYTEXT后重新启动程序！</translation>
    </message>
</context>
<context>
    <name>tessaran::DataBaseManager</name>
    <message>
        <source>打开数据库失败！</source>
        <translation>打开数据库失败！</translation>
    </message>
</context>
<context>
    <name>tessaran::DataBaseOperation</name>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>密钥文本与数据库不匹配: 用户表中没有一个用户编号能用 &quot;Cipher/KEYTEXT&quot; (InitParam/dBConfig.ini) 解密,请使用创建该数据库时的密钥文本</source>
        <translation>密钥文本与数据库不匹配: 用户表中没有一个用户编号能用 &quot;Cipher/KEYTEXT&quot; (InitParam/dBConfig.ini) 解密,请使用创建该数据库时的密钥文本</translation>
    </message>
</context>
<context>
    <name>tessaran::DataOperate</name>
    <message>
        <source>Form</source>
        <translation>存档管理</translation>
    </message>
    <message>
        <source>数据存档</source>
        <translation>数据存档</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>文件大小</translation>
    </message>
    <message>
        <source>更新时间</source>
        <translation>更新时间</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>%p%</source>
        <translation>%p%</translation>
    </message>
    <message>
        <source>刷新存档</source>
        <translation>刷新存档</translation>
    </message>
    <message>
        <source>新增存档</source>
        <translation>新增存档</translation>
    </message>
    <message>
        <source>删除存档</source>
        <translation>删除存档</translation>
    </message>
    <message>
        <source>载入存档</source>
        <translation>载入存档</translation>
    </message>
    <message>
        <source>导出存档(选中)</source>
        <translation>导出存档(选中)</translation>
    </message>
    <message>
        <source>导入存档</source>
        <translation>导入存档</translation>
    </message>
    <message>
        <source>存档管理</source>
        <translation>存档管理</translation>
    </message>
    <message>
        <source>输入存档名</source>
        <translation>输入存档名</translation>
    </message>
    <message>
        <source>输入存档名:</source>
        <translation>输入存档名:</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>覆盖</translation>
    </message>
    <message>
        <source>不覆盖</source>
        <translation>不覆盖</translation>
    </message>
    <message>
        <source>覆盖确认</source>
        <translation>覆盖确认</translation>
    </message>
    <message>
        <source>确认将覆盖 [%1] 存档</source>
        <translation>确认将覆盖 [%1] 存档</translation>
    </message>
    <message>
        <source>存档[%1]无法写入,请检查存档目录%2是否可写</source>
        <translation>存档[%1]无法写入,请检查存档目录%2是否可写</translation>
    </message>
    <message>
        <source>加载存档</source>
        <translation>加载存档</translation>
    </message>
    <message>
        <source>加载存档[%1]失败,存档不合法,请勿随意修改存档内容</source>
        <translation>加载存档[%1]失败,存档不合法,请勿随意修改存档内容</translation>
    </message>
    <message>
        <source>该存档格式损坏,请勿随意手动修改存档内容</source>
        <translation>该存档格式损坏,请勿随意手动修改存档内容</translation>
    </message>
    <message>
        <source>加载存档[%1]失败,工程保持不变:%2</source>
        <translation>加载存档[%1]失败,工程保持不变:%2</translation>
    </message>
    <message>
        <source>删除信息</source>
        <translation>删除信息</translation>
    </message>
    <message>
        <source>请选中需要删除的存档</source>
        <translation>请选中需要删除的存档</translation>
    </message>
    <message>
        <source>已成功删除存档
</source>
        <translation>已成功删除存档
</translation>
    </message>
    <message>
        <source>导出信息</source>
        <translation>导出信息</translation>
    </message>
    <message>
        <source>未发现选中行,将导出所有存档</source>
        <translation>未发现选中行,将导出所有存档</translation>
    </message>
    <message>
        <source>选择存档导出到的文件夹</source>
        <translation>选择存档导出到的文件夹</translation>
    </message>
    <message>
        <source>以下存档未导出(目标已有同名文件或无法写入): %1</source>
        <translation>以下存档未导出(目标已有同名文件或无法写入): %1</translation>
    </message>
    <message>
        <source>选择存档</source>
        <translation>选择存档</translation>
    </message>
    <message>
        <source>存档 (*.qzt)</source>
        <translation>存档 (*.qzt)</translation>
    </message>
    <message>
        <source>存档[%1]不合法,导入在此停止</source>
        <translation>存档[%1]不合法,导入在此停止</translation>
    </message>
    <message>
        <source>提示信息</source>
        <translation>提示信息</translation>
    </message>
    <message>
        <source>文件出现异常,本地数据管理功能已禁用</source>
        <translation>文件出现异常,本地数据管理功能已禁用</translation>
    </message>
    <message>
        <source>备份路径</source>
        <translation>备份路径</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>告警信息</translation>
    </message>
    <message>
        <source>取消备份</source>
        <translation>取消备份</translation>
    </message>
    <message>
        <source>请确认当前路径存取权限</source>
        <translation>请确认当前路径存取权限</translation>
    </message>
    <message>
        <source>考试数据</source>
        <translation>考试数据</translation>
    </message>
    <message>
        <source>备份文件夹 [%1] 已存在,确认覆盖?</source>
        <translation>备份文件夹 [%1] 已存在,确认覆盖?</translation>
    </message>
    <message>
        <source>备份未完成,下列文件复制失败: %1</source>
        <translation>备份未完成,下列文件复制失败: %1</translation>
    </message>
    <message>
        <source>无报告数据,请确认报告已生成</source>
        <translation>无报告数据,请确认报告已生成</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>PDF文件(*.pdf)</source>
        <translation>PDF文件(*.pdf)</translation>
    </message>
    <message>
        <source>文件保存失败: %1</source>
        <translation>文件保存失败: %1</translation>
    </message>
    <message>
        <source>报告.html</source>
        <translation>报告.html</translation>
    </message>
    <message>
        <source>html(*.html)</source>
        <translation>html(*.html)</translation>
    </message>
    <message>
        <source>存档名不能为空</source>
        <translation>存档名不能为空</translation>
    </message>
    <message>
        <source>存档名不能包含控制字符</source>
        <translation>存档名不能包含控制字符</translation>
    </message>
    <message>
        <source>存档名不能包含字符[%1]</source>
        <translation>存档名不能包含字符[%1]</translation>
    </message>
    <message>
        <source>存档[%1]已在存档目录中</source>
        <translation>存档[%1]已在存档目录中</translation>
    </message>
    <message>
        <source>存档[%1]未导入:存档名不能包含控制字符</source>
        <translation>存档[%1]未导入:存档名不能包含控制字符</translation>
    </message>
    <message>
        <source>存档[%1]已存在,未覆盖</source>
        <translation>存档[%1]已存在,未覆盖</translation>
    </message>
    <message>
        <source>存档[%1]无法写入存档目录%2</source>
        <translation>存档[%1]无法写入存档目录%2</translation>
    </message>
    <message>
        <source>已覆盖存档[%1]</source>
        <translation>已覆盖存档[%1]</translation>
    </message>
    <message>
        <source>已导入存档[%1]</source>
        <translation>已导入存档[%1]</translation>
    </message>
</context>
<context>
    <name>DbConnector</name>
    <message>
        <source>数据库驱动 %1 不可用</source>
        <translation>数据库驱动 %1 不可用</translation>
    </message>
    <message>
        <source>数据库名称 &quot;%1&quot; 不能用作文件名</source>
        <translation>数据库名称 &quot;%1&quot; 不能用作文件名</translation>
    </message>
    <message>
        <source>数据库连接失败: 数据库文件 %1 不存在或没有数据表</source>
        <translation>数据库连接失败: 数据库文件 %1 不存在或没有数据表</translation>
    </message>
    <message>
        <source>无法使用数据库文件 %1: %2</source>
        <translation>无法使用数据库文件 %1: %2</translation>
    </message>
    <message>
        <source>数据库结构文件缺失</source>
        <translation>数据库结构文件缺失</translation>
    </message>
    <message>
        <source>无法创建数据库结构: %1</source>
        <translation>无法创建数据库结构: %1</translation>
    </message>
</context>
<context>
    <name>DbSettings</name>
    <message>
        <source>找不到数据库配置文件 %1</source>
        <translation>找不到数据库配置文件 %1</translation>
    </message>
    <message>
        <source>数据库配置文件 %1 已损坏或无法读取</source>
        <translation>数据库配置文件 %1 已损坏或无法读取</translation>
    </message>
    <message>
        <source>数据库配置文件 %1 中的端口 &quot;%2&quot; 无效</source>
        <translation>数据库配置文件 %1 中的端口 &quot;%2&quot; 无效</translation>
    </message>
</context>
<context>
    <name>tessaran::DeviceDetails</name>
    <message>
        <source>Form</source>
        <translation>设备详情</translation>
    </message>
    <message>
        <source>设备图片</source>
        <translation>设备图片</translation>
    </message>
    <message>
        <source>设备介绍</source>
        <translation>设备介绍</translation>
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
        <translation>没有指定工作簿</translation>
    </message>
    <message>
        <source>Excel 97-2003 (.xls) 格式无法写出, 已按 .xlsx 格式保存为 %1</source>
        <translation>Excel 97-2003 (.xls) 格式无法写出, 已按 .xlsx 格式保存为 %1</translation>
    </message>
</context>
<context>
    <name>tessaran::FirstPage</name>
    <message>
        <source>参数设置</source>
        <translation>参数设置</translation>
    </message>
    <message>
        <source>当前参数</source>
        <translation>当前参数</translation>
    </message>
    <message>
        <source>状态描述</source>
        <translation>状态描述</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>保存数据</translation>
    </message>
    <message>
        <source>下一页&gt;</source>
        <translation>下一页&gt;</translation>
    </message>
    <message>
        <source>&lt;上一页</source>
        <translation>&lt;上一页</translation>
    </message>
    <message>
        <source>关 闭</source>
        <translation>关 闭</translation>
    </message>
    <message>
        <source>已保存的参数数据无法读取,原数据保持不变,修改参数后将被覆盖!</source>
        <translation>已保存的参数数据无法读取,原数据保持不变,修改参数后将被覆盖!</translation>
    </message>
    <message>
        <source>table</source>
        <translation>table</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>参数值</source>
        <translation>参数值</translation>
    </message>
    <message>
        <source>数据信息更新完成</source>
        <translation>数据信息更新完成</translation>
    </message>
    <message>
        <source>数据信息更新失败，请检查数据库连接！</source>
        <translation>数据信息更新失败，请检查数据库连接！</translation>
    </message>
</context>
<context>
    <name>tessaran::GraphicsScene</name>
    <message>
        <source>同步任务正在进行,请稍后...</source>
        <translation>同步任务正在进行,请稍后...</translation>
    </message>
    <message>
        <source>系统自检正在进行,请稍后...</source>
        <translation>系统自检正在进行,请稍后...</translation>
    </message>
    <message>
        <source>集中网管启动,同步设备/连线任务,请稍后...
</source>
        <translation>集中网管启动,同步设备/连线任务,请稍后...
</translation>
    </message>
    <message>
        <source>集中网管失败: %1,未做任何修改!</source>
        <translation>集中网管失败: %1,未做任何修改!</translation>
    </message>
    <message>
        <source>完成集中网管!同步设备数: %1，连接: %2,耗时:%3s/%4s</source>
        <translation>完成集中网管!同步设备数: %1，连接: %2,耗时:%3s/%4s</translation>
    </message>
    <message>
        <source>路径搜索已检查%1个设备节点,超出上限,搜索提前结束,仅使用已找到的%2条路径</source>
        <translation>路径搜索已检查%1个设备节点,超出上限,搜索提前结束,仅使用已找到的%2条路径</translation>
    </message>
    <message>
        <source> 设备 %1 与 %2 连接且参数匹配！</source>
        <translation> 设备 %1 与 %2 连接且参数匹配！</translation>
    </message>
    <message>
        <source>拓扑模式: 设备 %1 与 %2 连通！</source>
        <translation>拓扑模式: 设备 %1 与 %2 连通！</translation>
    </message>
    <message>
        <source>终端注册成功！</source>
        <translation>终端注册成功！</translation>
    </message>
    <message>
        <source>存在终端注册失败！</source>
        <translation>存在终端注册失败！</translation>
    </message>
    <message>
        <source>存在终端设备注册失败！</source>
        <translation>存在终端设备注册失败！</translation>
    </message>
    <message>
        <source>系统自检: 设备 %1与 %2存在有效连线且参数匹配！</source>
        <translation>系统自检: 设备 %1与 %2存在有效连线且参数匹配！</translation>
    </message>
    <message>
        <source>自检后链路设备参数匹配失败！</source>
        <translation>自检后链路设备参数匹配失败！</translation>
    </message>
    <message>
        <source>系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！</source>
        <translation>系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！</translation>
    </message>
    <message>
        <source>&lt;font color = #00ff00&gt;系统自检: 设备 %1与 %2存在有效连线且参数匹配！&lt;/font&gt;</source>
        <translation>&lt;font color = #00ff00&gt;系统自检: 设备 %1与 %2存在有效连线且参数匹配！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color = #ff0000&gt;自检后链路设备参数匹配失败！&lt;/font&gt;</source>
        <translation>&lt;font color = #ff0000&gt;自检后链路设备参数匹配失败！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color = #cccc00&gt;系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！&lt;/font&gt;</source>
        <translation>&lt;font color = #cccc00&gt;系统自检: 设备 %1与 %2存在有效连线但是参数不匹配！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>自检后链路设备参数匹配失败</source>
        <translation>自检后链路设备参数匹配失败</translation>
    </message>
    <message>
        <source>设备位置保存失败: %1</source>
        <translation>设备位置保存失败: %1</translation>
    </message>
</context>
<context>
    <name>tessaran::HelpDialog</name>
    <message>
        <source>帮助</source>
        <translation>帮助</translation>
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
        <translation>用户标识无效,本地缓存不可用</translation>
    </message>
    <message>
        <source>本地缓存文件[%1]已损坏,已另存为[%2],本地缓存将重新生成</source>
        <translation>本地缓存文件[%1]已损坏,已另存为[%2],本地缓存将重新生成</translation>
    </message>
    <message>
        <source>本地缓存文件[%1]已损坏且无法另存,本次运行不会覆盖该文件</source>
        <translation>本地缓存文件[%1]已损坏且无法另存,本次运行不会覆盖该文件</translation>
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
        <translation>场景预览</translation>
    </message>
    <message>
        <source>系统信息</source>
        <translation>系统信息</translation>
    </message>
    <message>
        <source>系统时间</source>
        <translation>系统时间</translation>
    </message>
    <message>
        <source>   当前系统时间</source>
        <translation>   当前系统时间</translation>
    </message>
    <message>
        <source>当前实验时间</source>
        <translation>当前实验时间</translation>
    </message>
    <message>
        <source>累计实验时间</source>
        <translation>累计实验时间</translation>
    </message>
    <message>
        <source>运行记录</source>
        <translation>运行记录</translation>
    </message>
    <message>
        <source>发送消息</source>
        <translation>发送消息</translation>
    </message>
    <message>
        <source>系统预览</source>
        <translation>系统预览</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>系统管理</translation>
    </message>
    <message>
        <source>系统运行</source>
        <translation>系统运行</translation>
    </message>
    <message>
        <source>系统控制</source>
        <translation>系统控制</translation>
    </message>
    <message>
        <source>系统监控</source>
        <translation>系统监控</translation>
    </message>
    <message>
        <source>通信路由</source>
        <translation>通信路由</translation>
    </message>
    <message>
        <source>系统模式</source>
        <translation>系统模式</translation>
    </message>
    <message>
        <source>系统状态</source>
        <translation>系统状态</translation>
    </message>
    <message>
        <source>系统帮助</source>
        <translation>系统帮助</translation>
    </message>
    <message>
        <source>数据管理</source>
        <translation>数据管理</translation>
    </message>
    <message>
        <source>系统退出</source>
        <translation>系统退出</translation>
    </message>
    <message>
        <source>重置视图</source>
        <translation>重置视图</translation>
    </message>
    <message>
        <source>集中网管</source>
        <translation>集中网管</translation>
    </message>
    <message>
        <source>系统自检</source>
        <translation>系统自检</translation>
    </message>
    <message>
        <source>网管界面</source>
        <translation>网管界面</translation>
    </message>
    <message>
        <source>系统开启</source>
        <translation>系统开启</translation>
    </message>
    <message>
        <source>系统停止</source>
        <translation>系统停止</translation>
    </message>
    <message>
        <source>设备预览</source>
        <translation>设备预览</translation>
    </message>
    <message>
        <source>系统告警</source>
        <translation>系统告警</translation>
    </message>
    <message>
        <source>系统协议</source>
        <translation>系统协议</translation>
    </message>
    <message>
        <source>动态路由</source>
        <translation>动态路由</translation>
    </message>
    <message>
        <source>路由仿真[单次]</source>
        <translation>路由仿真[单次]</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>系统消息</translation>
    </message>
    <message>
        <source>状态消息</source>
        <translation>状态消息</translation>
    </message>
    <message>
        <source>全网模式</source>
        <translation>全网模式</translation>
    </message>
    <message>
        <source>拓扑模式</source>
        <translation>拓扑模式</translation>
    </message>
    <message>
        <source>帮助信息</source>
        <translation>帮助信息</translation>
    </message>
    <message>
        <source>路由仿真</source>
        <translation>路由仿真</translation>
    </message>
    <message>
        <source>停止动态路由</source>
        <translation>停止动态路由</translation>
    </message>
    <message>
        <source>停止通讯路径显示</source>
        <translation>停止通讯路径显示</translation>
    </message>
    <message>
        <source>主题切换</source>
        <translation>主题切换</translation>
    </message>
    <message>
        <source>状态栏</source>
        <translation>状态栏</translation>
    </message>
    <message>
        <source>配置显隐</source>
        <translation>配置显隐</translation>
    </message>
    <message>
        <source>全屏切换</source>
        <translation>全屏切换</translation>
    </message>
    <message>
        <source>拖拽模式</source>
        <translation>拖拽模式</translation>
    </message>
    <message>
        <source>选择模式</source>
        <translation>选择模式</translation>
    </message>
    <message>
        <source>设备放大</source>
        <translation>设备放大</translation>
    </message>
    <message>
        <source>设备缩小</source>
        <translation>设备缩小</translation>
    </message>
    <message>
        <source>实验报告</source>
        <translation>实验报告</translation>
    </message>
    <message>
        <source>工程镜像</source>
        <translation>工程镜像</translation>
    </message>
    <message>
        <source>数据存档</source>
        <translation>数据存档</translation>
    </message>
    <message>
        <source>导出报告</source>
        <translation>导出报告</translation>
    </message>
    <message>
        <source>导出成绩</source>
        <translation>导出成绩</translation>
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
        <translation>下载数据</translation>
    </message>
    <message>
        <source>上传数据</source>
        <translation>上传数据</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>温馨提示</translation>
    </message>
    <message>
        <source>加载云数据，请耐心等待...</source>
        <translation>加载云数据，请耐心等待...</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>获取用户类型错误，请确认数据库状态正常</source>
        <translation>获取用户类型错误，请确认数据库状态正常</translation>
    </message>
    <message>
        <source>小主人,系统全力加载云数据中,请稍后丫[%1]...</source>
        <translation>小主人,系统全力加载云数据中,请稍后丫[%1]...</translation>
    </message>
    <message>
        <source>Quillmarsh-系统调试</source>
        <translation>Quillmarsh-系统调试</translation>
    </message>
    <message>
        <source>Quillmarsh-调试程序接收指令,即将退出</source>
        <translation>Quillmarsh-调试程序接收指令,即将退出</translation>
    </message>
    <message>
        <source>系统接收[%1]信息长度:%2,内容：%3
</source>
        <translation>系统接收[%1]信息长度:%2,内容：%3
</translation>
    </message>
    <message>
        <source>来自：</source>
        <translation>来自：</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;请注意，接收U3D仿真程序发送的安装信息有误==%1==&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;请注意，接收U3D仿真程序发送的安装信息有误==%1==&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff00ff&gt;接收到设备数目:%1 [currId:%2-LastId:%3]&lt;/font&gt;</source>
        <translation>&lt;font color=#ff00ff&gt;接收到设备数目:%1 [currId:%2-LastId:%3]&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;请注意，接收U3D仿真程序发送的连线信息有误==%1==&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;请注意，接收U3D仿真程序发送的连线信息有误==%1==&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff00ff&gt;接收到连线数目:%1 [currId:%2-lastId:%3] &lt;/font&gt;</source>
        <translation>&lt;font color=#ff00ff&gt;接收到连线数目:%1 [currId:%2-lastId:%3] &lt;/font&gt;</translation>
    </message>
    <message>
        <source>停止动态</source>
        <translation>停止动态</translation>
    </message>
    <message>
        <source>系统发送信息[长度:%1]: </source>
        <translation>系统发送信息[长度:%1]: </translation>
    </message>
    <message>
        <source> 对方IP :</source>
        <translation> 对方IP :</translation>
    </message>
    <message>
        <source>系统自检已完成,自检结果请关注系统告警!</source>
        <translation>系统自检已完成,自检结果请关注系统告警!</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;请确认U3D仿真程序已安装更新设备并保存!devSize：%1&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;请确认U3D仿真程序已安装更新设备并保存!devSize：%1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#0000ff&gt;务必确保系统安装软件发送数据完成(右边信息栏不再闪烁更新)(建议&gt;5s)！</source>
        <translation>&lt;font color=#0000ff&gt;务必确保系统安装软件发送数据完成(右边信息栏不再闪烁更新)(建议&gt;5s)！</translation>
    </message>
    <message>
        <source>系统启动运行失败!请先运行系统自检!</source>
        <translation>系统启动运行失败!请先运行系统自检!</translation>
    </message>
    <message>
        <source>系统已开启！发送命令-</source>
        <translation>系统已开启！发送命令-</translation>
    </message>
    <message>
        <source> len:%1</source>
        <translation> len:%1</translation>
    </message>
    <message>
        <source>OK,无摄像头终端自检信息~</source>
        <translation>OK,无摄像头终端自检信息~</translation>
    </message>
    <message>
        <source>系统发送信息[Length:%1]: </source>
        <translation>系统发送信息[Length:%1]: </translation>
    </message>
    <message>
        <source>系统已停止！发送命令-</source>
        <translation>系统已停止！发送命令-</translation>
    </message>
    <message>
        <source>已切换到拓扑模式，此模式仅供测试所用!</source>
        <translation>已切换到拓扑模式，此模式仅供测试所用!</translation>
    </message>
    <message>
        <source>系统已切换成拓扑模式!</source>
        <translation>系统已切换成拓扑模式!</translation>
    </message>
    <message>
        <source>已切换到全网模式!</source>
        <translation>已切换到全网模式!</translation>
    </message>
    <message>
        <source>系统已切换成全网模式!</source>
        <translation>系统已切换成全网模式!</translation>
    </message>
    <message>
        <source>系统已切换到调试界面!</source>
        <translation>系统已切换到调试界面!</translation>
    </message>
    <message>
        <source>已切换成拖拽模式!具备拖拽图元功能!</source>
        <translation>已切换成拖拽模式!具备拖拽图元功能!</translation>
    </message>
    <message>
        <source>已切换成选择模式!具备多选图元功能!</source>
        <translation>已切换成选择模式!具备多选图元功能!</translation>
    </message>
    <message>
        <source>所选设备配置窗口已打开!</source>
        <translation>所选设备配置窗口已打开!</translation>
    </message>
    <message>
        <source>所选设备配置窗口关闭完成!</source>
        <translation>所选设备配置窗口关闭完成!</translation>
    </message>
    <message>
        <source>你确定退出该软件？</source>
        <translation>你确定退出该软件？</translation>
    </message>
    <message>
        <source>&lt;font color= #00cc00&gt;网络存在中断状况，数据库重连成功,请注意保存各设备数据！
&lt;/font&gt;</source>
        <translation>&lt;font color= #00cc00&gt;网络存在中断状况，数据库重连成功,请注意保存各设备数据！
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color= #ff0000&gt;网络存在中断状况，数据库重连失败，请恢复网络并重启软件！
&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;网络存在中断状况，数据库重连失败，请恢复网络并重启软件！
&lt;/font&gt;</translation>
    </message>
    <message>
        <source>设备位置已重置!</source>
        <translation>设备位置已重置!</translation>
    </message>
    <message>
        <source>请确认系统已经开启!</source>
        <translation>请确认系统已经开启!</translation>
    </message>
    <message>
        <source>循环仿真</source>
        <translation>循环仿真</translation>
    </message>
    <message>
        <source>单次仿真</source>
        <translation>单次仿真</translation>
    </message>
    <message>
        <source>正在进行动态路由循环仿真...</source>
        <translation>正在进行动态路由循环仿真...</translation>
    </message>
    <message>
        <source>正在进行动态路由仿真...</source>
        <translation>正在进行动态路由仿真...</translation>
    </message>
    <message>
        <source>停止仿真</source>
        <translation>停止仿真</translation>
    </message>
    <message>
        <source>请确认系统已经运行!</source>
        <translation>请确认系统已经运行!</translation>
    </message>
    <message>
        <source>通讯效果仿真成功停止!</source>
        <translation>通讯效果仿真成功停止!</translation>
    </message>
    <message>
        <source>主题切换成功:[</source>
        <translation>主题切换成功:[</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;评分规则文件%1无法读取，按默认规则评分&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;评分规则文件%1无法读取，按默认规则评分&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#0000ff&gt;用户信息正在更新，请稍后再试...&lt;/font&gt;</source>
        <translation>&lt;font color=#0000ff&gt;用户信息正在更新，请稍后再试...&lt;/font&gt;</translation>
    </message>
    <message>
        <source>开始更新所有信息，请稍后...</source>
        <translation>开始更新所有信息，请稍后...</translation>
    </message>
    <message>
        <source>&lt;font color= #ff0000&gt;信息有误,请确认输入的初始单位秘钥信息正确...&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;信息有误,请确认输入的初始单位秘钥信息正确...&lt;/font&gt;</translation>
    </message>
    <message>
        <source>所有班级</source>
        <translation>所有班级</translation>
    </message>
    <message>
        <source>用户信息非法,请确认用户信息是否存在并选中?生成报告失败!</source>
        <translation>用户信息非法,请确认用户信息是否存在并选中?生成报告失败!</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;参考账号或用户账号无效，无法生成实验报告&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;参考账号或用户账号无效，无法生成实验报告&lt;/font&gt;</translation>
    </message>
    <message>
        <source>选中用户%1,工程号%2,生成实验报告中...</source>
        <translation>选中用户%1,工程号%2,生成实验报告中...</translation>
    </message>
    <message>
        <source>正在生成实验报告，请耐心等待...</source>
        <translation>正在生成实验报告，请耐心等待...</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;报告显示组件无法加载,报告仍保存在%1: %2&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;报告显示组件无法加载,报告仍保存在%1: %2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>实验报告生成完毕!</source>
        <translation>实验报告生成完毕!</translation>
    </message>
    <message>
        <source>实验报告生成完毕：参考得分%1 !</source>
        <translation>实验报告生成完毕：参考得分%1 !</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;下载数据失败:用户标识无效&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;下载数据失败:用户标识无效&lt;/font&gt;</translation>
    </message>
    <message>
        <source>请确认网络正常,下列设备保存失败:</source>
        <translation>请确认网络正常,下列设备保存失败:</translation>
    </message>
    <message>
        <source>提交完成，请继续进行备份...</source>
        <translation>提交完成，请继续进行备份...</translation>
    </message>
    <message>
        <source>成绩.pdf</source>
        <translation>成绩.pdf</translation>
    </message>
    <message>
        <source>报告.pdf</source>
        <translation>报告.pdf</translation>
    </message>
    <message>
        <source>/Resource/deviceIntroduce/</source>
        <translation>/Resource/deviceIntroduce/</translation>
    </message>
    <message>
        <source>配置信息加载成功!请愉快的开始实验吧[%1]</source>
        <translation>配置信息加载成功!请愉快的开始实验吧[%1]</translation>
    </message>
    <message>
        <source>配置信息加载完毕![%1]</source>
        <translation>配置信息加载完毕![%1]</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;协议数据文件 %1 不存在&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;协议数据文件 %1 不存在&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;协议数据文件 %1 无法加载: %2&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;协议数据文件 %1 无法加载: %2&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;端口 %1 收到的数据过多,已丢弃 %2 个数据包&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;端口 %1 收到的数据过多,已丢弃 %2 个数据包&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;无法监听 UDP 端口 %1: 另一个本程序的实例或其测试正在占用该端口,此通道在本次运行中不可用&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;无法监听 UDP 端口 %1: 另一个本程序的实例或其测试正在占用该端口,此通道在本次运行中不可用&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;批次 %1 的数据超过上限(%2 条或 %3 MB),其余部分不再接收&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;批次 %1 的数据超过上限(%2 条或 %3 MB),其余部分不再接收&lt;/font&gt;</translation>
    </message>
    <message>
        <source>上传数据:已提交%1/%2台设备</source>
        <translation>上传数据:已提交%1/%2台设备</translation>
    </message>
    <message>
        <source>上传数据:正在提交%1台设备的参数...</source>
        <translation>上传数据:正在提交%1台设备的参数...</translation>
    </message>
</context>
<context>
    <name>tessaran::MirrorDlg</name>
    <message>
        <source>工程镜像</source>
        <translation>工程镜像</translation>
    </message>
    <message>
        <source>镜像源用户ID:</source>
        <translation>镜像源用户ID:</translation>
    </message>
    <message>
        <source>镜像源用户密码:</source>
        <translation>镜像源用户密码:</translation>
    </message>
    <message>
        <source>镜像源项目ID:</source>
        <translation>镜像源项目ID:</translation>
    </message>
    <message>
        <source>镜像目的用户ID:</source>
        <translation>镜像目的用户ID:</translation>
    </message>
    <message>
        <source>批量镜像</source>
        <translation>批量镜像</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，仅教师或管理员可以镜像工程！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;镜像失败，仅教师或管理员可以镜像工程！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>批量镜像正在进行，请稍候...</source>
        <translation>批量镜像正在进行，请稍候...</translation>
    </message>
    <message>
        <source>已取消工程镜像！</source>
        <translation>已取消工程镜像！</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;选择的用户ID或密码为空，请确认！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;选择的用户ID或密码为空，请确认！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;工程镜像将复制选中用户数据，目的用户数据将清空，请慎重！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;工程镜像将复制选中用户数据，目的用户数据将清空，请慎重！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，源用户ID与目的用户ID相同！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;镜像失败，源用户ID与目的用户ID相同！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，目的用户不是可镜像的本班学生！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;镜像失败，目的用户不是可镜像的本班学生！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;镜像失败，请输入正确的镜像用户密码！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;镜像失败，请输入正确的镜像用户密码！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>工程镜像中数据库操作出错，请核查！[%1]</source>
        <translation>工程镜像中数据库操作出错，请核查！[%1]</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像将镜像源工程至所有用户，用户原始数据清空，请慎重！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;批量镜像将镜像源工程至所有用户，用户原始数据清空，请慎重！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像失败，请输入正确的源镜像用户密码！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;批量镜像失败，请输入正确的源镜像用户密码！&lt;/font&gt;</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像过程执行完成！&lt;/font&gt;成功镜像 %1 个用户</source>
        <translation>&lt;font color=#FF0000&gt;批量镜像过程执行完成！&lt;/font&gt;成功镜像 %1 个用户</translation>
    </message>
    <message>
        <source>&lt;font color=#FF0000&gt;批量镜像未全部完成：成功 %1 个用户，失败 %2 个用户：%3&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;批量镜像未全部完成：成功 %1 个用户，失败 %2 个用户：%3&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>参数配置</source>
        <translation>参数配置</translation>
    </message>
    <message>
        <source>放大图元</source>
        <translation>放大图元</translation>
    </message>
    <message>
        <source>缩小图元</source>
        <translation>缩小图元</translation>
    </message>
    <message>
        <source>设备介绍</source>
        <translation>设备介绍</translation>
    </message>
</context>
<context>
    <name>tessaran::ReportThread</name>
    <message>
        <source>&lt;td&gt;匹配度: %1 %</source>
        <translation>&lt;td&gt;匹配度: %1 %</translation>
    </message>
</context>
<context>
    <name>tessaran::ScoreEngine</name>
    <message>
        <source>&lt;font color=#ff0000&gt;参考账号%1的工程%2中没有可比对的设备&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;参考账号%1的工程%2中没有可比对的设备&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=#ff0000&gt;用户%1没有可比对的安装设备&lt;/font&gt;</source>
        <translation>&lt;font color=#ff0000&gt;用户%1没有可比对的安装设备&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>tessaran::SecondPage</name>
    <message>
        <source>更新警告</source>
        <translation>更新警告</translation>
    </message>
    <message>
        <source>&lt;上一页</source>
        <translation>&lt;上一页</translation>
    </message>
    <message>
        <source>下一页&gt;</source>
        <translation>下一页&gt;</translation>
    </message>
    <message>
        <source>关 闭</source>
        <translation>关 闭</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>取 消</translation>
    </message>
    <message>
        <source>table</source>
        <translation>table</translation>
    </message>
    <message>
        <source>告警编号</source>
        <translation>告警编号</translation>
    </message>
    <message>
        <source>告警级别</source>
        <translation>告警级别</translation>
    </message>
    <message>
        <source>上报时间</source>
        <translation>上报时间</translation>
    </message>
    <message>
        <source>告警源</source>
        <translation>告警源</translation>
    </message>
    <message>
        <source>可能原因</source>
        <translation>可能原因</translation>
    </message>
</context>
<context>
    <name>tessaran::ShowParamDialog</name>
    <message>
        <source>%1-配置数据</source>
        <translation>%1-配置数据</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>VelmoraQuillmarsh-系统调试</source>
        <translation>VelmoraQuillmarsh-系统调试</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>数据库连接失败！程序即将退出！</source>
        <translation>数据库连接失败！程序即将退出！</translation>
    </message>
    <message>
        <source>警告：系统平台未登陆,未接收到用户信息！程序返回</source>
        <translation>警告：系统平台未登陆,未接收到用户信息！程序返回</translation>
    </message>
    <message>
        <source>警告：系统平台未登录，缺少用户信息！程序返回</source>
        <translation>警告：系统平台未登录，缺少用户信息！程序返回</translation>
    </message>
    <message>
        <source>警告：用户名或用户Id为空！程序返回</source>
        <translation>警告：用户名或用户Id为空！程序返回</translation>
    </message>
    <message>
        <source>警告：未接收到有效的登录用户，系统调试程序无法启动！</source>
        <translation>警告：未接收到有效的登录用户，系统调试程序无法启动！</translation>
    </message>
    <message>
        <source>警告：系统调试程序已经开启！请勿重复启动!</source>
        <translation>警告：系统调试程序已经开启！请勿重复启动!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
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
        <translation>添加</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>添加了%1.%2</source>
        <translation>添加了%1.%2</translation>
    </message>
    <message>
        <source>正在尝试删除%1%2</source>
        <translation>正在尝试删除%1%2</translation>
    </message>
</context>
<context>
    <name>tessaran::WarningInformationWidget</name>
    <message>
        <source>Form</source>
        <translation>告警信息</translation>
    </message>
    <message>
        <source>警告标识</source>
        <translation>警告标识</translation>
    </message>
    <message>
        <source>警告源</source>
        <translation>警告源</translation>
    </message>
    <message>
        <source>可能原因</source>
        <translation>可能原因</translation>
    </message>
    <message>
        <source>告警级别</source>
        <translation>告警级别</translation>
    </message>
    <message>
        <source>上报时间</source>
        <translation>上报时间</translation>
    </message>
    <message>
        <source>更新信息</source>
        <translation>更新信息</translation>
    </message>
    <message>
        <source>告警信息</source>
        <translation>告警信息</translation>
    </message>
    <message>
        <source>一般提示</source>
        <translation>一般提示</translation>
    </message>
    <message>
        <source>普通告警</source>
        <translation>普通告警</translation>
    </message>
    <message>
        <source>重要告警</source>
        <translation>重要告警</translation>
    </message>
    <message>
        <source>严重告警</source>
        <translation>严重告警</translation>
    </message>
    <message>
        <source>A：%1 B:%2</source>
        <translation>A：%1 B:%2</translation>
    </message>
    <message>
        <source>当前时间：</source>
        <translation>当前时间：</translation>
    </message>
    <message>
        <source>当前序号:%1</source>
        <translation>当前序号:%1</translation>
    </message>
    <message>
        <source>告警标识:%1</source>
        <translation>告警标识:%1</translation>
    </message>
    <message>
        <source>设备A: 设备号：%1 名称：%2 SN码：%3</source>
        <translation>设备A: 设备号：%1 名称：%2 SN码：%3</translation>
    </message>
    <message>
        <source>设备B: 设备号：%1 名称：%2 SN码：%3</source>
        <translation>设备B: 设备号：%1 名称：%2 SN码：%3</translation>
    </message>
    <message>
        <source>告警内容:%1</source>
        <translation>告警内容:%1</translation>
    </message>
</context>
<context>
    <name>WorkbookReader</name>
    <message>
        <source>%1 不是 Excel 工作簿</source>
        <translation>%1 不是 Excel 工作簿</translation>
    </message>
    <message>
        <source>工作簿 %1 没有第 %2 个工作表</source>
        <translation>工作簿 %1 没有第 %2 个工作表</translation>
    </message>
    <message>
        <source>工作簿未打开</source>
        <translation>工作簿未打开</translation>
    </message>
    <message>
        <source>找不到工作簿 %1</source>
        <translation>找不到工作簿 %1</translation>
    </message>
    <message>
        <source>无法读取工作簿 %1</source>
        <translation>无法读取工作簿 %1</translation>
    </message>
    <message>
        <source>工作簿 %1 受密码保护, 无法读取</source>
        <translation>工作簿 %1 受密码保护, 无法读取</translation>
    </message>
    <message>
        <source>工作簿 %1 的第 %2 个工作表过大 (%3 行, %4 列), 拒绝读取</source>
        <translation>工作簿 %1 的第 %2 个工作表过大 (%3 行, %4 列), 拒绝读取</translation>
    </message>
    <message>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件 (FreeXL %2)</source>
        <translation>工作簿 %1 已损坏或不是有效的 Excel 文件 (FreeXL %2)</translation>
    </message>
    <message>
        <source>工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取</source>
        <translation>工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取</translation>
    </message>
    <message>
        <source>工作簿 %1 中的 %2 解压后超过 %3 MiB, 拒绝读取</source>
        <translation>工作簿 %1 中的 %2 解压后超过 %3 MiB, 拒绝读取</translation>
    </message>
    <message>
        <source>工作簿 %1 的工作表超过 %2 个单元格, 拒绝读取</source>
        <translation>工作簿 %1 的工作表超过 %2 个单元格, 拒绝读取</translation>
    </message>
    <message>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件</source>
        <translation>工作簿 %1 已损坏或不是有效的 Excel 文件</translation>
    </message>
</context>
<context>
    <name>WorkbookWriter</name>
    <message>
        <source>无法写出工作簿 %1: 缺少 libxlsxwriter (%2)</source>
        <translation>无法写出工作簿 %1: 缺少 libxlsxwriter (%2)</translation>
    </message>
    <message>
        <source>无法在 %1 中写入文件</source>
        <translation>无法在 %1 中写入文件</translation>
    </message>
    <message>
        <source>无法创建工作簿 %1</source>
        <translation>无法创建工作簿 %1</translation>
    </message>
    <message>
        <source>单元格 (%1, %2) 超出工作表范围</source>
        <translation>单元格 (%1, %2) 超出工作表范围</translation>
    </message>
    <message>
        <source>无法写入单元格 (%1, %2): %3</source>
        <translation>无法写入单元格 (%1, %2): %3</translation>
    </message>
    <message>
        <source>无法写入工作簿 %1: %2</source>
        <translation>无法写入工作簿 %1: %2</translation>
    </message>
    <message>
        <source>无法保存工作簿 %1</source>
        <translation>无法保存工作簿 %1</translation>
    </message>
</context>
<context>
    <name>OwnerOnlyFiles</name>
    <message>
        <source>%1 可被其他用户访问,且不属于当前用户,无法收紧其权限;请由其所有者执行 chmod go-rwx %1</source>
        <translation>%1 可被其他用户访问,且不属于当前用户,无法收紧其权限;请由其所有者执行 chmod go-rwx %1</translation>
    </message>
    <message>
        <source>%1 可被其他用户访问,无法收紧其权限</source>
        <translation>%1 可被其他用户访问,无法收紧其权限</translation>
    </message>
    <message>
        <source>无法创建文件 %1</source>
        <translation>无法创建文件 %1</translation>
    </message>
</context>
<context>
    <name>tessaran::UsersPage</name>
    <message>
        <source>序号</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>用户ID</source>
        <translation>用户ID</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>班级</source>
        <translation>班级</translation>
    </message>
    <message>
        <source>得分</source>
        <translation>得分</translation>
    </message>
    <message>
        <source>班级选择</source>
        <translation>班级选择</translation>
    </message>
    <message>
        <source>标准选择 </source>
        <translation>标准选择 </translation>
    </message>
    <message>
        <source>更新</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>参考用户号:</source>
        <translation>参考用户号:</translation>
    </message>
    <message>
        <source>参考工程号:</source>
        <translation>参考工程号:</translation>
    </message>
</context>
<context>
    <name>tessaran::ProtocolPage</name>
    <message>
        <source>通讯协议</source>
        <translation>通讯协议</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>源地址</source>
        <translation>源地址</translation>
    </message>
    <message>
        <source>目的地址</source>
        <translation>目的地址</translation>
    </message>
    <message>
        <source>协议类型</source>
        <translation>协议类型</translation>
    </message>
    <message>
        <source>消息内容</source>
        <translation>消息内容</translation>
    </message>
</context>
<context>
    <name>tessaran::ScenePreviewPage</name>
    <message>
        <source>场景预览</source>
        <translation>场景预览</translation>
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
        <translation>设备图片</translation>
    </message>
    <message>
        <source>设备介绍</source>
        <translation>设备介绍</translation>
    </message>
</context>
</TS>
