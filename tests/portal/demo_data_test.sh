#!/usr/bin/env bash
# The demo warehouse as the stand-in serves it: every document its rows link
# to is a PDF of one page that says what it stands for, and a commitment's
# page lists its own liquidations, payments and withholdings only, though
# numbers restart each year (no two commitments of different years share
# number, unit and creditor, by which the page's sections find them).
# usage: demo_data_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
portal="$(dirname "$lumetra")/lumetra-portal"
work="$(mktemp -d /tmp/lumetra-demo-data-XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$src/warehouse/build" "$work/warehouse" "$lumetra"
mkdir -p "$work/bin"
printf 'warehouse = %s\ncomponent.folder = %s/bin\n' "$work/warehouse" "$work" > "$work/lumetra.conf"

# Every linked document opens: one page, naming its kind and its file.
count=0
while IFS= read -r -d '' doc; do
  pages="$(pdfinfo "$doc" 2>&1 | sed -n 's/^Pages: *//p')"
  [ "$pages" = 1 ] || { echo "$doc: not a one-page PDF:"; pdfinfo "$doc" || true; exit 1; }
  text="$(pdftotext "$doc" - 2>/dev/null)"
  grep -qF "Arquivo: $(basename "$doc")" <<<"$text" || { echo "$doc does not name its file:"; echo "$text"; exit 1; }
  count=$((count + 1))
done < <(find "$work/warehouse/upload" -type f -print0)
[ "$count" -ge 20 ] || { echo "only $count documents written"; exit 1; }
# The kinds, as a visitor meets them.
pdftotext "$work/warehouse/upload/Financeira/DocumentoLiquidacao/nota_1.pdf" - | grep -q 'Documento comprobatório da liquidação'
# Through the stand-in too.
"$portal" --config "$work/lumetra.conf" --once "$work/nota.pdf" '/varelolm/upload/Financeira/DocumentoLiquidacao/nota_1.pdf'
[ "$(pdfinfo "$work/nota.pdf" | sed -n 's/^Pages: *//p')" = 1 ]

# No commitment shares its number, unit and creditor with one of another year.
for db in DW_LC131 DW_CAMARA; do
  shared="$(sqlite3 "$work/warehouse/$db.db" "
    SELECT count(*) FROM (SELECT 1 FROM CP_Dim_Empenho e JOIN cp_Fato_EmpenhoDespesa x ON x.id_Empenho = e.id_Empenho
                          GROUP BY e.nr_Empenho, e.id_UnidadeGestora, x.id_Fornecedor HAVING count(*) > 1)")"
  [ "$shared" = 0 ] || { echo "$db: $shared number, unit and creditor shared across years"; exit 1; }
done

# Commitment pages whose numbers other years' commitments also have, with
# months for a period (which carries no year): number, year, months, unit.
# Its liquidations' history names the commitment's own id.
while read -r nr year first last unit; do
  id="$(sqlite3 "$work/warehouse/DW_LC131.db" "
    SELECT e.id_Empenho FROM CP_Dim_Empenho e JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora
    WHERE e.nr_Empenho = $nr AND e.dt_AnoEmissao = $year AND u.cd_UnidadeGestora = $unit")"
  [ -n "$id" ] || { echo "no commitment $nr/$year of unit $unit"; exit 1; }
  page="/empenho?visao=3&ano=$year&mesinicial=$first&mesfinal=$last&unidadegestora=$unit&empenho=$nr&anoemissao=$year"
  "$portal" --config "$work/lumetra.conf" --once "$work/empenho.html" "$page"
  grep -q 'Liquidações' "$work/empenho.html" || { echo "$page: no liquidations"; exit 1; }
  others="$(grep -o 'Liquidação da nota fiscal [0-9]*' "$work/empenho.html" | grep -vx "Liquidação da nota fiscal $id" || true)"
  [ -z "$others" ] || { echo "$page lists another commitment's liquidations: $others"; exit 1; }
  payments="$(grep -o 'Pagamento por transferência bancária' "$work/empenho.html" | wc -l)"
  [ "$payments" = 1 ] || { echo "$page: $payments payments, not its one"; exit 1; }
done <<'CASES'
37 2013 1 6 1
70 2013 2 11 1
37 2012 -1 -1 1
CASES
echo ok
