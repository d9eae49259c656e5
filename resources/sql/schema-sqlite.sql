-- Schema of the shared database, SQLite dialect (the embedded default).
-- Applied to a new database file at its first open. Statements end with ";" at the end of
-- a line; lines starting with "--" are comments.

-- Users (Harlowen reads all 15 columns, Tessaran 11, Pondrel 4).
CREATE TABLE IF NOT EXISTS tb_common_user (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL,
    user_name TEXT,
    user_password TEXT,
    user_projectid TEXT,
    user_class TEXT,
    user_type INTEGER NOT NULL DEFAULT 0,
    user_online INTEGER NOT NULL DEFAULT 0,
    reserve1 INTEGER,
    reserve2 INTEGER,
    reserve3 TEXT,
    reserve4 TEXT,
    bak_1 TEXT,
    bak_2 TEXT,
    bak_3 TEXT,
    bak_4 TEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS ux_tb_common_user_user_id ON tb_common_user (user_id);
CREATE INDEX IF NOT EXISTS ix_tb_common_user_user_class ON tb_common_user (user_class);

-- Login records: one row per login, the logout time written at logout.
CREATE TABLE IF NOT EXISTS tb_common_loginrecord (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    login_num INTEGER,
    login_time TEXT,
    logout_time TEXT,
    user_id TEXT
);
CREATE INDEX IF NOT EXISTS ix_tb_common_loginrecord_user ON tb_common_loginrecord (user_id);

-- Examination scores, at most one row per user.
CREATE TABLE IF NOT EXISTS tb_common_score (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT,
    user_score TEXT,
    record_time TEXT,
    record_result TEXT
);
-- Older databases: one row per user, the newest kept, before the unique index.
DROP INDEX IF EXISTS ix_tb_common_score_user;
DELETE FROM tb_common_score WHERE id NOT IN (SELECT MAX(id) FROM tb_common_score GROUP BY user_id);
CREATE UNIQUE INDEX IF NOT EXISTS ux_tb_common_score_user_id ON tb_common_score (user_id);

-- Examination questions, at most one row per question id.
CREATE TABLE IF NOT EXISTS tb_common_examlib (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    record_time TEXT,
    exam_quesid TEXT,
    exam_title TEXT,
    exam_content TEXT,
    exam_answer TEXT
);
CREATE INDEX IF NOT EXISTS ix_tb_common_examlib_quesid ON tb_common_examlib (exam_quesid);

-- Placed devices of a user's project.
CREATE TABLE IF NOT EXISTS tb_common_device (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_type TEXT,
    device_name TEXT,
    device_SNcode TEXT,
    pos_x INTEGER NOT NULL DEFAULT 0,
    pos_y INTEGER NOT NULL DEFAULT 0,
    paramdata TEXT,
    user_id TEXT,
    project_id TEXT
);
CREATE INDEX IF NOT EXISTS ix_tb_common_device_scope ON tb_common_device (user_id, project_id);
CREATE INDEX IF NOT EXISTS ix_tb_common_device_sn ON tb_common_device (user_id, project_id, device_SNcode);

-- Cables between devices of a user's project.
CREATE TABLE IF NOT EXISTS tb_common_device_connection (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    start_device_id INTEGER,
    end_device_id INTEGER,
    line_type INTEGER NOT NULL DEFAULT 0,
    start_device_port TEXT,
    end_device_port TEXT,
    user_id TEXT,
    project_id TEXT
);
CREATE INDEX IF NOT EXISTS ix_tb_common_device_connection_scope ON tb_common_device_connection (user_id, project_id);
CREATE INDEX IF NOT EXISTS ix_tb_common_device_connection_ends ON tb_common_device_connection (user_id, project_id, start_device_id, end_device_id);
CREATE INDEX IF NOT EXISTS ix_tb_common_device_connection_end ON tb_common_device_connection (user_id, project_id, end_device_id);

-- Further per-user work tables, cleared with a user's experiment data.
CREATE TABLE IF NOT EXISTS tb_common_port_connection (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_idA INTEGER,
    device_idB INTEGER,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_common_node (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    node_name TEXT,
    parent_node_id INTEGER,
    device_id INTEGER,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_common_parameter (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parameter_name TEXT,
    parameter_value TEXT,
    node_id INTEGER,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_common_real_data (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT,
    device_name TEXT,
    device_sncode TEXT,
    real_data TEXT
);
CREATE TABLE IF NOT EXISTS tb_common_assess (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_common_bd (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_common_budget (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT
);

-- Scene tables shared with Brannock: opaque metadata texts per user and project.
CREATE TABLE IF NOT EXISTS SceneDevice (
    DeviceId INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId TEXT,
    ProjectId TEXT,
    MetaData TEXT
);
CREATE INDEX IF NOT EXISTS ix_SceneDevice_scope ON SceneDevice (UserId, ProjectId);
CREATE TABLE IF NOT EXISTS MapConnection (
    ConnectionId INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId TEXT,
    ProjectId TEXT,
    MetaData TEXT
);
CREATE INDEX IF NOT EXISTS ix_MapConnection_scope ON MapConnection (UserId, ProjectId);
CREATE TABLE IF NOT EXISTS HomeMap (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId TEXT,
    ProjectId TEXT,
    MetaData TEXT
);
CREATE INDEX IF NOT EXISTS ix_HomeMap_scope ON HomeMap (UserId, ProjectId);
CREATE TABLE IF NOT EXISTS SimuDataBak (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    UserId TEXT
);

-- Older parameter tables.
CREATE TABLE IF NOT EXISTS tb_zo_device (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_id INTEGER,
    device_type TEXT,
    device_name TEXT,
    device_SNCode TEXT,
    group_id INTEGER,
    project_id INTEGER,
    user_id TEXT,
    scene_iden INTEGER,
    scene_area INTEGER,
    scene_occasian INTEGER,
    scene_location INTEGER,
    group_iden INTEGER,
    device_iden INTEGER,
    device_level INTEGER,
    device_class INTEGER,
    device_item INTEGER,
    device_code INTEGER,
    device_lay INTEGER,
    pos_x REAL,
    pos_y REAL
);
CREATE TABLE IF NOT EXISTS tb_zo_node (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    node_name TEXT,
    parent_node_id INTEGER,
    device_id INTEGER,
    user_id TEXT
);
CREATE INDEX IF NOT EXISTS ix_tb_zo_node_parent ON tb_zo_node (device_id, parent_node_id);
CREATE TABLE IF NOT EXISTS tb_zo_parameter (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parameter_name TEXT,
    parameter_value TEXT,
    node_id INTEGER,
    user_id TEXT
);
CREATE INDEX IF NOT EXISTS ix_tb_zo_parameter_node ON tb_zo_parameter (node_id);
CREATE TABLE IF NOT EXISTS tb_zo_device_connection (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    start_device_id INTEGER,
    end_device_id INTEGER,
    line_type INTEGER,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_zo_port_connection (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_idA INTEGER,
    device_idB INTEGER,
    user_id TEXT
);
CREATE TABLE IF NOT EXISTS tb_zo_user (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT,
    user_name TEXT,
    password TEXT,
    user_type INTEGER,
    user_online INTEGER,
    user_ip TEXT
);
CREATE TABLE IF NOT EXISTS tb_zo_mode_param (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT,
    device_name TEXT,
    device_sncode TEXT,
    model_data TEXT
);
CREATE TABLE IF NOT EXISTS tb_zo_real_data (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT,
    device_name TEXT,
    device_sncode TEXT,
    real_data TEXT
);
