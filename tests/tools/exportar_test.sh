#!/usr/bin/env bash
# Funcoes.Exportar through the command-line host: the file lands in the
# export folder of the configured component folder, under its bare name.
set -euo pipefail
lumetra=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
printf 'component.folder = %s/bin\n' "$tmp" > "$tmp/lumetra.conf"
table='<table><tr><th>Descrição</th><th>Valor</th></tr><tr><td>Manutenção</td><td>R$ -1.234,50</td></tr><tr><td>Totais</td><td>R$ -1.234,50</td></tr></table>'

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes Exportar "$table" int:3 relatorio)
[ "$out" = '<div id="file">files/relatorio.csv</div>' ] || fail "div: $out"
[ -f "$tmp/files/relatorio.csv" ] || fail "no files/relatorio.csv"
grep -q 'Manutenção;R\$ -1.234,50' "$tmp/files/relatorio.csv" || fail "content"

out=$("$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes Exportar "$table" int:3 ../../etc/passwd)
[ "$out" = '<div id="file">files/passwd.csv</div>' ] || fail "div: $out"
[ -f "$tmp/files/passwd.csv" ] || fail "no files/passwd.csv"
[ ! -e "$tmp/etc" ] || fail "wrote outside the export folder"

set +e
err=$("$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes Exportar "$table" int:3 ".." 2>&1 >/dev/null)
rc=$?
set -e
[ $rc -eq 1 ] || fail "'..' exit status $rc"
case "$err" in "Erro 52: "*) ;; *) fail "'..' error: $err" ;; esac

# A PDF through the sanitized host ends cleanly without a suppressions file:
# fontconfig's cache is known to the host itself.
out=$(env -u LSAN_OPTIONS "$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes Exportar "$table" int:2 relatorio)
[ "$out" = '<div id="file">files/relatorio.pdf</div>' ] || fail "pdf div: $out"

out=$("$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes Exportar "$table" int:0 nada)
[ "$out" = '<div id="file">files/</div>' ] || fail "kind 0: $out"
echo ok
