#!/usr/bin/env bash
# The command-line host as scripts and checks use it: one call, --set,
# --script with objects that keep their properties, --help, --list, the Erro
# line and the exit statuses (1 for an error that reached the host, 2 for a
# usage error). Arguments: the lumetra binary, the source and build folders.
set -uo pipefail
lumetra="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LUMETRA_CONFIG="$work/empty.conf"
: >"$LUMETRA_CONFIG"
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect NAME STATUS STDOUT [STDERR-PATTERN] -- COMMAND...
expect() {
  local name="$1" status="$2" out="$3" err="$4"
  shift 5
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit $got, wanted $status ($(cat "$work/err"))"
  [ "$(cat "$work/out")" = "$out" ] || fail "$name: printed [$(cat "$work/out")], wanted [$out]"
  if [ -n "$err" ]; then grep -q -- "$err" "$work/err" || fail "$name: stderr [$(cat "$work/err")] lacks [$err]"; fi
}

expect apostrophe 0 "O''Brien" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString "O'Brien"
expect set-property 0 "x" "" -- "$lumetra" --set CP_id_UsaDepartamento=S Lumetra.Funcoes trataParametrosString x
expect any-case 0 "a''b" "" -- "$lumetra" lumetra.funcoes TRATAPARAMETROSSTRING "a'b"
expect str-prefix 0 "int:3" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString str:int:3
expect int-arg 0 "3" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString int:3
expect double-arg 0 "2,5" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString double:2.5
expect cur-arg 0 "-1234,5" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString cur:-1234.50
expect bool-arg 0 "True" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString bool:true
expect date-arg 0 "15/01/2023" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString date:2023-01-15
expect empty-arg 0 "" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString empty:
expect null-arg 1 "" "^Erro 94: " -- "$lumetra" Lumetra.Funcoes trataParametrosString null:
expect unknown-class 1 "" "^Erro 429: .*Lumetra.Nada" -- "$lumetra" Lumetra.Nada X
expect unknown-member 1 "" "^Erro 438: .*Funcoes.Voa" -- "$lumetra" Lumetra.Funcoes Voa
expect bad-property 1 "" "^Erro 13: " -- "$lumetra" --set CP_id_UtilizaFonteRecurso=abc Lumetra.Funcoes trataParametrosString x
expect missing-arg 1 "" "^Erro 449: " -- "$lumetra" Lumetra.Funcoes trataParametrosString
expect usage-no-method 2 "" "usage:" -- "$lumetra" Lumetra.Funcoes
expect usage-option 2 "" "unknown option" -- "$lumetra" --frobnicate Lumetra.Funcoes x
expect usage-set 2 "" "NAME=VALUE" -- "$lumetra" --set novalue Lumetra.Funcoes x
expect usage-int 2 "" "" -- "$lumetra" Lumetra.Funcoes trataParametrosString int:99999

"$lumetra" --help >"$work/help" 2>&1 || fail "--help exited $?"
grep -q "^usage: lumetra \[--config FILE\] \[--set NAME=VALUE\]... PROGID METHOD \[ARG\]..." "$work/help" || fail "--help: $(cat "$work/help")"

"$lumetra" --list >"$work/list" 2>&1 || fail "--list exited $?"
grep -qx "Lumetra.Funcoes" "$work/list" || fail "--list lacks Lumetra.Funcoes"
grep -qx "  property CP_id_UsaDepartamento As String" "$work/list" || fail "--list lacks a property"
grep -qx "  method trataParametrosString(ByRef par As String) As Variant" "$work/list" || fail "--list: $(grep tratap "$work/list")"

# Settings are checked before any object is made.
echo "chave_errada = 1" >"$work/bad.conf"
expect bad-config 1 "" "^Erro .*chave_errada.*bad.conf" -- "$lumetra" --config "$work/bad.conf" Lumetra.Funcoes trataParametrosString x
expect missing-config 1 "" "^Erro 53: .*nada.conf" -- "$lumetra" --config "$work/nada.conf" Lumetra.Funcoes trataParametrosString x
# Anything but a readable regular file is refused the same way, never read as
# an empty file of defaults.
mkdir -p "$work/pasta.conf"
for not_a_file in "$work/pasta.conf" /dev/null; do
  expect "config-$not_a_file" 1 "" "^Erro 53: .*$not_a_file" -- "$lumetra" --config "$not_a_file" Lumetra.Funcoes trataParametrosString x
  expect "config-$not_a_file-env" 1 "" "^Erro 53: .*$not_a_file" -- \
    env LUMETRA_CONFIG="$not_a_file" "$lumetra" Lumetra.Funcoes trataParametrosString x
done
# A byte-order mark at the start of a settings file is nothing.
printf '\xEF\xBB\xBFdb.timeout = 30\n' >"$work/bom.conf"
expect config-bom 0 "x" "" -- "$lumetra" --config "$work/bom.conf" Lumetra.Funcoes trataParametrosString x

# A value that cannot work is refused at start-up with its key, file and
# line, through --config and LUMETRA_CONFIG alike, and nothing runs: the
# export below would write a file.
mkdir -p "$work/bin" "$work/files"
chmod 700 "$work/files"
: >"$work/unreadable"
chmod 000 "$work/unreadable"
table='<table><tr><td>a</td></tr></table>'
while IFS='|' read -r key value; do
  printf '# bad value\ncomponent.folder = %s/bin\n%s = %s\n' "$work" "$key" "$value" >"$work/value.conf"
  expect "bad $key=$value" 1 "" "^Erro 5: Valor inválido para '$key' no arquivo $work/value.conf, linha 3: " -- \
    "$lumetra" --config "$work/value.conf" Lumetra.Funcoes Exportar "$table" int:3 saida
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "bad $key: more than the Erro line: $(cat "$work/err")"
  expect "bad $key=$value (environment)" 1 "" "^Erro 5: Valor inválido para '$key' no arquivo $work/value.conf, linha 3: " -- \
    env LUMETRA_CONFIG="$work/value.conf" "$lumetra" Lumetra.Funcoes Exportar "$table" int:3 saida
  [ ! -e "$work/files/saida.csv" ] || fail "bad $key: the call ran"
done <<CASES
driver|mysql
driver|SQLite
warehouse|$work/nao-existe
db.password_file|$work/nao-existe
db.password_file|$work
db.timeout|0
db.timeout|-5
db.timeout|30s
db.timeout|
db.idle_seconds|0
db.idle_seconds|1m
db.idle_seconds|
auth.max_verifications|0
auth.max_verifications|todos
odbc.port|abc
odbc.port|0
odbc.port|65536
db.diagnostics|sim
CASES
# Root reads any file: the unreadable one counts only for other users.
if [ "$(id -u)" -ne 0 ]; then
  printf 'db.password_file = %s\n' "$work/unreadable" >"$work/value.conf"
  expect "unreadable password file" 1 "" "linha 1: o arquivo de senha $work/unreadable não pode ser lido" -- \
    "$lumetra" --config "$work/value.conf" Lumetra.Funcoes trataParametrosString x
fi
# Good values of the same keys run.
printf 'driver = odbc\nwarehouse = %s/nao-existe\nodbc.port = 1433\ndb.timeout = 30\ndb.idle_seconds = 5\ndb.diagnostics = true\n' "$work" >"$work/good.conf"
expect good-values 0 "x" "" -- "$lumetra" --config "$work/good.conf" Lumetra.Funcoes trataParametrosString x

# db.diagnostics: the driver's cause of a failed open on standard error,
# without the password; off by default.
printf 'driver = odbc\nodbc.driver = NadaDriver\ndb.user = u\ndb.password = segredo\n' >"$work/odbc.conf"
set_conn=(--set strConn=local --set strData=DW_LC131)
expect diagnostics-off 1 "" "^Erro 3709: " -- "$lumetra" --config "$work/odbc.conf" "${set_conn[@]}" Lumetra.Funcoes ConsultaPrefeituraCP
grep -q "Diagnóstico" "$work/err" && fail "diagnostics printed while off: $(cat "$work/err")"
echo "db.diagnostics = true" >>"$work/odbc.conf"
expect diagnostics-on 1 "" "^Diagnóstico do banco de dados: \[unixODBC\]" -- \
  "$lumetra" --config "$work/odbc.conf" "${set_conn[@]}" Lumetra.Funcoes ConsultaPrefeituraCP
grep -q "^Erro 3709: " "$work/err" || fail "diagnostics-on: no Erro line: $(cat "$work/err")"
grep -q "segredo" "$work/err" && fail "the password was printed: $(cat "$work/err")"
printf '%s\n' 'new f Lumetra.Funcoes' 'set f strConn local' 'set f strData DW_LC131' 'call f ConsultaPrefeituraCP' \
  'call f trataParametrosString x' >"$work/diag.script"
expect diagnostics-script 1 "x" "^Diagnóstico do banco de dados: " -- "$lumetra" --config "$work/odbc.conf" --script "$work/diag.script"
[ "$(grep -c Diagnóstico "$work/err")" -eq 1 ] || fail "diagnostics-script: one failed open, one line: $(cat "$work/err")"

# A file error names no server path; with db.diagnostics the host prints the
# full path on standard error.
mkdir -p "$work/site/bin" && : >"$work/site/files"
printf 'component.folder = %s/site/bin\n' "$work" >"$work/files.conf"
expect file-error 1 "" "^Erro 75: Não foi possível criar o arquivo temporário na pasta de exportação: " -- \
  "$lumetra" --config "$work/files.conf" Lumetra.Funcoes zzzGeraNomeTemporario
grep -q "$work" "$work/err" && fail "file-error: the path was printed: $(cat "$work/err")"
echo "db.diagnostics = true" >>"$work/files.conf"
expect file-error-diagnostics 1 "" "^Diagnóstico do arquivo: $work/site/files/: " -- \
  "$lumetra" --config "$work/files.conf" Lumetra.Funcoes zzzGeraNomeTemporario
grep -q "^Erro 75: " "$work/err" || fail "file-error-diagnostics: no Erro line: $(cat "$work/err")"

# A script: objects keep their properties between calls; an error is
# reported and the script goes on, ending with status 1.
cat >"$work/script" <<'SCRIPT'
# two objects, one of them changed
new f Lumetra.Funcoes
new g Lumetra.Funcoes
set f CP_id_UsaDepartamento S
set f strData "DW LC131"
get f CP_id_UsaDepartamento
get g CP_id_UsaDepartamento
call f trataParametrosString "d'Ávila \"x\" \\"
call f Voa
get f strData
SCRIPT
expect script 1 "S
N
d''Ávila \"x\" \\
DW LC131" "^Erro 438: " -- "$lumetra" --script "$work/script"
printf 'new f Lumetra.Funcoes\ncall f trataParametrosString a\n' >"$work/ok"
expect script-stdin 0 "a" "" -- bash -c "\"$lumetra\" --script - <\"$work/ok\""
printf 'new f Lumetra.Funcoes\nfly f\n' >"$work/bad"
expect script-usage 2 "" "line 2" -- "$lumetra" --script "$work/bad"
expect script-with-call 2 "" "" -- "$lumetra" --script "$work/ok" Lumetra.Funcoes x
# A byte-order mark at the start of a script is nothing, as in a settings file.
printf '\xEF\xBB\xBFnew f Lumetra.Funcoes\r\ncall f trataParametrosString a\r\n' >"$work/bom.script"
expect script-bom 0 "a" "" -- "$lumetra" --script "$work/bom.script"
# Any name that gives no readable regular file is "cannot read NAME", exit 2:
# a folder, a device, a missing file, a name too long for the system (whole
# or one part of it), a path through a file.
long_part=$(printf 'a%.0s' $(seq 300))
long_path=$work$(printf '/pasta%.0s' $(seq 800))
while IFS='|' read -r case name; do
  expect "script-$case" 2 "" "^lumetra: cannot read $name\$" -- "$lumetra" --script "$name"
done <<CASES
folder|$work/pasta.conf
device|/dev/null
missing|$work/nada.script
long-part|$work/$long_part
long-path|$long_path
through-a-file|$work/ok/script
CASES
# A folder on the way that cannot be entered (root enters any).
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$work/fechada" && cp "$work/ok" "$work/fechada/ok" && chmod 000 "$work/fechada"
  expect script-closed-folder 2 "" "^lumetra: cannot read $work/fechada/ok\$" -- "$lumetra" --script "$work/fechada/ok"
  expect script-unreadable 2 "" "^lumetra: cannot read $work/unreadable\$" -- "$lumetra" --script "$work/unreadable"
  chmod 700 "$work/fechada"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "all command-line checks passed"
