// The stand-in's styles, page scripts and image, in place of those the
// portal's server pages provide. The scripts keep the navigation history the
// way the portal does: a row link first records its row (IncluirHistorico),
// then montaURLDetalhamentoItem adds the level, with the link it leads to,
// to the history and navigates. The history travels to the server in a
// cookie, where the page hands it to the component to render.
#include "tools/portal/assets.h"

#include <vector>

namespace portal {

namespace {

const char* kStyles = R"CSS(
body { font-family: Arial, Helvetica, sans-serif; font-size: 12px; margin: 0 16px 24px; color: #222; }
#topo { background: #1F4E79; color: #fff; padding: 8px 12px; margin: 0 -16px 12px; }
#topo a { color: #fff; font-weight: bold; text-decoration: none; }
#menuFuncoes a.funcao { margin-right: 12px; }
#topo form#pesquisa { display: inline; float: right; }
#rodape { margin-top: 24px; border-top: 1px solid #ccc; padding-top: 6px; color: #555; }
#estrutura ul { margin-left: 18px; }
h1 { font-size: 18px; color: #1F4E79; }
#filtros { margin: 6px 0 12px; }
#historico { margin-bottom: 12px; }
.erro { color: #9C0006; background: #FFC7CE; padding: 6px; }
table.Class_Relatorio, table[legenda] { border-collapse: collapse; width: 100%; }
.Class_Relatorio td, .Class_Relatorio th { padding: 3px 6px; border-bottom: 1px solid #DDD; }
.Class_Relatorio a { color: #1F4E79; text-decoration: none; }
.Class_Relatorio a:hover { text-decoration: underline; }
.Class_TituloRel, .Class_TituloRel th { background: #DCE6F1; font-weight: bold; }
.Class_TituloCorFundo { background: #1F4E79; color: #fff; font-weight: bold; padding: 4px; }
.Class_TDSilver { background: #D9D9D9; }
.Class_TDGray { background: #BFBFBF; }
.Class_RelatorioUltimaAtual { font-style: italic; }
#aguarde { position: fixed; top: 40%; left: 45%; background: #fff; border: 1px solid #1F4E79; padding: 12px 24px; }
#jalert { position: fixed; top: 30%; left: 30%; width: 40%; background: #fff; border: 2px solid #1F4E79; padding: 12px; }
)CSS";

const char* kScripts = R"JS(
var historicoCookie = 'lumetra_historico';
var linhaPendente = null;
var linhaClicada = null;

function lerHistorico() {
  var pares = document.cookie.split('; ');
  for (var i = 0; i < pares.length; i++) {
    if (pares[i].indexOf(historicoCookie + '=') === 0) {
      return decodeURIComponent(decodeURIComponent(pares[i].substring(historicoCookie.length + 1)));
    }
  }
  return '';
}
// Encoded twice: the server's HTTP library decodes header values once before
// the page splits the cookies, so a ';' or '%' in a history label survives.
function gravarHistorico(texto) {
  document.cookie = historicoCookie + '=' + encodeURIComponent(encodeURIComponent(texto)) + '; path=/; SameSite=Lax';
}
function LimparHistorico() { gravarHistorico(''); }
function niveisHistorico() {
  var h = lerHistorico();
  return h === '' ? [] : h.split('<br />');
}

document.addEventListener('click', function (e) {
  var tr = e.target.closest ? e.target.closest('tr') : null;
  linhaClicada = tr ? tr.id : null;
}, true);

// The vehicle card's expense box: digits only, a date typed as DD/MM/AAAA,
// and "Gerar" filling the grid from /frotas/despesas.
function ApenasNumeros(campo) {
  var e = window.event; var k = e ? (e.which || e.keyCode) : 0;
  return k < 32 || (k >= 48 && k <= 57);
}
function formataData(campo) {
  var v = campo.value.replace(/\D/g, '').slice(0, 8);
  if (v.length > 4) v = v.slice(0, 2) + '/' + v.slice(2, 4) + '/' + v.slice(4);
  else if (v.length > 2) v = v.slice(0, 2) + '/' + v.slice(2);
  campo.value = v;
}
function retornaFiltroDespesas() {
  var q = new URLSearchParams(location.search), p = new URLSearchParams();
  function marcado(id) { var c = document.getElementById(id); return c && c.checked ? c.value : '0'; }
  function escolhido(nome, padrao) { var c = document.querySelector("input[name='" + nome + "']:checked"); return c ? c.value : padrao; }
  p.set('id_Veiculo', q.get('id_Veiculo') || '0');
  if (q.get('banco')) p.set('banco', q.get('banco'));
  p.set('nrMovimento', document.getElementById('quantEspecf').value || escolhido('nrMovimentos', '30'));
  p.set('dtInicio', document.getElementById('txtFrotasDespesasIni').value);
  p.set('dtFim', document.getElementById('txtFrotasDespesasFim').value);
  p.set('ckAbastecimento', marcado('ckAbastecimento'));
  p.set('ckImpostos', marcado('ckImpostos'));
  p.set('ckOutrasManutencoes', marcado('ckOutrasManutencoes'));
  p.set('ckTodas', marcado('ckTodasDespesasFrotas'));
  p.set('ordenacao', escolhido('ordenacao', '1'));
  fetch('/frotas/despesas?' + p.toString()).then(function (r) { return r.json(); }).then(function (d) {
    var grade = document.getElementById('gridHistMovFrotas');
    if (!grade || !d.Dados) return;
    grade.querySelectorAll('tr.histMovi').forEach(function (tr) { tr.parentNode.removeChild(tr); });
    var corpo = grade.tBodies[grade.tBodies.length - 1] || grade;
    d.Dados.forEach(function (e) {
      var tr = document.createElement('tr'); tr.className = 'histMovi';
      [[e.dtEvento, 'center'], [e.dsEvento, 'left'], [e.qtLancamento, 'right'], [e.vlLancamento, 'center']].forEach(function (c) {
        var td = document.createElement('td'); td.style.whiteSpace = 'nowrap'; td.align = c[1]; td.textContent = c[0];
        tr.appendChild(td);
      });
      corpo.appendChild(tr);
    });
    grade.setAttribute('data-linhas', String(d.Dados.length));
  });
}
function MinMax(idImagem, idTabela) {
  var tabela = document.getElementById(idTabela);
  var img = document.getElementById(idImagem);
  if (!tabela) return;
  var linhas = tabela.rows;
  var esconder = linhas.length > 1 && linhas[1].style.display !== 'none';
  for (var i = 1; i < linhas.length; i++) linhas[i].style.display = esconder ? 'none' : '';
  if (img) img.alt = esconder ? 'Maximizar' : 'Minimizar';
}
function mudar_cor_over(linha) { linha.style.backgroundColor = '#FFF2CC'; }
function mudar_cor_out(linha, cor) { linha.style.backgroundColor = cor; }
// The functions menu: each appendSTMI call of the component adds an entry;
// only its label (2nd) and link (23rd) matter here.
function appendSTMI() {
  var menu = document.getElementById('menuFuncoes');
  if (!menu) return;
  var a = document.createElement('a');
  a.textContent = arguments[1];
  a.href = arguments[22];
  a.className = 'funcao';
  menu.appendChild(a);
}
function limparCookies() { LimparHistorico(); }
// The quick view of a publications theme, from its JSON.
function visualizacaoRapida(tema) {
  fetch('/publicacoes/rapida?tema=' + tema).then(function (r) { return r.json(); }).then(function (d) {
    var lista = document.getElementById('rapida');
    lista.textContent = '';
    d.Dados.forEach(function (e) {
      var li = document.createElement('li');
      li.textContent = (e.Nome_arquivo || e.NOME_RELATORIO || e.IMG_ARQUIVO) + ' (' + e.DT_VIGENCIA_INICIO + ')';
      lista.appendChild(li);
    });
  });
}
function exibirAguarde() {
  var a = document.getElementById('aguarde');
  if (a) a.style.display = 'block';
}
function IncluirHistorico(idLinha) { linhaPendente = idLinha; }
function ExcluirHistorico(codigo) {
  var n = parseInt(codigo, 10);
  if (!isNaN(n)) gravarHistorico(niveisHistorico().slice(0, n).join('<br />'));
}
function textoCelula(celula) { return (celula.innerText || celula.textContent || '').replace(/\|/g, ' ').trim(); }
function montaURLDetalhamentoItem(url) {
  var niveis = niveisHistorico();
  if (linhaPendente) {
    var linha = document.getElementById(linhaPendente);
    if (linha) {
      var tabela = linha.closest('table');
      var legenda = tabela ? (tabela.getAttribute('legenda') || '') : '';
      var partes = [];
      for (var i = 0; i < linha.cells.length; i++) {
        partes.push(i === 0 ? legenda + '::' + textoCelula(linha.cells[i]) : textoCelula(linha.cells[i]));
      }
      partes.push('link_' + url);
      niveis.push(partes.join('|'));
    }
  } else if (linhaClicada && linhaClicada.indexOf('tbHistorico') === 0) {
    var n = parseInt(linhaClicada.replace(/^.*_parLinha/, ''), 10);
    if (!isNaN(n)) niveis = niveis.slice(0, n - 1);
  }
  linhaPendente = null;
  gravarHistorico(niveis.join('<br />'));
  location.href = url;
}
function MostraTela(id) {
  var linha = document.getElementById(id);
  if (linha) linha.style.display = linha.style.display === 'none' ? '' : 'none';
}
function jAlert(mensagem, titulo, depois) {
  var caixa = document.getElementById('jalert');
  if (!caixa) {
    caixa = document.createElement('div');
    caixa.id = 'jalert';
    document.body.appendChild(caixa);
  }
  caixa.innerHTML = '';
  var t = document.createElement('b');
  t.textContent = titulo || 'Aviso';
  var p = document.createElement('p');
  p.textContent = mensagem;
  var ok = document.createElement('button');
  ok.textContent = 'OK';
  ok.onclick = function () { caixa.style.display = 'none'; if (depois) depois(true); };
  caixa.appendChild(t); caixa.appendChild(p); caixa.appendChild(ok);
  caixa.style.display = 'block';
}
function ImprimirResultado() { window.print(); }
// The export buttons of the last-update bar: the same page in file mode,
// which answers with the file of the kind asked for.
function exportarArquivo(tipo) {
  var u = new URL(location.href);
  u.searchParams.set('tipoarquivo', String(tipo));
  location.href = u.pathname + u.search;
}
function exportarXLS() { exportarArquivo(1); }
function exportarPDF() { exportarArquivo(2); }
function exportarCSV() { exportarArquivo(3); }
function exportarODT() { exportarArquivo(4); }
function exportarODS() { exportarArquivo(5); }
// A report page carries the history it shows; whenever it is shown (a
// load, a reload, Back) the history continues from there.
window.addEventListener('pageshow', function () {
  if (document.body && document.body.hasAttribute('data-historico')) {
    gravarHistorico(document.body.getAttribute('data-historico'));
  }
});
)JS";

// A minus sign in a square; browsers take the image by its content type.
const char* kMinImage =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"12\" viewBox=\"0 0 12 12\">"
    "<rect x=\"0.5\" y=\"0.5\" width=\"11\" height=\"11\" fill=\"#fff\" stroke=\"#1F4E79\"/>"
    "<rect x=\"3\" y=\"5.5\" width=\"6\" height=\"1\" fill=\"#1F4E79\"/></svg>";

}  // namespace

const Asset* find_asset(const std::string& path) {
  static const std::vector<Asset> assets = {
      {"/portal.css", "text/css; charset=utf-8", kStyles},
      {"/portal.js", "application/javascript; charset=utf-8", kScripts},
      {"/min.png", "image/svg+xml", kMinImage},
  };
  for (const Asset& a : assets) {
    if (path == a.path) return &a;
  }
  return nullptr;
}

}  // namespace portal
