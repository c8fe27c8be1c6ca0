// The navigation history's column catalogue.
#include "services/history_columns.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

#include "platform/variant/variant.h"

namespace lumetra {

namespace {

// Appends the column heads of a history page to the rows of a Cabecalho. fill_history_columns
// picks the product, then the item within it, and a helper adds the heads from left to right. Each
// head becomes one text of the form text||align or text||align||attributes. Rows are only appended
// to, never cleared, so a second call on the same Cabecalho adds its heads after the first ones.
// Most heads go to colunasNome; the transfers also fill colunasAgrupadoNome, and product 5 fills
// that row alone.
constexpr const char* kSilver = "class=\"Class_TDSilver\"";
constexpr const char* kGray = "class=\"Class_TDGray\"";
// This and the next constant serve the upper row of the transfers, where some heads reach down
// over both rows and one spans two columns.
constexpr const char* kSilverTwoRows = "class=\"Class_TDSilver\" rowspan=\"2\"";
constexpr const char* kGrayTwoColumns = "class=\"Class_TDGray\" colspan=\"2\"";
// Keeps a column in the list, and so its place among the others, without displaying it.
constexpr const char* kHidden = "style=display:none;";

struct Head {
  const char* text;
  const char* align;
  // Null leaves out the third part of the cell together with its separator.
  const char* attributes = nullptr;
};

// {"Nome", "left"} gives "Nome||left". Text and alignment must not be null, because both are read
// without a test; only the attributes may be.
std::string cell(const Head& h) {
  std::string s = std::string(h.text) + "||" + h.align;
  if (h.attributes) s += std::string("||") + h.attributes;
  return s;
}

void add(std::vector<std::string>& row, std::initializer_list<Head> heads) {
  for (const Head& h : heads) row.push_back(cell(h));
}

void add_centred(std::vector<std::string>& row, std::initializer_list<const char*> texts) {
  for (const char* t : texts) row.push_back(cell({t, "center"}));
}

// Product 1: one list per page family, all centred.
void procurement(std::vector<std::string>& row, int16_t item) {
  switch (item) {
    case 1:
      add_centred(row, {"Unidade Gestora", "Data da Emissão", "Instrumento de Contrato", "Número de Contrato",
                        "Data de Expiração", "Tipo", "Fornecedor", "CNPJ/CPF", "Aditivo", "Processo", "Valor"});
      break;
    case 2:
      add_centred(row, {"Unidade Gestora", "Nr do Processo", "Modalidade", "Nr da Modalidade", "Tipo",
                        "Situação do Processo", "Data do Julgamento", "Data de Homologação", "Objeto / Desc.",
                        "Valor"});
      break;
    case 3: add_centred(row, {"Nome Fantasia", "Razão Social", "CNPJ/CPF", "UF", "Município", "Porte"}); break;
    case 4:
      add_centred(row, {"Descrição", "Unidade de Medida", "Classificação", "Quantidade Total", "Valor Total"});
      break;
    case 5:
      add_centred(row, {"Material", "UM", "Saldo ant. (Qtd)", "Saldo ant. (Vlr)", "Entrada (Qtd)", "Entrada (Vlr)",
                        "Saídas (Qtd)", "Saídas (Vlr)", "Saldo Atual (Qtd)", "Saldo Atual (Vlr)"});
      break;
    case 6:
      add_centred(row, {"Unidade Gestora", "Descrição", "Placa", "Situação", "Valor Aquisição", "Valor Atual"});
      break;
    case 7:
      add_centred(row, {"Unidade Gestora", "Tipo do Veículo", "Descrição", "Data de Aquisição", "Localização", "Placa",
                        "Ano de Fabricação", "Situação"});
      break;
    default: break;
  }
}

// The four characters after `key` and its "=" (found without regard to
// case) as a year; without `key`, those at the same distance from the start.
// 0 when they are not a number, or a number no four characters of a year
// can be ("1e90" reads as a number but fits no int).
int year_after(std::string_view text, std::string_view key) {
  // Only the text is lowered, so `key` must be passed in lower case. Lowering byte by byte keeps
  // the length, so a position found in the copy also holds in `text`.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t p = lower.find(key);
  // The extra 1 steps over the "=". For "anoEmissao=2014" the key is at 0 and has 10 characters,
  // so the year starts at 11. Without the key the start is 10, the same sum with a position of -1.
  size_t start = p == std::string::npos ? key.size() : p + key.size() + 1;
  // substr throws when the start lies beyond the end, so a short text must leave here.
  if (start >= text.size()) return 0;
  std::string year(text.substr(start, 4));
  if (!is_numeric(Variant(year))) return 0;
  double value = to_double(Variant(year));
  // Written as a negated range so that a value that compares false with everything is refused too.
  // It must come before the cast, which is undefined for a double that doesn't fit an int.
  if (!(value > -10000.0 && value < 10000.0)) return 0;
  return static_cast<int>(value);
}

// The number a text begins with (0 when it begins with none).
int leading_number(std::string_view text) {
  int n = 0;
  for (char c : text) {
    // "2013/2" gives 2013. The limit is tested before the next digit is added, so n never passes
    // 1000009 and a long run of digits can't overflow the int.
    if (c < '0' || c > '9' || n > 100000) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

void expense(std::vector<std::string>& row, const HistoryColumnInputs& in) {
  add(row, {{"Descrição", "center", kSilver},
            {"Acumulado até o Período - Dotação Inicial", "right", kGray},
            {"Acumulado até o Período - Créditos Adicionais/Reduções", "right", kGray},
            {"Acumulado até o Período - Dotação Atualizada", "right", kGray},
            {"No Período - Valor Empenhado", "right", kSilver}});
  // This head sits between "Valor Empenhado" and "Valor Liquidado", making eight columns instead
  // of seven. It needs the flag and a year from 2013 on.
  if (in.liquidacao_exibir) {
    // `historico` is consulted only when `ano` is empty; an `ano` of "2012" leaves the head out
    // whatever the history says. The two sources also give the head different texts.
    if (in.ano.empty()) {
      if (year_after(in.historico, "anoemissao") >= 2013) add(row, {{"Valor Em Liquidação", "right", kSilver}});
    } else if (leading_number(in.ano) >= 2013) {
      add(row, {{"No Período - Valor Em Liquidação", "right", kSilver}});
    }
  }
  add(row, {{"No Período - Valor Liquidado", "right", kSilver}, {"No Período - Valor Pago", "right", kSilver}});
}

void transfers(Cabecalho& h, std::string_view historico) {
  // The state code follows "siglaUF=" (found with case); without it, the
  // characters at the same distance from the start.
  size_t p = historico.find("siglaUF");
  // 7 is the length of "siglaUF" and 8 adds the "=". "siglaUF=SP" therefore reads from 8 and gives
  // "SP".
  size_t start = p == std::string_view::npos ? 7 : p + 8;
  // The test keeps substr from throwing when the text ends too early; an empty code then selects
  // the "Unidade Gestora" wording.
  std::string_view uf = start < historico.size() ? historico.substr(start, 2) : std::string_view();
  bool orgao = uf == "SP" || uf == "ES";
  add(*h.colunasAgrupadoNome, {{"Código da Transferência", "center", kSilverTwoRows},
                               {orgao ? "Orgão" : "Unidade Gestora", "center", kGrayTwoColumns},
                               {"Fonte de Recurso", "center", kSilverTwoRows},
                               {"Programação Inicial", "center", kSilverTwoRows}});
  std::vector<std::string>& row = *h.colunasNome;
  // Plain empty entries, without alignment or separator, stand beside the two heads that belong
  // under the two-column cell of the upper row.
  row.push_back("");
  add(row, {{orgao ? "Concessor" : "Concessora", "right", kGray}, {orgao ? "Recebedor" : "Recebedora", "right", kGray}});
  row.insert(row.end(), 3, "");
}

// Serves two pages: product 3, item 17, with figures to the right and a silver net forecast, and
// product 5, all centred with that head in gray. A change to the texts shows on both.
void revenue_heads(std::vector<std::string>& row, const char* align_first, const char* align_rest,
                   const char* forecast_net_attributes) {
  add(row, {{"Descrição", align_first, kSilver},
            {"Previsão Atualizada Bruta", align_rest, kGray},
            {"Previsão das Deduções FUNDEB", align_rest, kGray},
            {"Previsão das Deduções Demais", align_rest, kGray},
            {"Previsão Atualizada Líquida", align_rest, forecast_net_attributes},
            {"Arrecadação Bruta", align_rest, kSilver},
            {"Deduções das Arrecadações FUNDEB", align_rest, kSilver},
            {"Deduções das Arrecadações Demais", align_rest, kSilver},
            {"Arrecadação Líquida", align_rest, kSilver}});
}

void personnel(std::vector<std::string>& row, const HistoryColumnInputs& in) {
  switch (in.item) {
    case 3:
      add(row, {{"Competência", "center"}, {"Nome", "left"}});
      // Compared exactly, capitals and accent included. Interns get seven heads, everyone else
      // eight.
      if (in.tipo_servidor != "ESTAGIÁRIOS") add(row, {{"Matricula", "center"}});
      add(row, {{"Cargo/Função", "center"},
                {"Lotação", "center"},
                {"Situação Funcional", "center"},
                {"Vínculo", "center"},
                {"Dados Gerais", "center"}});
      break;
    case 5:
      add(row, {{"Matrícula", "left"}, {"Tipo da Folha", "left"}, {"Nome", "left"}, {"Cargo", "left"},
                {"Vínculo Empregatício", "left"}});
      // Inserted before the amounts, so with the flag at 1 each amount moves one column to the
      // right.
      if (in.id_situacao_emergencia == 1) add(row, {{"Situação", "center"}});
      add(row, {{"Salário Base", "right"},
                {"Proventos", "right"},
                {"Vantagens", "right"},
                {"Vencimentos Totais", "right"},
                {"Descontos", "right"},
                {"Liquido", "right"}});
      break;
    case 7:
      add(row, {{"Competência", "center"}, {"Código", "right"}, {"Descrição do Cargo", "left"},
                {"Lei de Criação", "left"}, {"Faixa", "left"}, {"Valor Salarial Faixa", "right"},
                {"Vínculo", "left"}, {"Qtde Funcionários Faixa", "right"}});
      break;
    case 8: add(row, {{"Código", "center"}, {"Descrição do Cargo", "left"}}); break;
    case 9:
      add(row, {{"Tipo de Concurso", "left"}, {"Número/Ano", "center"}, {"Decreto Lei", "center"},
                {"Data de Publicação", "center"}, {"Data de Homologação", "center"}, {"Data de Validade", "center"},
                {"Data de Prorrogação", "center"}});
      break;
    // Unlisted items get this summary, unlike procurement, where an unknown item adds nothing.
    default:
      add(row, {{"Descrição", "left"}, {"Servidores", "center"}, {"Salário Base", "right"},
                {"Vencimentos Totais", "right"}, {"Descontos", "right"}, {"Líquido", "right"}});
  }
}

}  // namespace

bool fill_history_columns(Cabecalho& h, const HistoryColumnInputs& in) {
  // Both row pointers of `h` must be set by the caller; this one is followed for every product,
  // even those that don't fill it.
  std::vector<std::string>& row = *h.colunasNome;
  switch (in.tpProduto) {
    case 1: procurement(row, in.item); break;
    case 2:
      add(row, {{"Descrição", "center"}, {"Valor Lançado", "center"}, {"codigoReceita", "right", kHidden}});
      // Three heads for item 1 or a nonzero visao2Receitas, the last of them hidden; five
      // otherwise.
      if (in.item != 1 && in.visao2Receitas == 0) {
        add(row, {{"Valor Arrecadado", "center"}, {"Valor das Deduções", "center"}});
      }
      break;
    case 3:
      switch (in.item) {
        // The only false result, returned before anything is appended. An unknown product also
        // appends nothing but returns true.
        case 13: return false;
        case 14: transfers(h, in.historico); break;
        case 17: revenue_heads(row, "center", "right", kSilver); break;
        case 20:
        case 21:
          add(row, {{"Unidade Gestora", "left", kSilver},
                    {"Data da Celebração", "center", kSilver},
                    {"Órgão Concedente", "left", kGray},
                    {"Tipo de Convênio", "left", kGray},
                    {"Nome do Beneficiário", "left", kGray},
                    {"Objeto", "left", kGray}});
          break;
        // Each item of product 3 not listed above gets the expense heads.
        default: expense(row, in);
      }
      break;
    case 4: personnel(row, in); break;
    case 5: revenue_heads(*h.colunasAgrupadoNome, "center", "center", kGray); break;
    default: break;
  }
  return true;
}

}  // namespace lumetra
