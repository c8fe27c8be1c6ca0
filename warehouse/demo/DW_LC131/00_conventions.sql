-- The embedded warehouse engine's own tables: stored procedures resolved by
-- name (parameters with optional defaults, one SQLite SELECT as body) and the
-- SQLite twins of plain T-SQL statements the engine cannot run as written.
CREATE TABLE lumetra_procedures(name TEXT PRIMARY KEY COLLATE NOCASE, params TEXT NOT NULL, body TEXT NOT NULL);
CREATE TABLE lumetra_statements(tsql TEXT PRIMARY KEY, sqlite TEXT NOT NULL);

-- The documents the demo's rows link to (published files, supporting and
-- agreement documents, contract and competition files), by upload folder
-- and file name: warehouse/build writes a small PDF for each into the
-- upload folder the portal stand-in serves. Each topic's file names its own.
CREATE TABLE demo_upload_documents(folder TEXT NOT NULL, name TEXT NOT NULL, PRIMARY KEY (folder, name));
