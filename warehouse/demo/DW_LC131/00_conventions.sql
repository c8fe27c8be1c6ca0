-- The embedded warehouse engine's own tables: stored procedures resolved by
-- name (parameters with optional defaults, one SQLite SELECT as body) and the
-- SQLite twins of plain T-SQL statements the engine cannot run as written.
CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);
CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);
