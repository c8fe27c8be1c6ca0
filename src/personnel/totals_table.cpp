// The personnel totals table's layout, its render tail and its two walkers
// (see totals_table.h for who describes what).
#include "personnel/totals_table.h"

#include <memory>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela_sem_registros.h"
#include "personnel/pay_terms_box.h"
#include "platform/variant/text_functions.h"

namespace lumetra {

namespace {

// The row's money cells: base salary, total earnings, deductions, net pay.
void append_money_cells(std::vector<std::string>& cells, const db::Recordset& rs) {
  // These cells must keep the order of append_money_headers, since cells and headers meet by
  // position alone.
  cells.push_back(money_cell(rs.field("vl_base")));
  cells.push_back(money_cell(add_amounts(rs.field("vl_vantagens"), rs.field("vl_proventos"))));
  cells.push_back(money_cell(rs.field("vl_descontos")));
  cells.push_back(money_cell(rs.field("vl_liquido")));
}

// Appends the link keys to `url`: values percent-encoded, fixed pairs as
// they are.
void append_keys(std::string& url, const std::vector<LinkKey>& keys, const std::vector<std::string>& values,
                 const db::Recordset& rs) {
  // Advances on Value keys only, so a Field or Fixed key between two of them does not shift the
  // values. For kLotacao the date, department and level go to the first, third and fourth key. Too
  // few values make at() throw.
  size_t next_value = 0;
  for (const LinkKey& k : keys) {
    url += k.key;
    switch (k.source) {
      case LinkKey::Value: url += url_value(values.at(next_value++)); break;
      case LinkKey::Field: url += url_value(TrataNulo(rs.field(k.field))); break;
      case LinkKey::Fixed: break;
    }
  }
}

// A headcount that is a number equal to 0 (Null is not).
bool is_zero(const Variant& v) { return !v.is_null() && is_numeric(v) && to_double(v) == 0; }

// A headcount greater than 0 (Null is not).
bool is_positive(const Variant& v) { return !v.is_null() && is_numeric(v) && to_double(v) > 0; }

// A post code bound as a number: an integer when it is one.
Variant post_number(const std::string& cargo) {
  double d = to_double(Variant(cargo));
  // The range is tested before the cast because converting a double outside int32_t is undefined.
  // 12 becomes the integer 12; 12.5 fails the round trip and 3000000000 the range, so both stay
  // doubles.
  if (d >= INT32_MIN && d <= INT32_MAX && static_cast<double>(static_cast<int32_t>(d)) == d) {
    return Variant(static_cast<int32_t>(d));
  }
  return Variant(d);
}

}  // namespace

void append_money_headers(std::vector<std::string>& cells) {
  cells.emplace_back("Salário Base||right");
  cells.emplace_back("Vencimentos Totais||right");
  cells.emplace_back("Descontos||right");
  cells.emplace_back("Líquido||right");
}

// One Double operand makes the whole sum a Double; otherwise both amounts are converted to
// Currency and so is the result.
Variant add_amounts(const Variant& a, const Variant& b) {
  if (a.is_null() || b.is_null()) return Variant::null();
  if (a.type() == VarType::Double || b.type() == VarType::Double) return Variant(to_double(a) + to_double(b));
  Currency sum = to_currency(a);
  sum += to_currency(b);
  return Variant(sum);
}

std::string money_cell(const Variant& v) {
  std::string cell;
  append_formata_moeda(cell, v, 2);
  cell += "||right";
  return cell;
}

// Only the value is escaped; align and attributes go in as they are, so callers should pass fixed
// text there. Without attributes the cell has two parts, such as "Ana||left".
std::string text_cell(const Variant& v, const char* align, const char* attributes) {
  std::string cell = html_escape(TrataNulo(v));
  cell += "||";
  cell += align;
  if (attributes) {
    cell += "||";
    cell += attributes;
  }
  return cell;
}

std::string render_totals(GPClasse& gp, tabela& table, int16_t tipoArquivo, bool retira_pag_top) {
  std::string html = table.MontaTabela(true, tipoArquivo > 0, true, retira_pag_top);
  if (tipoArquivo == 0) html += pay_terms_box(gp.strData);
  return html;
}

// Headers and row cells are both built from page.names followed by the headcount and the money
// columns, which keeps them matched when a description gains a name column.
std::string run_totals_page(GPClasse& gp, const TotalsPage& page, const TotalsCall& call) {
  PersonnelFrame frame(gp, page.report, call.itensPorPagina, page.resets_area);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    Tela title = f.tela(page.title_screen);
    Tela link = page.link_screen == page.title_screen ? title : f.tela(page.link_screen);
    f.open();
    db::RecordsetRef rs = f.call(page.procedure, call.parameters, page.keeps_statement);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = title.Titulo;
    // The row count is tested before the headcount is read, so the field is touched only when a
    // row exists. Under OneZeroRow, one row with 0 is empty; one row with 3, or two rows of 0, are
    // not.
    bool empty = (page.empty == EmptyTableWhen::NoRows && rs->eof()) ||
                 (page.empty == EmptyTableWhen::OneZeroRow && rs->RecordCount() == 1 && is_zero(rs->field("qt_servidores")));
    if (empty) return MontaTabelaSemRegistros(header, "", "", 0);

    std::vector<std::string> headers;
    for (const NameColumn& n : page.names) headers.push_back(std::string(n.header) + "||left");
    headers.emplace_back("Servidores||center");
    append_money_headers(headers);
    header->colunasNome = std::move(headers);

    // Shown looks at Exibir alone and NoRepetitions at Repeticoes alone.
    bool links = page.link_when == LinkWhen::Shown ? link.Exibir : link.Repeticoes == 0;
    tabela table;
    table.CabecalhoTabela = header;
    for (; !rs->eof(); rs->MoveNext()) {
      auto row = std::make_shared<item>();
      for (const NameColumn& n : page.names) row->Dados.push_back(text_cell(rs->field(n.field), "left", n.attributes));
      row->Dados.push_back(text_cell(rs->field("qt_servidores"), "center"));
      append_money_cells(row->Dados, *rs);
      if (links) {
        row->URL = gp.URLLink;
        append_keys(row->URL, page.keys, call.link_values, *rs);
      }
      table.Items.push_back(std::move(row));
    }
    return render_totals(gp, table, call.tipoArquivo, true);
  });
}

std::string run_department_level(GPClasse& gp, const DepartmentLevel& level, const DepartmentCall& call) {
  PersonnelFrame frame(gp, level.report, call.itensPorPagina);
  // Cleared before the statements run, so a warning from an earlier call on this object does not
  // outlive a level that has rows.
  if (level.level_warning) gp.aviso_nivel.clear();
  return frame.run([&](PersonnelFrame& f) -> std::string {
    Tela niveis = f.tela(level.title_screen);
    Tela cargos = f.tela(level.posts_screen);
    f.open();

    db::RecordsetRef deepest =
        f.call("up_GP_LC131_MaiorNivelLotacao", {{"@Lotacao", Variant(call.codLotacao)}}, level.keeps_statement);
    const int16_t maior_nivel = to_int16(deepest->field("MaiorNivel"));
    deepest->Close();

    // Without a post, -1 is bound as @Cargo in each totals call, while the departments procedure
    // gets no @cargo at all.
    Variant cargo = level.by_post ? post_number(call.Cargo) : Variant(int32_t{-1});
    std::vector<Parameter> parameters;
    if (level.by_post) parameters.push_back({"@cargo", cargo});
    parameters.push_back({"@in_Data", Variant(call.DataInicial)});
    parameters.push_back({"@Nivel", Variant(call.Nivel)});
    parameters.push_back({"@Lotacao", Variant(call.codLotacao)});
    db::RecordsetRef rs = f.call(level.procedure, parameters, level.keeps_statement);

    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = niveis.Titulo;
    std::vector<std::string> headers;
    // With no row there is no DESC_NIVEL to read, so the header goes without a level name.
    if (rs->eof()) {
      headers.emplace_back("Lotação ||left");
      if (level.level_warning) gp.aviso_nivel = "Atenção: O Nível " + std::to_string(call.Nivel) + " não foi detalhado!";
    } else {
      headers.push_back("Lotação - " + html_escape(TrataNulo(rs->field("DESC_NIVEL"))) + "||left");
    }
    headers.emplace_back("Servidores||center");
    append_money_headers(headers);
    header->colunasNome = std::move(headers);

    // At 32767 the next level would not fit int16_t, so the call stops before the cast.
    if (call.Nivel == INT16_MAX) throw Error(kErrOverflow);
    const int16_t next = static_cast<int16_t>(call.Nivel + 1);
    const int16_t limit = niveis.Repeticoes;
    // A Repeticoes below 1 sets no limit. With 3, rows of level 2 link on to level 3, but rows of
    // level 3, whose next is 4, do not link.
    const bool links = !(limit >= 1 && next > limit);

    tabela table;
    table.CabecalhoTabela = header;
    for (; !rs->eof(); rs->MoveNext()) {
      // Null, non-numeric and negative headcounts are skipped as well as 0, and this happens
      // before the totals statement, which then runs only for listed departments.
      if (level.skips_empty && !is_positive(rs->field("qt_Servidores"))) continue;
      auto row = std::make_shared<item>();
      row->Dados.push_back(text_cell(rs->field("nm_Lotacao"), "left"));
      row->Dados.push_back(text_cell(rs->field("qt_servidores"), "center"));
      const std::string department = TrataNulo(rs->field("cd_lotacao"));
      db::RecordsetRef totals = f.call(
          "up_GP_LC131_Lotacao_Nivel",
          {{"@in_Data", Variant(call.DataInicial)}, {"@Lotacao", Variant(trim(department))}, {"@Cargo", cargo}},
          level.keeps_statement);
      if (!totals->eof()) append_money_cells(row->Dados, *totals);
      totals->Close();
      if (links) {
        std::string url = gp.URLLink;
        // The Field keys read the department's row, not the totals row just closed.
        append_keys(url, level.keys, call.link_values, *rs);
        // With a deepest level of 3, rows of level 2 get &nivel=3. Rows of level 3 have next 4 and
        // get &nivel=1&ultimonivel=1 when the posts screen is shown. IncrementaVisao receives the
        // link only in the first case, after the level key is added.
        if (next <= maior_nivel) {
          url += "&nivel=" + std::to_string(next);
          url = IncrementaVisao(url, -1);
        } else if (cargos.Exibir) {
          url += "&nivel=1&ultimonivel=1";
        }
        row->URL = std::move(url);
      }
      table.Items.push_back(std::move(row));
    }
    return render_totals(gp, table, call.tipoArquivo, true);
  });
}

}  // namespace lumetra
