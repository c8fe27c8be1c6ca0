#!/usr/bin/env bash
# The portal stand-in's --once mode over the demo warehouse, as scripts/demo
# --once runs it: the programme page is written to a file, with the
# component's table of programmes linking to their actions; the council's
# warehouse serves when a page names it; an unknown warehouse, drill-down
# level or file is refused.
# usage: portal_once_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
portal="$(dirname "$lumetra")/lumetra-portal"
work="$(mktemp -d /tmp/lumetra-portal-once-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$src/warehouse/build" "$work/warehouse"
printf 'warehouse = %s\n' "$work/warehouse" > "$work/lumetra.conf"

"$portal" --config "$work/lumetra.conf" --once "$work/page.html"
grep -q '<table id="tbTabela" legenda="Programa: ">' "$work/page.html"
grep -q "montaURLDetalhamentoItem('/despesa-programa?visao=2&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=-1&programa=12')" "$work/page.html"
grep -q 'Nota Explicativa:' "$work/page.html"

"$portal" --config "$work/lumetra.conf" --once "$work/acao.html" '/despesa-acao?visao=2&ano=2013&dest=0'
grep -q 'legenda="Projeto: "' "$work/acao.html"
grep -q 'Amortização da Dívida Pública' "$work/acao.html"

# The council's warehouse, which the catalogue also names: its links keep it.
"$portal" --config "$work/lumetra.conf" --once "$work/camara.html" '/despesa-programa?visao=1&banco=DW_CAMARA&ano=2015'
grep -q 'Ação Legislativa' "$work/camara.html"
grep -q "montaURLDetalhamentoItem('/despesa-programa?visao=2&banco=DW_CAMARA&ano=2015&" "$work/camara.html"
if "$portal" --config "$work/lumetra.conf" --once "$work/x.html" '/despesa-programa?visao=1&banco=MASTER_DW'; then
  echo "a warehouse the site does not serve must not be opened"; exit 1
fi

if "$portal" --config "$work/lumetra.conf" --once "$work/x.html" '/despesa-programa?visao=9'; then
  echo "an unknown level must not render"; exit 1
fi
if "$portal" --config "$work/lumetra.conf" --once "$work/x.html" '/files/..%2Fwarehouse%2FDW_LC131.db'; then
  echo "a file outside the export folder must not be served"; exit 1
fi
echo ok
