#!/usr/bin/env bash
# The host fills the filter controls from the demo warehouse: the managing
# units of the financial databases come as a delimited list (code, name and
# database joined by "#", each entry followed by "|"), and a Dados list is
# valid JSON.
set -euo pipefail
lumetra="$1"
src="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$src/warehouse/build" "$tmp/warehouse"
printf 'warehouse = %s/warehouse\n' "$tmp" >"$tmp/lumetra.conf"
export LUMETRA_CONFIG="$tmp/lumetra.conf"

units="$("$lumetra" --set strConn=local --set strData=DW_LC131 Lumetra.Funcoes BuscaTdasUgsFinanceira)"
[ -n "$units" ] || { echo "no units"; exit 1; }
case "$units" in *"|") ;; *) echo "does not end with |: $units"; exit 1 ;; esac
IFS='|' read -ra entries <<<"$units"
for entry in "${entries[@]}"; do
  IFS='#' read -ra parts <<<"$entry"
  [ "${#parts[@]}" -eq 3 ] || { echo "not code#name#database: $entry"; exit 1; }
  [ -n "${parts[0]}" ] && [ -n "${parts[1]}" ] && [ -n "${parts[2]}" ] || { echo "empty part: $entry"; exit 1; }
done
grep -q '#DW_LC131|' <<<"$units" || { echo "no unit of DW_LC131: $units"; exit 1; }

years="$("$lumetra" --set strConn=local --set strData=MASTER_DW Lumetra.Funcoes RetornaUnidadeCP 2015)"
python3 -c 'import json, sys; d = json.loads(sys.argv[1]); assert len(d["Dados"]) == 2, d' "$years"
echo ok
