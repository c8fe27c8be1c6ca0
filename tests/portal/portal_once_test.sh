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
"$src/warehouse/build" "$work/warehouse" "$lumetra"
mkdir -p "$work/bin"
printf 'warehouse = %s\ncomponent.folder = %s/bin\n' "$work/warehouse" "$work" > "$work/lumetra.conf"

"$portal" --config "$work/lumetra.conf" --once "$work/page.html"
grep -q '<table id="tbTabela" legenda="Programa: ">' "$work/page.html"
grep -q "montaURLDetalhamentoItem('/despesa-programa?visao=2&ano=2014&mesinicial=1&mesfinal=12&unidadegestora=-1&programa=12')" "$work/page.html"
grep -q 'Nota Explicativa:' "$work/page.html"
# It opens from disk: styles and scripts inside, none fetched.
grep -q '<style>' "$work/page.html"
grep -q 'function montaURLDetalhamentoItem' "$work/page.html"
if grep -q 'src="/portal.js"\|href="/portal.css"' "$work/page.html"; then
  echo "the page from disk still fetches its styles or scripts"; exit 1
fi
# The last-update bar above the table, with a date and the export buttons;
# the entity and the unit by name.
grep -q '<div id="atualizacao"><table id="tbAtualizacao">.*Última Atualização em: 31/01/2016' "$work/page.html"
grep -q 'id="btExportarXLS"' "$work/page.html"
grep -q 'Entidade: <b>PREFEITURA MUNICIPAL DE VALE VERDE</b>' "$work/page.html"
"$portal" --config "$work/lumetra.conf" --once "$work/ug.html" '/despesa-programa?visao=1&unidadegestora=2'
grep -q 'Unidade gestora: <b>FUNDO MUNICIPAL DE SAÚDE</b>' "$work/ug.html"

# An export kind answers with the file itself.
"$portal" --config "$work/lumetra.conf" --once "$work/acoes.csv" '/despesa-programa?visao=2&ano=2014&programa=12&tipoarquivo=3'
grep -q '^Manutenção do Ensino Fundamental;R\$ 15.340.000,00;' "$work/acoes.csv"
"$portal" --config "$work/lumetra.conf" --once "$work/programas.xlsx" '/despesa-programa?visao=1&tipoarquivo=1'
unzip -p "$work/programas.xlsx" xl/worksheets/sheet1.xml | grep -q 'Educação Básica de Qualidade'

"$portal" --config "$work/lumetra.conf" --once "$work/acao.html" '/despesa-acao?visao=2&ano=2013&dest=0'
grep -q 'legenda="Projeto: "' "$work/acao.html"
grep -q 'Amortização da Dívida Pública' "$work/acao.html"

# The council's warehouse, which the catalogue also names: its links keep it.
"$portal" --config "$work/lumetra.conf" --once "$work/camara.html" '/despesa-programa?visao=1&banco=DW_CAMARA&ano=2015'
grep -q 'Ação Legislativa' "$work/camara.html"
# Its stored screen document gives the council's pages their titles.
grep -q '<div style="text-align:center;">Despesas por Programa de Governo</div>' "$work/camara.html"
grep -q 'Entidade: <b>CÂMARA MUNICIPAL DE VALE VERDE</b>' "$work/camara.html"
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

# The export folder serves its plain files only: never the folder itself,
# a hidden or temporary file, or a name a control character would cut short.
printf 'warehouse = %s\ncomponent.folder = %s/bin\n' "$work/warehouse" "$work" > "$work/files.conf"
mkdir -p "$work/files"
for f in relatorio.csv a .oculto .lmt-Ab12Cd.part; do echo "conteudo $f" > "$work/files/$f"; done
"$portal" --config "$work/files.conf" --once "$work/x.html" '/files/relatorio.csv'
grep -q 'conteudo relatorio.csv' "$work/x.html"
for p in '/files/.' '/files/%2e' '/files/%2E%2E' '/files/' '/files/a%00b' '/files/a%0A' '/files/a%7F' \
         '/files/.oculto' '/files/%2Eoculto' '/files/.lmt-Ab12Cd.part'; do
  if "$portal" --config "$work/files.conf" --once "$work/x.html" "$p"; then
    echo "$p must not be served"; exit 1
  fi
done
echo ok
