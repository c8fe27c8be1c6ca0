// The stand-in's styles, page scripts and icons, in place of those the
// portal's server pages provide. The scripts keep the navigation history the
// way the portal does: a row link first records its row (IncluirHistorico),
// then montaURLDetalhamentoItem adds the level, with the link it leads to,
// to the history and navigates. The history travels to the server in a
// cookie, where the page hands it to the component to render.
#include "tools/portal/assets.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace portal {

namespace {

// These rules depend on the exact text of the component's inline styles.
// [style*="position:absolute"] matches the spelling without a space, and [style^="white-space:
// normal"] an attribute that begins with that text and its space, so another spelling there
// silently drops the rule. Where a rule overrides an inline value it needs !important, since a
// plain rule loses to an inline style. The print block stays last: it reuses selectors from above,
// such as the 24em minimum width it lowers to 14em, and at equal weight the later rule wins.
// Printed amounts stay whole because td[align="right"] is more specific than the td rule before
// it.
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
/* A wide report scrolls inside its box rather than widening the page. */
#relatorio, #historico, #filtros { max-width: 100%; overflow-x: auto; }
img { max-width: 100%; }
/* The salary box of a staff row opens on hover or focus only. */
a.tooltip { position: relative; }
a.tooltip span { display: none; }
a.tooltip:hover span, a.tooltip:focus span, a.tooltip:focus-within span {
  display: block; position: absolute; z-index: 10; right: 0; min-width: 240px; padding: 6px;
  background: #fff; border: 1px solid #1F4E79; color: #222; white-space: nowrap; text-align: left; }
.aviso-campo { color: #9C0006; margin-left: 6px; }
/* A box the component places "position:absolute" over the page (the staff
   list's totals by situation) takes its place in the flow above the list,
   so it covers neither the buttons nor the column heads. */
#relatorio div[style*="position:absolute"] { position: static !important; margin: 0 0 8px !important; display: inline-block; }
/* A list with long texts, which the component lets wrap (the tender
   objects), gives them room and lets its short centred texts wrap instead:
   a 100-row list stays a few screens long. */
#relatorio td[style^="white-space: normal"] { min-width: 24em; }
#relatorio table:has(td[style^="white-space: normal"]) td[align="center"] { white-space: normal !important; min-width: 6em; }
#relatorio table:has(td[style^="white-space: normal"]) td[align="center"]:first-child { min-width: 11em; }
@media (max-width: 600px) {
  body { margin: 0 8px 16px; }
  #topo { margin: 0 -8px 12px; }
  #topo form#pesquisa { display: block; float: none; margin-top: 6px; }
  form#filtro label { display: inline-block; margin: 2px 0; }
}
/* A print carries the report, not the page's controls nor its paging
   links, on landscape pages whose width every column fits: texts wrap
   there, amounts (aligned right) stay whole. */
@page { size: A4 landscape; margin: 10mm; }
@media print {
  #topo form, #pesquisa, #menuFuncoes, #rodape, #aguarde, #jalert, form#filtro, table[id^="tbPage"],
  input[type=button], input[type=Button], input[type=submit], button { display: none !important; }
  body { margin: 0; font-size: 9px; }
  #relatorio, #historico, #filtros { overflow: visible; }
  #relatorio td, #relatorio th { white-space: normal !important; padding: 2px 3px; }
  #relatorio td[align="right"] { white-space: nowrap !important; }
  #relatorio td[style^="white-space: normal"] { min-width: 14em; }
  #topo { background: none; color: #000; margin: 0 0 8px; padding: 0; }
  #topo a { color: #000; }
}
)CSS";

// The history is one string: levels joined by a br tag, each level its cells joined by |, the
// first cell prefixed with the table's legenda and ::, and link_ with the address last. Cells
// Saude and 10,00 under legenda Orgao, leading to /x, give Orgao::Saude|10,00|link_/x. textoCelula
// turns a | inside a cell into a space so that it cannot split a level. IncluirHistorico must run
// before montaURLDetalhamentoItem, which clears the pending row. Without a pending row, a click on
// a tbHistorico row ending in _parLinha3 keeps the first 2 levels; the capture-phase listener has
// recorded that row before the link's own handler runs.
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
// The filter form's months: whole numbers 1 to 12, the last not before the
// first; otherwise the form stays, with a word beside the fields.
function validarMeses(form) {
  var aviso = document.getElementById('avisoMeses');
  var ini = form.mesinicial.value.trim(), fim = form.mesfinal.value.trim();
  var mensagem = '';
  if (!/^\d{1,2}$/.test(ini) || +ini < 1 || +ini > 12) mensagem = 'O mês inicial deve ser um número de 1 a 12.';
  else if (!/^\d{1,2}$/.test(fim) || +fim < 1 || +fim > 12) mensagem = 'O mês final deve ser um número de 1 a 12.';
  else if (+fim < +ini) mensagem = 'O mês final não pode ser anterior ao mês inicial.';
  if (aviso) aviso.textContent = mensagem;
  if (mensagem) {
    (mensagem.indexOf('final') >= 0 ? form.mesfinal : form.mesinicial).focus();
    return false;
  }
  return true;
}
// The index's report links carry the year and months the visitor chooses in
// the filter form, as soon as they are chosen (months only when the form
// would take them).
function seguirEscolha(form) {
  var ini = form.mesinicial.value.trim(), fim = form.mesfinal.value.trim();
  var meses = /^\d{1,2}$/.test(ini) && /^\d{1,2}$/.test(fim) && +ini >= 1 && +fim <= 12 && +ini <= +fim;
  document.querySelectorAll('#relatorios a').forEach(function (a) {
    var u = new URL(a.getAttribute('href'), location.href);
    u.searchParams.set('ano', form.ano.value);
    if (meses) {
      u.searchParams.set('mesinicial', String(+ini));
      u.searchParams.set('mesfinal', String(+fim));
    }
    a.setAttribute('href', u.pathname + u.search);
  });
}
['change', 'input'].forEach(function (tipo) {
  document.addEventListener(tipo, function (e) {
    var form = e.target.form;
    if (form && form.id === 'filtro' && e.target.name !== 'banco') seguirEscolha(form);
  });
});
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

// The icons the component's HTML names, drawn for the stand-in as small
// SVG images in the portal's blue; browsers take an image by its content
// type, so they answer under the names the HTML asks for.
#define LUMETRA_SVG_OPEN(size) \
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" size "\" height=\"" size "\" viewBox=\"0 0 " size " " size "\">"

// A minus sign in a square: the minimise button of a box's title row.
const char* kMinImage = LUMETRA_SVG_OPEN("12")
    "<rect x=\"0.5\" y=\"0.5\" width=\"11\" height=\"11\" fill=\"#fff\" stroke=\"#1F4E79\"/>"
    "<rect x=\"3\" y=\"5.5\" width=\"6\" height=\"1\" fill=\"#1F4E79\"/></svg>";

// A sheet with a folded corner and a paper clip: a row's attached documents.
const char* kAttachmentImage = LUMETRA_SVG_OPEN("18")
    "<path d=\"M4 1.5h7l3.5 3.5v11.5h-10.5z\" fill=\"#fff\" stroke=\"#1F4E79\"/>"
    "<path d=\"M11 1.5v3.5h3.5\" fill=\"none\" stroke=\"#1F4E79\"/>"
    "<path d=\"M8 6v6.5a1.5 1.5 0 0 0 3 0v-5\" fill=\"none\" stroke=\"#C55A11\" stroke-width=\"1.2\"/></svg>";

// An arrow down onto a tray: a document to download.
const char* kDownloadImage = LUMETRA_SVG_OPEN("18")
    "<path d=\"M9 2v9M5 7.5l4 4 4-4\" fill=\"none\" stroke=\"#1F4E79\" stroke-width=\"2\"/>"
    "<path d=\"M2.5 12v3.5h13v-3.5\" fill=\"none\" stroke=\"#1F4E79\" stroke-width=\"1.5\"/></svg>";

// A coin marked "$": the salary box of a staff row.
const char* kSalaryImage = LUMETRA_SVG_OPEN("15")
    "<circle cx=\"7.5\" cy=\"7.5\" r=\"6.5\" fill=\"#FFE699\" stroke=\"#BF9000\"/>"
    "<path d=\"M9.8 5.2c-.4-.8-1.3-1.2-2.3-1.2-1.3 0-2.2.7-2.2 1.7 0 2.3 4.6 1.2 4.6 3.6 0 1-.9 1.7-2.3 1.7-1.1 "
    "0-2-.5-2.4-1.3M7.5 2.8v9.4\" fill=\"none\" stroke=\"#7F6000\" stroke-width=\"1.1\"/></svg>";

// A chevron pointing down in a disc: a theme heading of the published files.
const char* kThemeImage = LUMETRA_SVG_OPEN("20")
    "<circle cx=\"10\" cy=\"10\" r=\"9\" fill=\"#1F4E79\"/>"
    "<path d=\"M5.5 8l4.5 4.5 4.5-4.5\" fill=\"none\" stroke=\"#fff\" stroke-width=\"2\"/></svg>";

// A printer: the print button of a report page.
const char* kPrintImage = LUMETRA_SVG_OPEN("18")
    "<rect x=\"5\" y=\"1.5\" width=\"8\" height=\"5\" fill=\"#fff\" stroke=\"#1F4E79\"/>"
    "<rect x=\"1.5\" y=\"6.5\" width=\"15\" height=\"7\" rx=\"1\" fill=\"#1F4E79\"/>"
    "<rect x=\"5\" y=\"11\" width=\"8\" height=\"5.5\" fill=\"#fff\" stroke=\"#1F4E79\"/>"
    "<circle cx=\"14\" cy=\"8.5\" r=\"0.8\" fill=\"#9BC2E6\"/></svg>";

#undef LUMETRA_SVG_OPEN

// Whether `path` ends with "/" and `name`, the folder part (an "Imagens/"
// the HTML writes in either case) compared without regard to case.
bool ends_with_name(const std::string& path, const char* name) {
  // The length counts the whole relative name, folder included: 7 for min.png and 17 for
  // Imagens/anexo.png. The name must be a non-empty, null-terminated string. With an empty one n
  // would be 0, the loop would compare nothing and every path ending in a slash would match.
  size_t n = std::strlen(name);
  // Two tests in a fixed order. The first requires at least one character before the name, which
  // also keeps the unsigned subtraction in the second from wrapping below zero. The second
  // requires that character to be a slash, so that a name matches whole path segments. With
  // min.png, the path /min.png has 8 characters and its slash at index 0, which passes; /admin.png
  // has 10, and index 2 holds a d, which fails; a bare min.png, 7 characters long, fails the first
  // test.
  if (path.size() <= n || path[path.size() - n - 1] != '/') return false;
  // Compares the last n characters of the path with the name, from left to right. For
  // /x/Imagens/anexo.png, 20 characters long, and a name of 17, the comparison begins at index 3,
  // just after the slash checked above. What lies before that slash, here /x, is not looked at, so
  // the depth of the folders makes no difference.
  for (size_t i = 0; i < n; ++i) {
    // Both sides are lowered, so neither the path nor the table needs a fixed case. This covers
    // the file name as well as the folder: /IMAGENS/ANEXO.PNG finds Imagens/anexo.png, and the
    // table may spell one folder Imagens and another imagens. The casts to unsigned char matter
    // because std::tolower is undefined for negative values other than EOF, and a byte above 127
    // in a path, such as part of an accented UTF-8 letter, is negative where char is signed.
    if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) !=
        std::tolower(static_cast<unsigned char>(name[i])))
      return false;
  }
  return true;
}

}  // namespace

// Looks in two tables in turn: the style sheet and the script by exact path, then the images by
// the end of the path. So /portal.js is found at the root alone, while /min.png and
// /receitas/min.png lead to the same image. A new file that pages name from the root belongs in
// the first table, with its leading slash; one that pages name relative to themselves belongs in
// the second, without a leading slash, because ends_with_name checks for that slash itself.
const Asset* find_asset(const std::string& path) {
  // Both tables are local statics, built on the first call that reaches them and kept until the
  // program ends; the language guarantees that this happens once even when several threads call
  // together. Each Asset copies its text from the constant above into a std::string, up to the
  // terminating null, so the texts must hold no null character. The path and content type stay
  // pointers to string literals, which live as long as the program. The tables must stay constant:
  // callers are given pointers to their elements, which a growing vector would move.
  static const std::vector<Asset> assets = {
      {"/portal.css", "text/css; charset=utf-8", kStyles},
      {"/portal.js", "application/javascript; charset=utf-8", kScripts},
  };
  // The comparison is exact, case included: /Portal.css and /receitas/portal.css find nothing
  // here, nor in the image table, and end in nullptr. The path must come without a query string,
  // since /portal.css?v=2 is a different text.
  for (const Asset& a : assets) {
    // The pointer leads into the static table, not to a copy. It stays valid for the rest of the
    // program's run, so the caller must not free it and need not copy the body before using it.
    if (path == a.path) return &a;
  }
  // The images are named relative to the page that shows them, so they
  // answer under any folder: "min.png" beside a page, "Imagens/anexo.png"
  // below it, the themes' arrow below the portal's own folder.
  static const std::vector<Asset> images = {
      {"min.png", "image/svg+xml", kMinImage},
      {"Imagens/anexo.png", "image/svg+xml", kAttachmentImage},
      {"Imagens/download.png", "image/svg+xml", kDownloadImage},
      {"Imagens/salario.png", "image/svg+xml", kSalaryImage},
      {"Imagens/imprimir.png", "image/svg+xml", kPrintImage},
      {"imagens/setaParaBaixo_nova.png", "image/svg+xml", kThemeImage},
  };
  // The first match wins. The order does not matter as the table stands, because the file names
  // all differ and a path can end in just one of them. It would matter if a bare entry such as
  // anexo.png were added: placed before Imagens/anexo.png, it would also take the paths meant for
  // that one, as ends_with_name ignores what precedes the name.
  for (const Asset& a : images) {
    // The folder in an entry is part of the match: /receitas/Imagens/download.png is found, but
    // /receitas/download.png is not, while min.png, which has no folder, is found under any of
    // them. The type has to be read from the entry and not from the extension, since these .png
    // names carry SVG text.
    if (ends_with_name(path, a.path)) return &a;
  }
  // Nothing matched, so the caller has to test for nullptr before it reads a body. Paths with a
  // trailing slash also arrive here: /min.png/ has the letter m, not a slash, at the position
  // ends_with_name checks.
  return nullptr;
}

}  // namespace portal
