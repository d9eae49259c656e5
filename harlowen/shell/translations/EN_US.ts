<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DbManager</name>
    <message>
        <location filename="../DbManager.cpp" line="46"/>
        <source>数据库连接</source>
        <translation>Database connection</translation>
    </message>
    <message>
        <location filename="../DbManager.cpp" line="47"/>
        <source>警告：连接主机:%1 - 数据库:%2 失败,请确认数据库配置</source>
        <translation>Warning: connecting to host %1 - database %2 failed, please check the database settings</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../MainWindow.ui" line="14"/>
        <source>_K_Y</source>
        <translation>_K_Y</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="227"/>
        <location filename="../MainWindow.cpp" line="385"/>
        <source>显示主界面</source>
        <translation>Show main window</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="229"/>
        <location filename="../MainWindow.cpp" line="387"/>
        <source>退出系统</source>
        <translation>Exit system</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="294"/>
        <source>启动提示</source>
        <translation>Start notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="295"/>
        <source>用户名“%1”含有“-”，无法交给其他程序，请联系教师修改用户名！</source>
        <translation>The user name "%1" contains "-" and cannot be handed to the other programs. Please ask your teacher to change the user name!</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="330"/>
        <source>退出提示(Quit)</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="331"/>
        <source>&lt;font color = white&gt;请选择指令执行(Choose and Exect)！&lt;/font&gt;</source>
        <translation>&lt;font color = white&gt;Please choose what to do!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="334"/>
        <location filename="../MainWindow.cpp" line="461"/>
        <location filename="../MainWindow.cpp" line="465"/>
        <location filename="../MainWindow.cpp" line="490"/>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="334"/>
        <location filename="../MainWindow.cpp" line="461"/>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="335"/>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="335"/>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="336"/>
        <location filename="../MainWindow.cpp" line="466"/>
        <source>Retrun</source>
        <translation>Return</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="336"/>
        <source>返回</source>
        <translation>Return</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="337"/>
        <source>minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="337"/>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="405"/>
        <source>欢迎使用此程序</source>
        <translation>Welcome to this program</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="451"/>
        <source>关于软件 V1.0...</source>
        <translation>About the software V1.0...</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="452"/>
        <source>Brevik 铁路通信网络实训平台 主控程序 V1.0
登录、用户管理、程序启动与心跳。</source>
        <translation>Brevik railway communication network training lab, main program V1.0
Login, user management, program launcher and heartbeat.</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="462"/>
        <source>Quit?</source>
        <translation>Quit?</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="462"/>
        <source>确定要退出?</source>
        <translation>Do you really want to quit?</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="465"/>
        <source>直接退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="466"/>
        <source>返回程序</source>
        <translation>Return</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="490"/>
        <source>MAC:%1 Already Login！Contact RV</source>
        <translation>MAC:%1 Already Login! Contact RV</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="492"/>
        <source>退出提示</source>
        <translation>Quit notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="492"/>
        <source>当前账号已被MAC地址:%1登录！请重新登录或联系教师</source>
        <translation>This account has been logged in from MAC address %1! Please log in again or contact your teacher</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="521"/>
        <source>网络连通提示</source>
        <translation>Network notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="522"/>
        <source>&lt;font color= #00cc00&gt;主控网络中断，数据库重连成功(Net Relink Ok)！&lt;/font&gt;</source>
        <translation>&lt;font color= #00cc00&gt;The network was interrupted, the database is connected again (Net Relink Ok)!&lt;/font&gt;</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="524"/>
        <source>网络中断告警</source>
        <translation>Network alarm</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="525"/>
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
</context>
</TS>
