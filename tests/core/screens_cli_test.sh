#!/usr/bin/env bash
# The screen-configuration doors through the command-line host on the demo
# warehouse: a look-up before anything is stored gives the defaults, the
# default document is stored and answers, a stored document answers the next
# look-up in the same process, and the version report lists the warehouse's
# dates. Arguments: the lumetra binary,
# the source and build folders.
set -uo pipefail
lumetra="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
"$src/warehouse/build" "$work/warehouse" || { echo "FAIL: demo warehouse build" >&2; exit 1; }
printf 'warehouse = %s\ncomponent.folder = %s\n' "$work/warehouse" "$work/bin" >"$work/lumetra.conf"
export LUMETRA_CONFIG="$work/lumetra.conf"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

out="$("$lumetra" --set strConn=SRV --set strData=DW_LC131 Lumetra.Funcoes BuscaTela bool:true Tela_X)"
want="Exibir=True
Titulo=Tela_X
Repeticoes=0
conteudo=
Existe=False
LinkGenerico="
[ "$out" = "$want" ] || fail "BuscaTela before a document: [$out]"

# The default document, as the demo script stores it: with nothing stored,
# GravaXML without argument (after a look-up door has set the thread's
# connection settings) stores it, and a catalogue code is then found.
stored() { sqlite3 "$work/warehouse/DW_LC131.db" "SELECT COUNT(*) FROM Parametros WHERE TRIM(IFNULL(ds_aplicacaoXML, '')) <> ''"; }

[ "$(stored)" = "0" ] || fail "the demo warehouse starts with a stored document"
printf '%s\n' 'new f Lumetra.Funcoes' 'set f strConn SRV' 'set f strData DW_LC131' \
  'call f BuscaTela bool:true Tela_DespesaAcaoAtividade' 'call f GravaXML' | "$lumetra" --script - >"$work/out" 2>&1 ||
  fail "storing the default: $(cat "$work/out")"
grep -qx "Existe=False" "$work/out" || fail "a look-up before the store found the entry"
[ "$(stored)" = "1" ] || fail "the default was not stored"

out="$("$lumetra" --set strConn=SRV --set strData=DW_LC131 Lumetra.Funcoes BuscaTela bool:true Tela_DespesaAcaoAtividade)"
want="Exibir=True
Titulo=Despesas por Ação de Governo - Atividades
Repeticoes=0
conteudo=
Existe=True
LinkGenerico="
[ "$out" = "$want" ] || fail "BuscaTela of a catalogue code: [$out]"

# The generated parts came from the demo's look-ups: its revenue levels,
# personnel databases and managing units.
doc="$(sqlite3 "$work/warehouse/DW_LC131.db" "SELECT ds_aplicacaoXML FROM Parametros")"
for code in Tela_ReceitaCategoriaEconomicaNivel1 VerbaDescontosCd0 Tela_DW_LC131_ServidoresEfetivos Comando_Unidades_Gestoras; do
  case "$doc" in *"<Codigo>$code</Codigo>"*) ;; *) fail "the stored default lacks $code" ;; esac
done
grep -q "Comando_Unidades_Gestoras" "$work/bin/aplicacao.xml" || fail "aplicacao.xml not written"

cat >"$work/script" <<'SCRIPT'
new f Lumetra.Funcoes
set f strConn SRV
set f strData DW_LC131
call f BuscaTela bool:true Tela_X
call f GravaXML "<Aplicacao><Comandos><Comando><Codigo>C</Codigo><Descricao>Comando C</Descricao><Exibir>true</Exibir><Tela><Codigo>Tela_X</Codigo><Titulo>Tela X</Titulo><Destino></Destino><Repeticoes>3</Repeticoes><Exibir>false</Exibir></Tela></Comando></Comandos></Aplicacao>"
call f BuscaTela bool:true tela_x
call f BuscaTela bool:false C
call f ExisteInformacaoContabil C
call f GravaXML "<Aplicacao><Comandos>"
call f SalvaTela bool:false bool:true "" 0 "Novo"
SCRIPT
"$lumetra" --script "$work/script" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "script exit $status, wanted 1 for the refused text"
grep -q "^Erro 5: " "$work/err" || fail "refused text: stderr [$(cat "$work/err")]"
grep -qx "Erro 5: O código da entrada a alterar não foi informado: nada foi gravado" "$work/err" ||
  fail "empty code: stderr [$(cat "$work/err")]"
sed -n '8,13p' "$work/out" >"$work/second"
want="Exibir=False
Titulo=Tela X
Repeticoes=3
conteudo=
Existe=True
LinkGenerico="
[ "$(cat "$work/second")" = "$want" ] || fail "BuscaTela after GravaXML: [$(cat "$work/out")]"
grep -q "^Titulo=Comando C$" "$work/out" || fail "Comando look-up: [$(cat "$work/out")]"
[ "$(tail -n 1 "$work/out")" = "True" ] || fail "ExisteInformacaoContabil: [$(tail -n 1 "$work/out")]"
grep -q "<Titulo>Tela X</Titulo>" "$work/bin/aplicacao.xml" || fail "aplicacao.xml not written"

out="$("$lumetra" --set strConn=SRV --set strData=DW_LC131 Lumetra.Funcoes ConsultarVersao)"
case "$out" in
  *"VARELO DW Criação</td><td align=\"center\">05/01/2015 08:30</td>"*"<td align=\"center\">5.2.0</td>"*"aplicacao.xml"*) ;;
  *) fail "ConsultarVersao: [$out]" ;;
esac
[ "$("$lumetra" --set strConn=SRV --set strData=DW_LC131 Lumetra.Funcoes BuscaValorEmLiquidacaoConfig | sed -n 2p)" = "Titulo=1" ] ||
  fail "BuscaValorEmLiquidacaoConfig"

exit $((failures > 0))
