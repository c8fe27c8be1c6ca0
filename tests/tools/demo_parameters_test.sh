#!/usr/bin/env bash
# The demo warehouse answers the portal-parameter readers through the
# command-line host, as the demo and the portal stand-in call them.
# Arguments: the lumetra binary, the source and build folders.
set -uo pipefail
lumetra="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$src/warehouse/build" "$work/warehouse" || { echo "FAIL: demo warehouse build" >&2; exit 1; }
printf 'warehouse = %s\n' "$work/warehouse" >"$work/lumetra.conf"
export LUMETRA_CONFIG="$work/lumetra.conf"
failures=0
check() {
  local want="$1"
  shift
  local got
  got="$("$lumetra" --set strConn=local --set strData=DW_LC131 Lumetra.Funcoes "$@" 2>&1)"
  [ "$got" = "$want" ] || { echo "FAIL: $*: [$got], wanted [$want]" >&2; failures=$((failures + 1)); }
}
check "MG" ConsultaEstadoSiglaCP
check "Minas Gerais" ConsultaEstadoCP
check "Vale Verde" ConsultaPrefeituraCP
check "MG" ConsultaEstadoSiglaCP "" DW_LC131
check "30/12/2015" BuscaDataUltimaAtualizacao
check "1" LiberaDataUltimaAtualizacao
check "Guia de Transparência de Vale Verde" BuscaNomeComplementar
[ "$failures" -eq 0 ] || exit 1
echo "demo parameters answered"
