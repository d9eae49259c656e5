-- Schema of the shared database, SQL Server dialect (the production path over ODBC).
-- Run once at installation (sqlcmd -i schema-sqlserver.sql, or by the setup program); every
-- statement leaves existing tables and indexes alone. Statements end with ";" at the end of
-- a line; lines starting with "--" are comments.

-- Users (Harlowen reads all 15 columns, Tessaran 11, Pondrel 4).
IF OBJECT_ID(N'dbo.tb_common_user', N'U') IS NULL CREATE TABLE dbo.tb_common_user (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256) NOT NULL,
    user_name NVARCHAR(MAX),
    user_password NVARCHAR(MAX),
    user_projectid NVARCHAR(MAX),
    user_class NVARCHAR(256),
    user_type INT NOT NULL DEFAULT 0,
    user_online INT NOT NULL DEFAULT 0,
    reserve1 INT,
    reserve2 INT,
    reserve3 NVARCHAR(MAX),
    reserve4 NVARCHAR(MAX),
    bak_1 NVARCHAR(MAX),
    bak_2 NVARCHAR(MAX),
    bak_3 NVARCHAR(MAX),
    bak_4 NVARCHAR(MAX)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ux_tb_common_user_user_id' AND object_id = OBJECT_ID(N'dbo.tb_common_user')) CREATE UNIQUE INDEX ux_tb_common_user_user_id ON dbo.tb_common_user (user_id);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_user_user_class' AND object_id = OBJECT_ID(N'dbo.tb_common_user')) CREATE INDEX ix_tb_common_user_user_class ON dbo.tb_common_user (user_class);

-- Login records: one row per login, the logout time written at logout.
IF OBJECT_ID(N'dbo.tb_common_loginrecord', N'U') IS NULL CREATE TABLE dbo.tb_common_loginrecord (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    login_num INT,
    login_time NVARCHAR(MAX),
    logout_time NVARCHAR(MAX),
    user_id NVARCHAR(256)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_loginrecord_user' AND object_id = OBJECT_ID(N'dbo.tb_common_loginrecord')) CREATE INDEX ix_tb_common_loginrecord_user ON dbo.tb_common_loginrecord (user_id);

-- Examination scores, at most one row per user.
IF OBJECT_ID(N'dbo.tb_common_score', N'U') IS NULL CREATE TABLE dbo.tb_common_score (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256),
    user_score NVARCHAR(MAX),
    record_time NVARCHAR(MAX),
    record_result NVARCHAR(MAX)
);
-- Older databases: one row per user, the newest kept, before the unique index.
IF EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_score_user' AND object_id = OBJECT_ID(N'dbo.tb_common_score')) DROP INDEX ix_tb_common_score_user ON dbo.tb_common_score;
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ux_tb_common_score_user_id' AND object_id = OBJECT_ID(N'dbo.tb_common_score')) DELETE FROM dbo.tb_common_score WHERE id NOT IN (SELECT MAX(id) FROM dbo.tb_common_score GROUP BY user_id);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ux_tb_common_score_user_id' AND object_id = OBJECT_ID(N'dbo.tb_common_score')) CREATE UNIQUE INDEX ux_tb_common_score_user_id ON dbo.tb_common_score (user_id);

-- Examination questions, at most one row per question id.
IF OBJECT_ID(N'dbo.tb_common_examlib', N'U') IS NULL CREATE TABLE dbo.tb_common_examlib (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    record_time NVARCHAR(MAX),
    exam_quesid NVARCHAR(256),
    exam_title NVARCHAR(MAX),
    exam_content NVARCHAR(MAX),
    exam_answer NVARCHAR(MAX)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_examlib_quesid' AND object_id = OBJECT_ID(N'dbo.tb_common_examlib')) CREATE INDEX ix_tb_common_examlib_quesid ON dbo.tb_common_examlib (exam_quesid);

-- Placed devices of a user's project.
IF OBJECT_ID(N'dbo.tb_common_device', N'U') IS NULL CREATE TABLE dbo.tb_common_device (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    device_type NVARCHAR(MAX),
    device_name NVARCHAR(MAX),
    device_SNcode NVARCHAR(MAX),
    pos_x INT NOT NULL DEFAULT 0,
    pos_y INT NOT NULL DEFAULT 0,
    paramdata NVARCHAR(MAX),
    user_id NVARCHAR(256),
    project_id NVARCHAR(256)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_device_scope' AND object_id = OBJECT_ID(N'dbo.tb_common_device')) CREATE INDEX ix_tb_common_device_scope ON dbo.tb_common_device (user_id, project_id);

-- Cables between devices of a user's project.
IF OBJECT_ID(N'dbo.tb_common_device_connection', N'U') IS NULL CREATE TABLE dbo.tb_common_device_connection (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    start_device_id INT,
    end_device_id INT,
    line_type INT NOT NULL DEFAULT 0,
    start_device_port NVARCHAR(MAX),
    end_device_port NVARCHAR(MAX),
    user_id NVARCHAR(256),
    project_id NVARCHAR(256)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_device_connection_scope' AND object_id = OBJECT_ID(N'dbo.tb_common_device_connection')) CREATE INDEX ix_tb_common_device_connection_scope ON dbo.tb_common_device_connection (user_id, project_id);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_device_connection_ends' AND object_id = OBJECT_ID(N'dbo.tb_common_device_connection')) CREATE INDEX ix_tb_common_device_connection_ends ON dbo.tb_common_device_connection (user_id, project_id, start_device_id, end_device_id);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_common_device_connection_end' AND object_id = OBJECT_ID(N'dbo.tb_common_device_connection')) CREATE INDEX ix_tb_common_device_connection_end ON dbo.tb_common_device_connection (user_id, project_id, end_device_id);

-- Further per-user work tables, cleared with a user's experiment data.
IF OBJECT_ID(N'dbo.tb_common_port_connection', N'U') IS NULL CREATE TABLE dbo.tb_common_port_connection (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    device_idA INT,
    device_idB INT,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_common_node', N'U') IS NULL CREATE TABLE dbo.tb_common_node (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    node_name NVARCHAR(MAX),
    parent_node_id INT,
    device_id INT,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_common_parameter', N'U') IS NULL CREATE TABLE dbo.tb_common_parameter (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    parameter_name NVARCHAR(MAX),
    parameter_value NVARCHAR(MAX),
    node_id INT,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_common_real_data', N'U') IS NULL CREATE TABLE dbo.tb_common_real_data (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256),
    device_name NVARCHAR(MAX),
    device_sncode NVARCHAR(MAX),
    real_data NVARCHAR(MAX)
);
IF OBJECT_ID(N'dbo.tb_common_assess', N'U') IS NULL CREATE TABLE dbo.tb_common_assess (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_common_bd', N'U') IS NULL CREATE TABLE dbo.tb_common_bd (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_common_budget', N'U') IS NULL CREATE TABLE dbo.tb_common_budget (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256)
);

-- Scene tables shared with Brannock: opaque metadata texts per user and project.
IF OBJECT_ID(N'dbo.SceneDevice', N'U') IS NULL CREATE TABLE dbo.SceneDevice (
    DeviceId INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserId NVARCHAR(256),
    ProjectId NVARCHAR(256),
    MetaData NVARCHAR(MAX)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_SceneDevice_scope' AND object_id = OBJECT_ID(N'dbo.SceneDevice')) CREATE INDEX ix_SceneDevice_scope ON dbo.SceneDevice (UserId, ProjectId);
IF OBJECT_ID(N'dbo.MapConnection', N'U') IS NULL CREATE TABLE dbo.MapConnection (
    ConnectionId INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserId NVARCHAR(256),
    ProjectId NVARCHAR(256),
    MetaData NVARCHAR(MAX)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_MapConnection_scope' AND object_id = OBJECT_ID(N'dbo.MapConnection')) CREATE INDEX ix_MapConnection_scope ON dbo.MapConnection (UserId, ProjectId);
IF OBJECT_ID(N'dbo.HomeMap', N'U') IS NULL CREATE TABLE dbo.HomeMap (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserId NVARCHAR(256),
    ProjectId NVARCHAR(256),
    MetaData NVARCHAR(MAX)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_HomeMap_scope' AND object_id = OBJECT_ID(N'dbo.HomeMap')) CREATE INDEX ix_HomeMap_scope ON dbo.HomeMap (UserId, ProjectId);
IF OBJECT_ID(N'dbo.SimuDataBak', N'U') IS NULL CREATE TABLE dbo.SimuDataBak (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    UserId NVARCHAR(256)
);

-- Older parameter tables.
IF OBJECT_ID(N'dbo.tb_zo_device', N'U') IS NULL CREATE TABLE dbo.tb_zo_device (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    device_id INT,
    device_type NVARCHAR(MAX),
    device_name NVARCHAR(MAX),
    device_SNCode NVARCHAR(MAX),
    group_id INT,
    project_id INT,
    user_id NVARCHAR(256),
    scene_iden INT,
    scene_area INT,
    scene_occasian INT,
    scene_location INT,
    group_iden INT,
    device_iden INT,
    device_level INT,
    device_class INT,
    device_item INT,
    device_code INT,
    device_lay INT,
    pos_x FLOAT,
    pos_y FLOAT
);
IF OBJECT_ID(N'dbo.tb_zo_node', N'U') IS NULL CREATE TABLE dbo.tb_zo_node (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    node_name NVARCHAR(MAX),
    parent_node_id INT,
    device_id INT,
    user_id NVARCHAR(256)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_zo_node_parent' AND object_id = OBJECT_ID(N'dbo.tb_zo_node')) CREATE INDEX ix_tb_zo_node_parent ON dbo.tb_zo_node (device_id, parent_node_id);
IF OBJECT_ID(N'dbo.tb_zo_parameter', N'U') IS NULL CREATE TABLE dbo.tb_zo_parameter (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    parameter_name NVARCHAR(MAX),
    parameter_value NVARCHAR(MAX),
    node_id INT,
    user_id NVARCHAR(256)
);
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_tb_zo_parameter_node' AND object_id = OBJECT_ID(N'dbo.tb_zo_parameter')) CREATE INDEX ix_tb_zo_parameter_node ON dbo.tb_zo_parameter (node_id);
IF OBJECT_ID(N'dbo.tb_zo_device_connection', N'U') IS NULL CREATE TABLE dbo.tb_zo_device_connection (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    start_device_id INT,
    end_device_id INT,
    line_type INT,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_zo_port_connection', N'U') IS NULL CREATE TABLE dbo.tb_zo_port_connection (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    device_idA INT,
    device_idB INT,
    user_id NVARCHAR(256)
);
IF OBJECT_ID(N'dbo.tb_zo_user', N'U') IS NULL CREATE TABLE dbo.tb_zo_user (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256),
    user_name NVARCHAR(MAX),
    password NVARCHAR(MAX),
    user_type INT,
    user_online INT,
    user_ip NVARCHAR(MAX)
);
IF OBJECT_ID(N'dbo.tb_zo_mode_param', N'U') IS NULL CREATE TABLE dbo.tb_zo_mode_param (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256),
    device_name NVARCHAR(MAX),
    device_sncode NVARCHAR(MAX),
    model_data NVARCHAR(MAX)
);
IF OBJECT_ID(N'dbo.tb_zo_real_data', N'U') IS NULL CREATE TABLE dbo.tb_zo_real_data (
    id INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    user_id NVARCHAR(256),
    device_name NVARCHAR(MAX),
    device_sncode NVARCHAR(MAX),
    real_data NVARCHAR(MAX)
);
