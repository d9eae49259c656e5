<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CipherKeyText</name>
    <message>
        <location filename="../../common/CipherKeyText.cpp" line="26"/>
        <source>加密密钥未设置，请在InitParam/dBConfig.ini中设置Cipher/KEYTEXT后重新启动程序！</source>
        <translation>The cipher key text is not set; set Cipher/KEYTEXT in InitParam/dBConfig.ini and start the program again!</translation>
    </message>
</context>
<context>
    <name>DbConnector</name>
    <message>
        <location filename="../../common/platform/DbConnector.cpp" line="63"/>
        <source>数据库驱动 %1 不可用</source>
        <translation>The database driver %1 is not available</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbConnector.cpp" line="88"/>
        <source>数据库名称 &quot;%1&quot; 不能用作文件名</source>
        <translation>The database name &quot;%1&quot; cannot be used as a file name</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbConnector.cpp" line="91"/>
        <source>数据库连接失败: 数据库文件 %1 不存在或没有数据表</source>
        <translation>Database connection failed: the database file %1 does not exist or holds no tables</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbConnector.cpp" line="119"/>
        <source>无法使用数据库文件 %1: %2</source>
        <translation>Cannot use the database file %1: %2</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbConnector.cpp" line="166"/>
        <source>数据库结构文件缺失</source>
        <translation>The database schema file is missing</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbConnector.cpp" line="183"/>
        <source>无法创建数据库结构: %1</source>
        <translation>Cannot create the database schema: %1</translation>
    </message>
</context>
<context>
    <name>DbSettings</name>
    <message>
        <location filename="../../common/platform/DbSettings.cpp" line="44"/>
        <source>找不到数据库配置文件 %1</source>
        <translation>The database settings file %1 is missing</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbSettings.cpp" line="50"/>
        <source>数据库配置文件 %1 已损坏或无法读取</source>
        <translation>The database settings file %1 is damaged or cannot be read</translation>
    </message>
    <message>
        <location filename="../../common/platform/DbSettings.cpp" line="64"/>
        <source>数据库配置文件 %1 中的端口 &quot;%2&quot; 无效</source>
        <translation>The port &quot;%2&quot; in the database settings file %1 is not valid</translation>
    </message>
</context>
<context>
    <name>ExcelEngine</name>
    <message>
        <location filename="../../common/platform/ExcelEngine.cpp" line="32"/>
        <source>没有指定工作簿</source>
        <translation>No workbook given</translation>
    </message>
    <message>
        <location filename="../../common/platform/ExcelEngine.cpp" line="141"/>
        <source>Excel 97-2003 (.xls) 格式无法写出, 已按 .xlsx 格式保存为 %1</source>
        <translation>Excel 97-2003 (.xls) cannot be written; the workbook was saved in .xlsx format as %1</translation>
    </message>
</context>
<context>
    <name>OwnerOnlyFiles</name>
    <message>
        <location filename="../../common/platform/OwnerOnlyFiles.cpp" line="49"/>
        <source>%1 可被其他用户访问,且不属于当前用户,无法收紧其权限;请由其所有者执行 chmod go-rwx %1</source>
        <translation>%1 can be read by other users and belongs to another user, so its access cannot be narrowed; its owner must run chmod go-rwx %1</translation>
    </message>
    <message>
        <location filename="../../common/platform/OwnerOnlyFiles.cpp" line="54"/>
        <source>%1 可被其他用户访问,无法收紧其权限</source>
        <translation>%1 can be read by other users and its access cannot be narrowed</translation>
    </message>
    <message>
        <location filename="../../common/platform/OwnerOnlyFiles.cpp" line="71"/>
        <source>无法创建文件 %1</source>
        <translation>Cannot create the file %1</translation>
    </message>
</context>
<context>
    <name>WorkbookReader</name>
    <message>
        <location filename="../../common/platform/WorkbookReader.cpp" line="35"/>
        <source>找不到工作簿 %1</source>
        <translation>The workbook %1 does not exist</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookReader.cpp" line="45"/>
        <source>%1 不是 Excel 工作簿</source>
        <translation>%1 is not an Excel workbook</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookReader.cpp" line="46"/>
        <source>无法读取工作簿 %1</source>
        <translation>Cannot read the workbook %1</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookReader.cpp" line="82"/>
        <source>工作簿未打开</source>
        <translation>No workbook is open</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookReader.cpp" line="84"/>
        <source>工作簿 %1 没有第 %2 个工作表</source>
        <translation>The workbook %1 has no sheet %2</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsWorkbookFile.cpp" line="51"/>
        <source>工作簿 %1 受密码保护, 无法读取</source>
        <translation>The workbook %1 is password protected and cannot be read</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsWorkbookFile.cpp" line="65"/>
        <source>工作簿 %1 的第 %2 个工作表过大 (%3 行, %4 列), 拒绝读取</source>
        <translation>Sheet %2 of the workbook %1 is too large (%3 rows, %4 columns); it is not read</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsWorkbookFile.cpp" line="130"/>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件 (FreeXL %2)</source>
        <translation>The workbook %1 is damaged or not a valid Excel file (FreeXL %2)</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsxWorkbookFile.cpp" line="294"/>
        <source>工作簿 %1 的工作表超过 %2 行或 %3 列, 拒绝读取</source>
        <translation>A sheet of the workbook %1 has more than %2 rows or %3 columns; it is not read</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsxWorkbookFile.cpp" line="361"/>
        <source>工作簿 %1 中的 %2 解压后超过 %3 MiB, 拒绝读取</source>
        <translation>%2 in the workbook %1 unpacks to more than %3 MiB; it is not read</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsxWorkbookFile.cpp" line="367"/>
        <source>工作簿 %1 的工作表超过 %2 个单元格, 拒绝读取</source>
        <translation>A sheet of the workbook %1 has more than %2 cells; it is not read</translation>
    </message>
    <message>
        <location filename="../../common/platform/XlsxWorkbookFile.cpp" line="374"/>
        <source>工作簿 %1 已损坏或不是有效的 Excel 文件</source>
        <translation>The workbook %1 is damaged or not a valid Excel file</translation>
    </message>
</context>
<context>
    <name>WorkbookWriter</name>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="19"/>
        <source>无法写出工作簿 %1: 缺少 libxlsxwriter (%2)</source>
        <translation>Cannot write the workbook %1: libxlsxwriter is missing (%2)</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="26"/>
        <source>无法在 %1 中写入文件</source>
        <translation>Cannot write a file in %1</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="41"/>
        <source>无法创建工作簿 %1</source>
        <translation>Cannot create the workbook %1</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="54"/>
        <source>单元格 (%1, %2) 超出工作表范围</source>
        <translation>The cell (%1, %2) lies outside the sheet</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="79"/>
        <source>无法写入单元格 (%1, %2): %3</source>
        <translation>Cannot write the cell (%1, %2): %3</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="107"/>
        <source>无法写入工作簿 %1: %2</source>
        <translation>Cannot write the workbook %1: %2</translation>
    </message>
    <message>
        <location filename="../../common/platform/WorkbookWriter.cpp" line="115"/>
        <source>无法保存工作簿 %1</source>
        <translation>Cannot save the workbook %1</translation>
    </message>
</context>
<context>
    <name>pondrel::BasePageDialog</name>
    <message>
        <location filename="../BasePageDialog.cpp" line="31"/>
        <source>%1：</source>
        <translation>%1: </translation>
    </message>
</context>
<context>
    <name>pondrel::CStudentDlg</name>
    <message>
        <location filename="../CStudentDlg.cpp" line="54"/>
        <source>-第1题-</source>
        <translation>- Question 1 -</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="67"/>
        <location filename="../CStudentDlg.cpp" line="300"/>
        <source>剩余时间：%1分 %2秒</source>
        <translation>Time left: %1 min %2 s</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="86"/>
        <source>上一题</source>
        <translation>Previous</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="87"/>
        <source>下一题</source>
        <translation>Next</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="88"/>
        <source>交卷</source>
        <translation>Submit</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="170"/>
        <source>-第%1/%2题-</source>
        <translation>- Question %1 of %2 -</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="231"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="231"/>
        <source>成绩保存失败，答卷已保留。是否重试？</source>
        <translation>The score could not be saved; the paper has been kept. Try again?</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="233"/>
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="233"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../CStudentDlg.cpp" line="295"/>
        <source>当前时间：</source>
        <translation>Time: </translation>
    </message>
</context>
<context>
    <name>pondrel::CTeacherDlg</name>
    <message>
        <location filename="../CTeacherDlg.cpp" line="41"/>
        <source>题库</source>
        <translation>Question bank</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="41"/>
        <source>成绩统计</source>
        <translation>Scores</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="41"/>
        <source>答题情况</source>
        <translation>Answers</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="53"/>
        <location filename="../CTeacherDlg.cpp" line="57"/>
        <source>题号</source>
        <translation>No.</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="53"/>
        <location filename="../CTeacherDlg.cpp" line="57"/>
        <source>题目</source>
        <translation>Question</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="53"/>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="53"/>
        <source>答案</source>
        <translation>Answer</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="55"/>
        <source>序号</source>
        <translation>#</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="55"/>
        <location filename="../CTeacherDlg.cpp" line="57"/>
        <source>学号</source>
        <translation>Student ID</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="55"/>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="55"/>
        <source>成绩</source>
        <translation>Score</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="57"/>
        <source>正确答案</source>
        <translation>Correct answer</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="57"/>
        <source>学生答案</source>
        <translation>Student&apos;s answer</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="77"/>
        <source>重新加载题库</source>
        <translation>Reload question bank</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="78"/>
        <source>刷新(全部/班级)</source>
        <translation>Refresh (all/class)</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="79"/>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="80"/>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="81"/>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="212"/>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="216"/>
        <location filename="../CTeacherDlg.cpp" line="222"/>
        <location filename="../CTeacherDlg.cpp" line="228"/>
        <source>更新加载题库</source>
        <translation>Update question bank</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="217"/>
        <location filename="../CTeacherDlg.cpp" line="223"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="217"/>
        <source>题库文件有误，题库未更改：
%1</source>
        <translation>The question file is faulty; the question bank is unchanged:
%1</translation>
    </message>
    <message>
        <location filename="../CTeacherDlg.cpp" line="223"/>
        <source>题库保存失败，题库未更改！</source>
        <translation>The question bank could not be saved; it is unchanged.</translation>
    </message>
</context>
<context>
    <name>pondrel::DatabaseOperation</name>
    <message>
        <location filename="../DatabaseOperation.cpp" line="274"/>
        <source>考试系统</source>
        <translation>Exam System</translation>
    </message>
</context>
<context>
    <name>pondrel::ExamDbConnection</name>
    <message>
        <location filename="../ExamDbConnection.cpp" line="32"/>
        <source>警告：数据库连接失败</source>
        <translation>Warning: the database connection failed</translation>
    </message>
    <message>
        <location filename="../ExamDbConnection.cpp" line="33"/>
        <source>数据库连接</source>
        <translation>Database connection</translation>
    </message>
</context>
<context>
    <name>pondrel::MainWindow</name>
    <message>
        <location filename="../MainWindow.cpp" line="71"/>
        <source>告警</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="72"/>
        <source>账号类型=%1或Id=%2有误！退出！</source>
        <translation>Account type %1 or ID %2 is not valid. The program ends.</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="77"/>
        <source>考试系统-考试端[ID-%1]</source>
        <translation>Exam System - Student [ID-%1]</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="81"/>
        <source>考试系统</source>
        <translation>Exam System</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="82"/>
        <source>题库为空，无法开始考试！请联系教师重新加载题库。</source>
        <translation>The question bank is empty, so the exam cannot start. Please ask your teacher to reload the question bank.</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="88"/>
        <source>考试系统-教师端[ID-%1]</source>
        <translation>Exam System - Teacher [ID-%1]</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="114"/>
        <source>开始考试</source>
        <translation>Start exam</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="146"/>
        <source>试卷即将提交,确认交卷？</source>
        <translation>The paper will be submitted. Submit it now?</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="147"/>
        <source>即将退出程序，确认退出？</source>
        <translation>The program will end. Quit now?</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="160"/>
        <location filename="../MainWindow.cpp" line="168"/>
        <location filename="../MainWindow.cpp" line="178"/>
        <location filename="../MainWindow.cpp" line="195"/>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="164"/>
        <location filename="../MainWindow.cpp" line="170"/>
        <location filename="../MainWindow.cpp" line="180"/>
        <location filename="../MainWindow.cpp" line="197"/>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="164"/>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="169"/>
        <source>交卷成功！本次考试成绩：%1分</source>
        <translation>The paper has been submitted. Your score: %1</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="179"/>
        <source>考试时间到，试卷已自动提交！本次考试成绩：%1分</source>
        <translation>Time is up; the paper has been submitted. Your score: %1</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="187"/>
        <source>退出程序</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../MainWindow.cpp" line="196"/>
        <source>成绩暂未保存，答卷已保留在本机，下次启动考试时自动保存。</source>
        <translation>The score is not saved yet. The paper is kept on this computer and will be saved when the exam starts next time.</translation>
    </message>
</context>
<context>
    <name>pondrel::QuestionBankFile</name>
    <message>
        <location filename="../QuestionBankFile.cpp" line="27"/>
        <source>无法打开题库文件%1</source>
        <translation>Cannot open the question file %1</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="38"/>
        <source>题库文件不是有效的JSON（位置%1：%2）</source>
        <translation>The question file is not valid JSON (offset %1: %2)</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="44"/>
        <source>题库文件中没有&quot;Question&quot;题目数组</source>
        <translation>The question file has no &quot;Question&quot; array of questions</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="51"/>
        <source>第%1条</source>
        <translation>Entry %1</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="53"/>
        <source>%1不是题目对象</source>
        <translation>%1 is not a question object</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="65"/>
        <source>题号与第%1条重复</source>
        <translation>the question ID repeats entry %1</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="67"/>
        <source>%1（题号&quot;%2&quot;）：%3</source>
        <translation>%1 (question ID &quot;%2&quot;): %3</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="80"/>
        <source>缺少题号</source>
        <translation>the question ID is missing</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="82"/>
        <source>题号不能含有&quot;-&quot;或&quot;_&quot;</source>
        <translation>a question ID may not contain &quot;-&quot; or &quot;_&quot;</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="84"/>
        <source>缺少题目</source>
        <translation>the question text is missing</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="87"/>
        <source>选项应为%1至%2个，以&quot;;&quot;分隔</source>
        <translation>there must be %1 to %2 options, separated by &quot;;&quot;</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="90"/>
        <source>选项不能为空</source>
        <translation>an option may not be empty</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="93"/>
        <source>缺少答案</source>
        <translation>the answer is missing</translation>
    </message>
    <message>
        <location filename="../QuestionBankFile.cpp" line="98"/>
        <source>答案&quot;%1&quot;不在选项中</source>
        <translation>the answer &quot;%1&quot; is not among the options</translation>
    </message>
</context>
<context>
    <name>pondrel::StartUp</name>
    <message>
        <location filename="../StartUp.cpp" line="26"/>
        <source>警告：未接收到用户信息，请从系统平台登录后进入考试！</source>
        <translation>Warning: no user was handed over. Please log in on the system platform and start the exam from there.</translation>
    </message>
    <message>
        <location filename="../StartUp.cpp" line="33"/>
        <source>考试系统</source>
        <translation>Exam System</translation>
    </message>
    <message>
        <location filename="../StartUp.cpp" line="86"/>
        <source>警告：未接收到有效的登录用户，考试系统无法启动！</source>
        <translation>Warning: no valid logged-in user was handed over; the exam system cannot start.</translation>
    </message>
</context>
</TS>
