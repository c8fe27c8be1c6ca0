-- The portal's users: one demo user, whose record is the Argon2id string of
-- its password (the README gives it), and one user of the old scrambled
-- form, who must be enrolled again.
CREATE TABLE USUARIOS(USUARIO varchar(50) PRIMARY KEY, SENHA varchar(128));
INSERT INTO USUARIOS VALUES
  ('gestor', '$argon2id$v=19$m=65536,t=2,p=1$wYMgOf3tHXyR5ahLGXtbFw$o1ZEb7uB7fQu9CP6hI1eCHUtBKgYtGYs9PBUAXMgmm8'),
  ('antigo', 'QWxndW1hQ29pc2FFbWJhcmFsaGFkYQ==');
