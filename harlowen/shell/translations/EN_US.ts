<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CipherKeyText</name>
    <message>
        <location filename="../../../common/CipherKeyText.cpp" line="30"/>
        <source>加密密钥未设置，请在InitParam/dBConfig.ini中设置Cipher/KEYTEXT后重新启动程序！</source>
        <translation>The cipher key text is not set; set Cipher/KEYTEXT in InitParam/dBConfig.ini and start the program again!</translation>
    </message>
</context>
<context>
    <name>harlowen::DataBaseOperation</name>
    <message>
        <location filename="../../users/DataBaseOperation.cpp" line="291"/>
        <source>ID存在提示</source>
        <translation>ID exists</translation>
    </message>
    <message>
        <location filename="../../users/DataBaseOperation.cpp" line="296"/>
        <source>当前用户Id:%1;用户名:%2已存在，请更换ID！</source>
        <translation>User ID %1 (name %2) already exists, please choose another ID!</translation>
    </message>
</context>
<context>
    <name>DbConnector</name>
    <message>
        <location filename="../../../common/platform/DbConnector.cpp" line="62"/>
        <source>数据库驱动 %1 不可用</source>
        <translation>The database driver %1 is not available</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbConnector.cpp" line="74"/>
        <source>数据库名称 &quot;%1&quot; 不能用作文件名</source>
        <translation>The database name "%1" cannot be used as a file name</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbConnector.cpp" line="77"/>
        <source>数据库连接失败: 数据库文件 %1 不存在或没有数据表</source>
        <translation>Database connection failed: the database file %1 does not exist or holds no tables</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbConnector.cpp" line="103"/>
        <source>无法使用数据库文件 %1: %2</source>
        <translation>Cannot use the database file %1: %2</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbConnector.cpp" line="132"/>
        <source>数据库结构文件缺失</source>
        <translation>The database schema file is missing</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbConnector.cpp" line="151"/>
        <source>无法创建数据库结构: %1</source>
        <translation>Cannot create the database schema: %1</translation>
    </message>
</context>
<context>
    <name>DbManager</name>
    <message>
        <location filename="../DbManager.cpp" line="44"/>
        <source>数据库连接</source>
        <translation>Database connection</translation>
    </message>
    <message>
        <location filename="../DbManager.cpp" line="45"/>
        <source>警告：连接主机:%1 - 数据库:%2 失败,请确认数据库配置</source>
        <translation>Warning: connecting to host %1 - database %2 failed, please check the database settings</translation>
    </message>
</context>
<context>
    <name>harlowen::DbProcessThread</name>
    <message>
        <location filename="../../users/DbProcessThread.cpp" line="109"/>
        <source>学号%1（%2）：%3</source>
        <translation>ID %1 (%2): %3</translation>
    </message>
    <message>
        <location filename="../../users/DbProcessThread.cpp" line="156"/>
        <source>第%1行：%2，未导入</source>
        <translation>Row %1: %2, not imported</translation>
    </message>
    <message>
        <location filename="../../users/DbProcessThread.cpp" line="176"/>
        <source>数据库提交失败，%1个用户的更改未保存！</source>
        <translation>The database commit failed: the changes of %1 users were not saved!</translation>
    </message>
    <message>
        <source>工作簿中没有可导入的用户</source>
        <translation>The workbook holds no user that can be imported</translation>
    </message>
</context>
<context>
    <name>DbSettings</name>
    <message>
        <location filename="../../../common/platform/DbSettings.cpp" line="51"/>
        <source>找不到数据库配置文件 %1</source>
        <translation>The database settings file %1 is missing</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbSettings.cpp" line="57"/>
        <source>数据库配置文件 %1 已损坏或无法读取</source>
        <translation>The database settings file %1 is damaged or cannot be read</translation>
    </message>
    <message>
        <location filename="../../../common/platform/DbSettings.cpp" line="71"/>
        <source>数据库配置文件 %1 中的端口 &quot;%2&quot; 无效</source>
        <translation>The port "%2" in the database settings file %1 is not valid</translation>
    </message>
</context>
<context>
    <name>harlowen::DialogLogin</name>
    <message>
        <location filename="../../users/DialogLogin.ui" line="9"/>
        <source>登录界面</source>
        <translation>Login</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.ui" line="38"/>
        <source>用户ID:</source>
        <translation>User ID:</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.ui" line="52"/>
        <source>密码:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.ui" line="60"/>
        <location filename="../../users/DialogLogin.cpp" line="49"/>
        <source>刷新</source>
        <translation>Update</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.ui" line="71"/>
        <location filename="../../users/DialogLogin.cpp" line="50"/>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.ui" line="82"/>
        <location filename="../../users/DialogLogin.cpp" line="51"/>
        <source>登录</source>
        <translation>Login</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="49"/>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="50"/>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="51"/>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="52"/>
        <source>User ID</source>
        <translation>User ID</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="52"/>
        <source>用户ID</source>
        <translation>User ID</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="53"/>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="53"/>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="112"/>
        <source>ID is not exist</source>
        <translation>ID is not exist</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="112"/>
        <source>用户ID不存在</source>
        <translation>The user ID does not exist</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="114"/>
        <source>Password is Error</source>
        <translation>Password is Error</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="114"/>
        <source>密码错</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="116"/>
        <source>Link database Error</source>
        <translation>Link database Error</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="116"/>
        <source>连接数据库有误</source>
        <translation>Database connection error</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="118"/>
        <source>Click Update, Login again!</source>
        <translation>Click Update, Login again!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="118"/>
        <source>当前用户已登录，请输入用户名和密码,点击刷新按钮!</source>
        <translation>The user is already logged in: enter the user ID and password and click Update!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="120"/>
        <source>Exist other Error!</source>
        <translation>Exist other Error!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="120"/>
        <source>其他错误!</source>
        <translation>Other error!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="122"/>
        <source>Teacher Terminal Exist Error!</source>
        <translation>Teacher Terminal Exist Error!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="122"/>
        <source>教师端登录信息错误!</source>
        <translation>Teacher terminal login error!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="124"/>
        <source>教师机不在线，请联系老师开机！</source>
        <translation>The teacher&apos;s machine is offline, please ask the teacher to start it!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="126"/>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="137"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="144"/>
        <location filename="../../users/DialogLogin.cpp" line="156"/>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="144"/>
        <source>警告:用户ID不合法,请联系教师提供正确账号信息!</source>
        <translation>Warning: invalid user ID, please ask your teacher for the correct account!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="154"/>
        <location filename="../../users/DialogLogin.cpp" line="193"/>
        <location filename="../../users/DialogLogin.cpp" line="208"/>
        <location filename="../../users/DialogLogin.cpp" line="216"/>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="154"/>
        <source>UserID or password is Empty!</source>
        <translation>UserID or password is Empty!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="156"/>
        <source>警告:用户名或密码为空!</source>
        <translation>Warning: user ID or password is empty!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="183"/>
        <location filename="../../users/DialogLogin.cpp" line="218"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="193"/>
        <source>Already online!Please enter new ID,Click Button &quot;Update&quot;!</source>
        <translation>Already online!Please enter new ID,Click Button &quot;Update&quot;!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="195"/>
        <source>在线提示更新</source>
        <translation>Update online state</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="195"/>
        <source>用户已在线时,请输入需要刷新的用户ID和密码,更新登录状态!</source>
        <translation>If the user is already online, enter the user ID and password to update the login state!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="208"/>
        <source>User Id or password Error!</source>
        <translation>User Id or password Error!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="210"/>
        <source>告警</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="210"/>
        <source>您输入的用户ID或密码不正确！</source>
        <translation>The user ID or password you entered is wrong!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="216"/>
        <source>State is Ok, Please login in again!</source>
        <translation>State is Ok, Please login in again!</translation>
    </message>
    <message>
        <location filename="../../users/DialogLogin.cpp" line="218"/>
        <source>用户登录状态更新成功,请重新登录！</source>
        <translation>The login state was updated, please log in again!</translation>
    </message>
    <message>
        <source>密码错误次数过多，请%1秒后再登录！</source>
        <translation>Too many wrong passwords, please try again in %1 s!</translation>
    </message>
    <message>
        <source>Too many wrong passwords, please try again in %1 s!</source>
        <translation>Too many wrong passwords, please try again in %1 s!</translation>
    </message>
</context>
<context>
    <name>harlowen::DlgPersonMge</name>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="41"/>
        <source>个人中心</source>
        <translation>Personal centre</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="49"/>
        <source>清空实验数据</source>
        <translation>Clear experiment data</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="50"/>
        <source>仅清空本地数据</source>
        <translation>Clear local data only</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="51"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="64"/>
        <location filename="../../users/DlgPersonMge.cpp" line="71"/>
        <source>清空数据告警</source>
        <translation>Data clearing warning</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="64"/>
        <source>部分数据未能清除，请检查数据库连接和本地文件！</source>
        <translation>Some data could not be cleared, please check the database connection and the local files!</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="71"/>
        <source>&lt;font color=#FF0000&gt;确认删除实验数据？慎重！将删除个人所有实验数据&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Delete the experiment data? Careful! All your experiment data will be deleted&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="72"/>
        <source>&lt;font color=#FF0000&gt;确认删除实验数据？慎重！请重启安装和调试程序&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Delete the experiment data? Careful! Restart the installation and debugging programs afterwards&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="79"/>
        <source>&lt;font color=#FF0000&gt;确认删除本地备份数据,重新加载数据库&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Delete the local backup data and reload from the database?&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgPersonMge.cpp" line="80"/>
        <source>删除本地数据告警</source>
        <translation>Local data deletion warning</translation>
    </message>
</context>
<context>
    <name>harlowen::DlgUserManage</name>
    <message>
        <source>用户导入完成：导入的用户归入本工作站的班级，工作簿中的班级列不被采用。</source>
        <translation>Users imported: they join the class of this workstation; the workbook's class column is not used.</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="9"/>
        <source>用户管理</source>
        <translation>User management</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="23"/>
        <location filename="../../users/DlgUserManage.cpp" line="438"/>
        <source>导入用户</source>
        <translation>Import users</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="36"/>
        <source>添加用户</source>
        <translation>Add user</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="49"/>
        <source>修改用户</source>
        <translation>Edit user</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="62"/>
        <source>删除用户</source>
        <translation>Delete user</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="75"/>
        <source>选中下线</source>
        <translation>Set offline</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="98"/>
        <location filename="../../users/DlgUserManage.cpp" line="410"/>
        <source>更多功能&gt;&gt;</source>
        <translation>More&gt;&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="111"/>
        <source>保存用户</source>
        <translation>Save users</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="124"/>
        <source>刷新信息</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="137"/>
        <source>清空用户</source>
        <translation>Clear users</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="150"/>
        <source>清空实验</source>
        <translation>Clear experiments</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="163"/>
        <source>全部下线</source>
        <translation>All offline</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="176"/>
        <source>搜索关键词</source>
        <translation>Search keyword</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.ui" line="186"/>
        <source>退出界面</source>
        <translation>Close</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="117"/>
        <source>云加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="153"/>
        <source>用户管理流程完成</source>
        <translation>User management ready</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="226"/>
        <source>提示信息</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="235"/>
        <source>……另有%1个用户未处理</source>
        <translation>… and %1 more users left unchanged</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="246"/>
        <source>下线告警</source>
        <translation>Offline warning</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="246"/>
        <source>&lt;font color=#FF0000&gt;确认全部用户下线？&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Set all users offline?&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="259"/>
        <location filename="../../users/DlgUserManage.cpp" line="270"/>
        <source>清空数据告警</source>
        <translation>Data clearing warning</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="259"/>
        <source>&lt;font color=#FF0000&gt;确认清空实验数据？慎重！将清除所有用户的实验数据！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Clear the experiment data? Careful! The experiment data of all users will be cleared!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="260"/>
        <source>&lt;font color=#FF0000&gt;确认删除所有用户实验数据？慎重！实验数据删除无法恢复！务必重启程序登录！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Delete the experiment data of all users? Careful! Deleted data cannot be restored! Restart the program and log in again!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="270"/>
        <source>&lt;font color=#FF0000&gt;确认清空所有数据？慎重！将删除所有用户及其实验数据！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Clear all data? Careful! All users and their experiment data will be deleted!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="271"/>
        <source>&lt;font color=#FF0000&gt;确认清空所有用户及其数据？慎重！删除数据将无法恢复！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Clear all users and their data? Careful! Deleted data cannot be restored!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="281"/>
        <source>删除告警</source>
        <translation>Deletion warning</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="281"/>
        <source>&lt;font color=#FF0000&gt;确认删除用户数据？慎重！将删除该用户及其实验数据！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Delete the user data? Careful! The user and the user&apos;s experiment data will be deleted!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="282"/>
        <source>&lt;font color=#FF0000&gt;确认删除用户数据？慎重！实验数据删除无法恢复！务必重启程序登录！&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Delete the user data? Careful! Deleted experiment data cannot be restored! Restart the program and log in again!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="427"/>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="437"/>
        <source>正在导入用户...</source>
        <translation>Importing users...</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="462"/>
        <source>用户文件无法读取，未导入任何用户：%1</source>
        <translation>The user workbook cannot be read, no user was imported: %1</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="472"/>
        <source>保存文档</source>
        <translation>Save document</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="472"/>
        <source>*.xls;;*.xlsx;;</source>
        <translation>*.xls;;*.xlsx;;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="492"/>
        <source>用户文件保存失败：%1</source>
        <translation>The user workbook could not be saved: %1</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="336"/>
        <source>&lt;font color=#FF0000&gt;Id为空，可能为实验空间用户，不能修改!&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;The ID is empty (maybe an experiment-space user) and cannot be edited!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="367"/>
        <source>&lt;font color=#FF0000&gt;请选择正确的行信息进行修改&lt;/font&gt;</source>
        <translation>&lt;font color=#FF0000&gt;Please select a valid row to edit&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../../users/DlgUserManage.cpp" line="410"/>
        <source>隐藏按钮&lt;&lt;</source>
        <translation>Fewer&lt;&lt;</translation>
    </message>
</context>
<context>
    <name>ExcelEngine</name>
    <message>
        <location filename="../../../common/platform/ExcelEngine.cpp" line="33"/>
        <source>没有指定工作簿</source>
        <translation>No workbook given</translation>
    </message>
    <message>
        <location filename="../../../common/platform/ExcelEngine.cpp" line="122"/>
        <source>Excel 97-2003 (.xls) 格式无法写出, 已按 .xlsx 格式保存为 %1</source>
        <translation>Excel 97-2003 (.xls) cannot be written; the workbook was saved in .xlsx format as %1</translation>
    </message>
</context>
<context>
    <name>harlowen::MainWindow</name>
    <message>
        <location filename="../MainWindow.ui" line="14"/>
        <source>_K_Y</source>
        <translation>_K_Y</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="231"/>
        <location filename="../MainWindow.cpp" line="414"/>
        <source>显示主界面</source>
        <translation>Show main window</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="233"/>
        <location filename="../MainWindow.cpp" line="416"/>
        <source>退出系统</source>
        <translation>Exit system</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="298"/>
        <source>启动提示</source>
        <translation>Start notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="299"/>
        <source>用户名“%1”含有“-”，无法交给其他程序，请联系教师修改用户名！</source>
        <translation>The user name &quot;%1&quot; contains &quot;-&quot; and cannot be handed to the other programs. Please ask your teacher to change the user name!</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="359"/>
        <source>退出提示(Quit)</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="360"/>
        <source>&lt;font color = white&gt;请选择指令执行(Choose and Exect)！&lt;/font&gt;</source>
        <translation>&lt;font color = white&gt;Please choose what to do!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="363"/>
        <location filename="../MainWindow.cpp" line="490"/>
        <location filename="../MainWindow.cpp" line="494"/>
        <location filename="../MainWindow.cpp" line="521"/>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="363"/>
        <location filename="../MainWindow.cpp" line="490"/>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="364"/>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="364"/>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="365"/>
        <location filename="../MainWindow.cpp" line="495"/>
        <source>Retrun</source>
        <translation>Return</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="365"/>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="366"/>
        <source>minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="366"/>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="434"/>
        <source>欢迎使用此程序</source>
        <translation>Welcome to this program</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="480"/>
        <source>关于软件 V1.0...</source>
        <translation>About the software V1.0...</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="481"/>
        <source>Brevik 铁路通信网络实训平台 主控程序 V1.0
登录、用户管理、程序启动与心跳。</source>
        <translation>Brevik railway communication network training lab, main program V1.0
Login, user management, program launcher and heartbeat.</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="491"/>
        <source>Quit?</source>
        <translation>Quit?</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="491"/>
        <source>确定要退出?</source>
        <translation>Do you really want to quit?</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="494"/>
        <source>直接退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="495"/>
        <source>返回程序</source>
        <translation>Return</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="521"/>
        <source>MAC:%1 Already Login！Contact RV</source>
        <translation>MAC:%1 Already Login! Contact RV</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="523"/>
        <source>退出提示</source>
        <translation>Quit notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="523"/>
        <source>当前账号已被MAC地址:%1登录！请重新登录或联系教师</source>
        <translation>This account has been logged in from MAC address %1! Please log in again or contact your teacher</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="552"/>
        <source>网络连通提示</source>
        <translation>Network notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="553"/>
        <source>&lt;font color= #00cc00&gt;主控网络中断，数据库重连成功(Net Relink Ok)！&lt;/font&gt;</source>
        <translation>&lt;font color= #00cc00&gt;The network was interrupted, the database is connected again (Net Relink Ok)!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="555"/>
        <source>网络中断告警</source>
        <translation>Network alarm</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="556"/>
        <source>&lt;font color= #ff0000&gt;主控网络中断，数据库重连失败(Net Error, Relink)！&lt;/font&gt;</source>
        <translation>&lt;font color= #ff0000&gt;The network was interrupted, reconnecting the database failed (Net Error, Relink)!&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>SessionStart</name>
    <message>
        <location filename="../SessionStart.cpp" line="18"/>
        <source>系统主程序</source>
        <translation>Main program</translation>
    </message>
    <message>
        <location filename="../SessionStart.cpp" line="40"/>
        <source>警告：系统主程序已经存在实例运行！程序启动失败</source>
        <translation>Warning: the main program is already running! The program cannot start</translation>
    </message>
    <message>
        <location filename="../SessionStart.cpp" line="68"/>
        <source>警告：本机未找到网卡MAC地址(只有本地回环网络)，配置和考试程序将无法启动，请检查网络连接或联系教师！</source>
        <translation>Warning: this computer has no network adapter with a MAC address (loopback only); configuration and exam cannot start. Check the network connection or contact the teacher!</translation>
    </message>
</context>
<context>
    <name>UserAdmin</name>
    <message>
        <location filename="../../users/UserAdmin.cpp" line="123"/>
        <source>权限不足：不能操作该用户！</source>
        <translation>Not allowed: you cannot manage this user!</translation>
    </message>
    <message>
        <location filename="../../users/UserAdmin.cpp" line="125"/>
        <source>用户不存在！</source>
        <translation>The user does not exist!</translation>
    </message>
    <message>
        <location filename="../../users/UserAdmin.cpp" line="127"/>
        <source>学号为空，请输入学号！</source>
        <translation>The ID is empty, please enter an ID!</translation>
    </message>
    <message>
        <location filename="../../users/UserAdmin.cpp" line="129"/>
        <source>用户名不能包含“-”，请更换用户名！</source>
        <translation>The user name must not contain &quot;-&quot;, please choose another name!</translation>
    </message>
    <message>
        <location filename="../../users/UserAdmin.cpp" line="131"/>
        <source>学号已存在，请更换学号！</source>
        <translation>The ID already exists, please choose another ID!</translation>
    </message>
    <message>
        <location filename="../../users/UserAdmin.cpp" line="135"/>
        <source>数据库操作失败，请检查数据库连接！</source>
        <translation>The database operation failed, please check the database connection!</translation>
    </message>
</context>
<context>
    <name>harlowen::UserEditDlg</name>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="9"/>
        <source>用户编辑</source>
        <translation>Edit user</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="23"/>
        <source>用户名：</source>
        <translation>User name:</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="43"/>
        <source>学号：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="63"/>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="86"/>
        <source>确认密码：</source>
        <translation>Confirm password:</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="109"/>
        <source>班级：</source>
        <translation>Class:</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="129"/>
        <source>用户类型：</source>
        <translation>User type:</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="150"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.ui" line="160"/>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.cpp" line="65"/>
        <source>信息为空</source>
        <translation>Missing information</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.cpp" line="65"/>
        <source>用户名、学号或密码为空,请输入</source>
        <translation>User name, ID or password is empty, please enter them</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.cpp" line="69"/>
        <source>密码错误</source>
        <translation>Password error</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.cpp" line="69"/>
        <source>两次密码输入不一致，请重新输入</source>
        <translation>The two passwords differ, please enter them again</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.cpp" line="73"/>
        <location filename="../../users/UserEditDlg.cpp" line="111"/>
        <location filename="../../users/UserEditDlg.cpp" line="121"/>
        <source>信息核实</source>
        <translation>Check the information</translation>
    </message>
    <message>
        <location filename="../../users/UserEditDlg.cpp" line="121"/>
        <source>学号%1不允许修改</source>
        <translation>The ID %1 cannot be changed</translation>
    </message>
</context>
<context>
    <name>UserSheetRow</name>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>用户名</source>
        <translation>User name</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>学号</source>
        <translation>ID</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>用户类型</source>
        <translation>User type</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>是否在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="11"/>
        <source>所属班级(团体/ID)</source>
        <translation>Class (group/ID)</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="57"/>
        <source>密码为空</source>
        <translation>empty password</translation>
    </message>
    <message>
        <location filename="../../users/UserSheetRow.cpp" line="61"/>
        <source>用户名不能包含“-”</source>
        <translation>the user name must not contain &quot;-&quot;</translation>
    </message>
    <message>
        <source>第%1列的标题应为“%2”，此工作簿为“%3”</source>
        <translation>Column %1 must be titled &quot;%2&quot;; this workbook has &quot;%3&quot;</translation>
    </message>
    <message>
        <source>学号为空（公式单元格须保存计算结果）</source>
        <translation>empty ID (a formula cell must hold its computed result)</translation>
    </message>
    <message>
        <source>用户名为空</source>
        <translation>empty user name</translation>
    </message>
</context>
<context>
    <name>UserTypeText</name>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="9"/>
        <source>管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="11"/>
        <source>教师</source>
        <translation>Teacher</translation>
    </message>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="13"/>
        <source>学生</source>
        <translation>Student</translation>
    </message>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="15"/>
        <source>评委</source>
        <translation>Judge</translation>
    </message>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="17"/>
        <source>实验空间用户</source>
        <translation>Experiment-space user</translation>
    </message>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="34"/>
        <source>在线</source>
        <translation>Online</translation>
    </message>
    <message>
        <location filename="../../users/UserTypeText.cpp" line="34"/>
        <source>离线</source>
        <translation>Offline</translation>
    </message>
</context>
<context>
    <name>WorkbookReader</name>
    <message>
        <location filename="../../../common/platform/WorkbookReader.cpp" line="35"/>
        <source>找不到工作簿 %1</source>
        <translation>The workbook %1 does not exist</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookReader.cpp" line="45"/>
        <source>%1 不是 Excel 工作簿</source>
        <translation>%1 is not an Excel workbook</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookReader.cpp" line="46"/>
        <source>无法读取工作簿 %1</source>
        <translation>Cannot read the workbook %1</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookReader.cpp" line="82"/>
        <source>工作簿未打开</source>
        <translation>No workbook is open</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookReader.cpp" line="84"/>
        <source>工作簿 %1 没有第 %2 个工作表</source>
        <translation>The workbook %1 has no sheet %2</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsWorkbookFile.cpp" line="51"/>
        <source>工作簿 %1 受密码保护, 无法读取</source>
        <translation>The workbook %1 is password protected and cannot be read</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsWorkbookFile.cpp" line="65"/>
        <source>工作簿 %1 的第 %2 个工作表过大 (%3 行, %4 列), 拒绝读取</source>
        <translation>Sheet %2 of the workbook %1 is too large (%3 rows, %4 columns); it is not read</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsWorkbookFile.cpp" line="130"/>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件 (FreeXL %2)</source>
        <translation>The workbook %1 is damaged or not a valid Excel file (FreeXL %2)</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsxWorkbookFile.cpp" line="294"/>
        <source>工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取</source>
        <translation>A sheet of the workbook %1 has more than %2 rows or %3 columns; it is not read</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsxWorkbookFile.cpp" line="361"/>
        <source>工作簿 %1 中的 %2 解压后超过 %3 MiB, 拒绝读取</source>
        <translation>%2 in the workbook %1 unpacks to more than %3 MiB; it is not read</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsxWorkbookFile.cpp" line="367"/>
        <source>工作簿 %1 的工作表超过 %2 个单元格, 拒绝读取</source>
        <translation>A sheet of the workbook %1 has more than %2 cells; it is not read</translation>
    </message>
    <message>
        <location filename="../../../common/platform/XlsxWorkbookFile.cpp" line="374"/>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件</source>
        <translation>The workbook %1 is damaged or not a valid Excel file</translation>
    </message>
</context>
<context>
    <name>WorkbookWriter</name>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="19"/>
        <source>无法写出工作簿 %1: 缺少 libxlsxwriter (%2)</source>
        <translation>Cannot write the workbook %1: libxlsxwriter is missing (%2)</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="26"/>
        <source>无法在 %1 中写入文件</source>
        <translation>Cannot write a file in %1</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="41"/>
        <source>无法创建工作簿 %1</source>
        <translation>Cannot create the workbook %1</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="54"/>
        <source>单元格 (%1, %2) 超出工作表范围</source>
        <translation>The cell (%1, %2) lies outside the sheet</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="79"/>
        <source>无法写入单元格 (%1, %2): %3</source>
        <translation>Cannot write the cell (%1, %2): %3</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="107"/>
        <source>无法写入工作簿 %1: %2</source>
        <translation>Cannot write the workbook %1: %2</translation>
    </message>
    <message>
        <location filename="../../../common/platform/WorkbookWriter.cpp" line="115"/>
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
</TS>
