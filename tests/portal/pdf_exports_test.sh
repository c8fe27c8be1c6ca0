#!/usr/bin/env bash
# The demo's wide reports exported as PDF through the portal stand-in, as a
# visitor's export button asks for them, and read back with pdftotext
# -layout: the tender list (eleven columns, "Possui Anexo" over an icon
# column), the payroll (an amount in every other column) and the active
# staff list (thirteen columns in the list's own proportions). Headings,
# dates and amounts must come out whole: a cell wraps only between words.
# usage: pdf_exports_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
portal="$(dirname "$lumetra")/lumetra-portal"
work="$(mktemp -d /tmp/lumetra-pdf-exports-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$src/warehouse/build" "$work/warehouse" "$lumetra"
mkdir -p "$work/bin"
printf 'warehouse = %s\ncomponent.folder = %s/bin\n' "$work/warehouse" "$work" > "$work/lumetra.conf"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Writes the PDF of PAGE and prints its text as pdftotext -layout lays it out.
pdf_text() {
  "$portal" --config "$work/lumetra.conf" --once "$work/export.pdf" "$1" >/dev/null
  [ "$(head -c 5 "$work/export.pdf")" = "%PDF-" ] || fail "$1 gave no PDF"
  pdftotext -layout -enc UTF-8 "$work/export.pdf" -
}

# Every "R$" of TEXT stands on its line beside a whole amount.
amounts_whole() {
  local all whole
  all=$(grep -o 'R\$' <<<"$2" | wc -l)
  whole=$(grep -oE 'R\$ -?[0-9]{1,3}(\.[0-9]{3})*,[0-9]{2}' <<<"$2" | wc -l)
  [ "$all" -gt 0 ] || fail "$1: no amount"
  [ "$all" = "$whole" ] || fail "$1: $((all - whole)) of $all amounts split"
}

# Each WORD stands whole on some line of TEXT.
words_whole() {
  local what=$1 text=$2 w
  shift 2
  for w in "$@"; do
    grep -qw -- "$w" <<<"$text" || fail "$what: \"$w\" split"
  done
}

lic=$(pdf_text '/licitacoes?visao=1&tipoarquivo=2&anovigencia=2015')
words_whole "tender list" "$lic" Unidade Gestora Processo Modalidade Situação Julgamento Homologação Possui Anexo
grep -q '19\.500,00' <<<"$lic" || fail "tender list: its amounts are missing"
amounts_whole "tender list" "$lic"
# Dates whole: no "02/03/20" with its year on the next line.
if grep -qE '[0-9]{2}/[0-9]{2}/[0-9]{1,3}( |$)' <<<"$lic"; then fail "tender list: a date split"; fi

folha=$(pdf_text '/folha?visao=1&tipoarquivo=2')
words_whole "payroll" "$folha" Matrícula Vantagens Vencimentos Descontos Líquido Empregatício
amounts_whole "payroll" "$folha"

ativos=$(pdf_text '/pessoal-servidores?visao=1&tipoarquivo=2')
words_whole "active staff" "$ativos" Admissão Salário Proventos Vantagens Descontos Líquido ADMINISTRATIVO
if grep -qE '[0-9]{2}/[0-9]{2}/[0-9]{1,3}( |$)' <<<"$ativos"; then fail "active staff: a date split"; fi
# Amounts without "R$" (the list's own form, "2409,00"): none cut after its comma.
if grep -qE '(^| )[0-9]+,[0-9]?( |$)' <<<"$ativos"; then fail "active staff: an amount split"; fi
grep -qE '(^| )[0-9]+,[0-9]{2}( |$)' <<<"$ativos" || fail "active staff: no amount"
echo ok
