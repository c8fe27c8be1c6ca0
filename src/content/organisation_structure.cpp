// The organisation structure: renumbering, the JSON document, the result
// set, the service test and the children statement.
#include "content/organisation_structure.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/content_text.h"
#include "core/encoders.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/text/mask_formatter.h"
#include "platform/variant/error.h"
#include "platform/variant/text_functions.h"
#include "services/lookup_frame.h"
#include "services/option_lists.h"
#include "services/query_runner.h"
#include "services/report_frame.h"

namespace lumetra {

namespace {

// A value of the structure's document: tabs and CR LF pairs removed, as the
// document is cleaned, then written as JSON string content.
std::string structure_value(std::string s) {
  // Tabs go first, so a carriage return and line feed held apart by a tab become a pair and are
  // removed too. Escaping comes last, because json_string would otherwise turn the raw characters
  // into escapes that the removal no longer matches.
  s.erase(std::remove(s.begin(), s.end(), '\t'), s.end());
  return json_string(replace_all(std::move(s), "\r\n", ""));
}

// One pair of an entity's JSON object: the key written and the result set column whose value goes
// with it.
struct EntityPair {
  const char* key;
  const char* column;
};
// The order here is the order of the keys in the output, and positions carry meaning: append_pairs
// treats index 4 as the competences and the last index as the end of a search object, and
// append_search_entity takes index i as column i of its row. Moving or inserting an entry means
// changing those places and the search's column list as well.
constexpr EntityPair kEntityPairs[] = {
    {"idEntidade", "ID_ESTRUTURA_ORGANIZACIONAL"},
    {"nomeEntidade", "DS_ENTIDADE_NOME"},
    {"nmEntidadePrincipal", "Entidade_principal"},
    {"arqEstruturaOrganizacional", "DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO"},
    {"CompetenciasEntidade", "DS_ENTIDADE_COMPETENCIA"},
    {"Logradouro", "DS_ENTIDADE_LOGRADOURO"},
    {"Bairro", "DS_ENTIDADE_BAIRRO"},
    {"CEP", "DS_ENTIDADE_CEP"},
    {"Complemento", "DS_ENTIDADE_COMPLEMENTO"},
    {"TelefoneFixo", "NR_ENTIDADE_TELEFONE"},
    {"Celular", "NR_ENTIDADE_CELULAR"},
    {"Fax", "NR_ENTIDADE_FAX"},
    {"EnderecoEletronico", "DS_ENTIDADE_SITE"},
    {"hroAtendimento", "DS_ENTIDADE_HORARIO_ATENDIMENTO"},
    {"cntEletronicoEntidade", "DS_ENTIDADE_CONTATO_ELETRONICO"},
    {"nmResponsavel", "DS_RESPONSAVEL_NOME"},
    {"cntEletronicoResponsavel", "DS_RESPONSAVEL_EMAIL"},
    {"respTelefone", "NR_RESPONSAVEL_TELEFONE"},
    {"respCelular", "NR_RESPONSAVEL_CELULAR"},
};

// The columns of the entity rows: the document's (the superior's name, the
// id, the unit) or the result set's (a root's superior "Entidade Principal",
// no id, no unit).
std::string entity_columns(bool document) {
  // A correlated subquery, so an entity whose superior has no row still appears, with Null as the
  // superior's name. An inner join would drop it.
  const char* superior =
      "(SELECT p.DS_ENTIDADE_NOME FROM ESTRUTURA_ORGANIZACIONAL p WHERE p.ID_ESTRUTURA_ORGANIZACIONAL = e.ID_ENTIDADE_PAI)";
  std::string s = document ? std::string(superior)
                           : "CASE WHEN e.ID_ENTIDADE_PAI = 0 THEN 'Entidade Principal' ELSE ISNULL(" +
                                 std::string(superior) + ", '') END";
  s += " AS Entidade_principal, e.DS_ENTIDADE_NOME, e.ID_ENTIDADE_PAI, e.IN_ENTIDADE_PRINCIPAL,"
       " e.DS_ENTIDADE_SITE, e.DS_ENTIDADE_ESTRUTURAORGANIZACIONAL_CAMINHO_ARQUIVO, e.DS_ENTIDADE_COMPETENCIA,"
       " e.DS_ENTIDADE_LOGRADOURO, e.DS_ENTIDADE_COMPLEMENTO, e.DS_ENTIDADE_BAIRRO, e.DS_ENTIDADE_CEP,"
       " e.NR_ENTIDADE_TELEFONE, e.NR_ENTIDADE_CELULAR, e.NR_ENTIDADE_FAX, e.DS_ENTIDADE_EMAIL_PRINCIPAL,"
       " e.DS_ENTIDADE_HORARIO_ATENDIMENTO, e.DS_ENTIDADE_CONTATO_ELETRONICO, e.DS_RESPONSAVEL_NOME,"
       " e.NR_RESPONSAVEL_TELEFONE, e.NR_RESPONSAVEL_CELULAR, e.DS_RESPONSAVEL_EMAIL,";
  if (document) s += " e.ID_ESTRUTURA_ORGANIZACIONAL,";
  // Rows never numbered read as 9999 and so sort after those with lower numbers.
  s += " ISNULL(e.NR_ORDENACAO, 9999) AS NR_ORDENACAO";
  if (document) s += ", e.NR_SIC, e.ANO_UNIDADEGESTORA, e.CODIGO_UNIDADEGESTORA";
  return s;
}

// The selection of the structure's members: "0" all, else NR_SIC equal to it.
std::string selection(const std::string& strEsic, std::vector<Variant>& values, const char* alias) {
  // The value is appended only when the clause has its placeholder, so the caller must run the
  // statement with this same vector, and must clear it before building a second statement.
  if (strEsic == "0") return "";
  values.emplace_back(strEsic);
  return std::string(" WHERE ") + alias + "NR_SIC = ?";
}

// The programme and project lists of a managing unit, in its year's
// financial database; `ending` receives the SIC pair's ending.
std::string unit_lists(Funcoes& f, const Variant& year, const Variant& unit, std::string& ending) {
  const std::string database = accounting_database_of_year(f, to_text(year));
  f.conexao().AbreBanco(f.strConn, database);
  // Table and column names are joined into the text and come only from the two calls below; the
  // unit is bound. DISTINCT folds the many expense rows of one programme or project into one.
  // Pairs of blanks are deleted, not narrowed to one, so "a  b" reads "ab". Column 0 is the code
  // and column 1 the description, as the loops below expect.
  auto read = [&](const char* dimension, const char* id, const char* code, const char* description) {
    const std::string d = std::string(dimension);
    std::string sql = std::string("SELECT DISTINCT LTRIM(RTRIM(REPLACE(REPLACE(x.") + code + ", '\"', ''), '  ', ''))) AS " +
                      code + ", LTRIM(RTRIM(REPLACE(REPLACE(x." + description + ", '\"', ''), '  ', ''))) AS " +
                      description + " FROM " + in_database(database, "cp_Fato_EmpenhoDespesa") + " f INNER JOIN " +
                      in_database(database, "CP_Dim_UnidadeGestora") + " u ON f.ID_UnidadeGestora = u.id_UnidadeGestora" +
                      " INNER JOIN " + in_database(database, d) + " x ON x." + id + " = f." + id + " WHERE x." + code +
                      " <> -1 AND u.cd_UnidadeGestora = ?";
    return executeCommandWithIsolationLevelSNAPSHOT(sql, f.conexao(), {unit});
  };
  db::RecordsetRef programmes = read("CP_Dim_Programa", "id_Programa", "cd_Programa", "ds_Programa");
  db::RecordsetRef projects =
      read("CP_Dim_ProjetoAtividade", "id_ProjetoAtividade", "cd_ProjetoAtividade", "ds_ProjetoAtividade");
  const MaskFormatter& mask = mask_formatter();
  std::string p_items, a_items;
  for (; !programmes->eof(); programmes->MoveNext()) {
    p_items += "\"" + structure_value(mask.format(programmes->field(size_t{0}), Variant("XXXX"))) + "-" +
               structure_value(text_of(programmes->field(size_t{1}))) + "\",";
  }
  for (; !projects->eof(); projects->MoveNext()) {
    const std::string code = text_of(projects->field(size_t{0}));
    const std::string description = structure_value(text_of(projects->field(size_t{1})));
    // A code of four or more characters goes through the mask. A shorter one is built by hand as
    // its first character, ".0" and the rest: "12" gives "1.02" and "5" gives "5.0".
    if (code.size() >= 4) {
      a_items += "\"" + structure_value(mask.format(Variant(code), Variant("X.XXX"))) + " - " + description + "\" ,";
    } else {
      a_items += "\"" + structure_value(code.substr(0, 1) + ".0" + (code.size() > 1 ? code.substr(1, 3) : "")) + "-" +
                 description + "\",";
    }
  }
  // Each item ends in a comma, so removing one character closes the list. A masked project item
  // keeps the blank before its comma, which JSON allows.
  if (!p_items.empty()) p_items.pop_back();
  if (!a_items.empty()) a_items.pop_back();
  std::string lists;
  // `ending` is the separator the caller writes between the SIC pair and these lists. It stays as
  // passed in when both lists are empty, so no stray comma follows the SIC pair.
  if (!p_items.empty()) {
    ending = " ,";
    lists = "\"Programas\": [" + p_items + "]";
    if (!a_items.empty()) lists += ",\"Projetos\": [" + a_items + "]";
  } else if (!a_items.empty()) {
    ending = ",";
    lists = "\"Projetos\": [" + a_items + "]";
  }
  return lists;
}

}  // namespace

EntityWriter::EntityWriter(const db::Recordset& rs) {
  // Column positions are looked up once here, and append then reads every row by position. The
  // recordsets given to append must therefore have the column layout of this one.
  for (size_t i = 0; i < std::size(kEntityPairs); ++i) columns_[i] = field_position(rs, kEntityPairs[i].column);
}

namespace {

// The pairs of one entity; `value(i)` gives the i-th pair's column, Null or
// its text.
template <class Value> void append_pairs(std::string& out, bool search, Value&& value) {
  const size_t n = std::size(kEntityPairs);
  for (size_t i = 0; i < n; ++i) {
    // Binding to a const reference keeps the returned pair alive for the whole pass, which `view`
    // below depends on when the pair owns its text.
    const auto& [null, text] = value(i);
    // Null competences are written without the blank after the colon that the other pairs have.
    // The comma is always right here, as index 4 is not the last pair.
    if (i == 4 && null) {
      out += "\"CompetenciasEntidade\":\"\",";
      continue;
    }
    out += "\"";
    out += kEntityPairs[i].key;
    out += "\": \"";
    std::string_view view(text);
    // The competences are split at CR LF before append_search_value sees them, since it would
    // write each carriage return as "<BR>". So "a\r\nb" comes out as "a b" in this field, while
    // any other field gets the "<BR>".
    if (search) {
      // Written in place: the competences' CR LF pairs as spaces between
      // the pieces, each piece as the search writes its values.
      for (size_t at; i == 4 && (at = view.find("\r\n")) != std::string_view::npos; view.remove_prefix(at + 2)) {
        append_search_value(out, view.substr(0, at));
        out += ' ';
      }
      append_search_value(out, view);
    } else if (view.find_first_of("\r\t") == std::string_view::npos) {
      append_json_string(out, view);
    } else {
      std::string v(view);
      // This has to precede structure_value, which deletes CR LF pairs: "a\r\nb" becomes "a b" for
      // the competences and "ab" for the other fields.
      if (i == 4) v = replace_all(std::move(v), "\r\n", " ");
      out += structure_value(std::move(v));
    }
    // Outside the search the last pair keeps its comma, because the caller goes on with the SIC
    // pair and closes the object itself. In both forms the opening brace is the caller's.
    out += search && i + 1 == n ? "\"" : "\",";
  }
  if (search) out += "}";
}

}  // namespace

void EntityWriter::append(std::string& out, const db::Recordset& rs, bool search) const {
  append_pairs(out, search, [&](size_t i) {
    const Variant v = rs.field(columns_[i]);
    return std::pair<bool, std::string>(v.is_null(), text_of(v));
  });
}

void append_search_entity(std::string& out, const db::RowView& row) {
  // The row's columns must stand in the order of kEntityPairs, as no lookup by name is made. The
  // texts are views into the row, used before the call returns.
  append_pairs(out, true, [&](size_t i) { return std::pair<bool, std::string_view>(row.is_null(i), row.text(i)); });
}

void Verifica_Filhos_Estrutura_Organizacional(Funcoes& f, int32_t CodigoEstruturaOrg) {
  // Only prepares the statement and its value on `f`; running it is left to the caller, as
  // children_of does below.
  f.strSQL = "SELECT ID_ESTRUTURA_ORGANIZACIONAL, ID_ENTIDADE_PAI, DS_ENTIDADE_NOME FROM ESTRUTURA_ORGANIZACIONAL "
             "WHERE ID_ENTIDADE_PAI = ? ORDER BY DS_ENTIDADE_NOME";
  f.strSQL_values = {Variant(CodigoEstruturaOrg)};
}

std::string RetornaEstruturaOrganizacional(Funcoes& f, const std::string& strEsic) {
  Conexao& c = f.conexao();
  c.AbreBanco(f.strConn, f.strData);
  // The walk: every read first, the numbers kept in the order reached.
  std::vector<Variant> values;
  // The principal entity comes first, then ascending ids. The selection limits only these starting
  // rows: the children statement has no such filter, so descendants outside the selection are
  // numbered as well.
  db::RecordsetRef candidates = executeCommandWithIsolationLevelSNAPSHOT(
      "SELECT ID_ESTRUTURA_ORGANIZACIONAL, DS_ENTIDADE_NOME, ID_ENTIDADE_PAI FROM ESTRUTURA_ORGANIZACIONAL" +
          selection(strEsic, values, "") + " ORDER BY IN_ENTIDADE_PRINCIPAL DESC, ID_ESTRUTURA_ORGANIZACIONAL",
      c, values);
  std::unordered_set<int64_t> visited;
  std::vector<std::pair<int64_t, int32_t>> numbers;
  // Numbers are given by pre-increment, so the first is 2 and 1 stays reserved for the principal
  // entity. If 10 is principal with children 20 and 30, in name order, and 20 has child 40, then
  // 20 gets 2, 40 gets 3 and 30 gets 4.
  int32_t counter = 1;
  auto is_visited = [&](int64_t id) { return visited.count(id) > 0; };
  auto number = [&](int64_t id) {
    // Checked before the increment, as signed overflow is undefined. Nothing has been written to
    // the database at this point.
    if (counter == INT32_MAX) throw Error(kErrOverflow);
    numbers.emplace_back(id, ++counter);
  };
  auto children_of = [&](int64_t id) {
    Verifica_Filhos_Estrutura_Organizacional(f, static_cast<int32_t>(id));
    return executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, c, f.strSQL_values);
  };
  // Depth first: an entity is numbered before its children, and each child's branch is finished
  // before the next sibling. The walk does not consult `visited`, so the generation limit is what
  // ends it when parents form a cycle. Children are gathered into `ids` first, so their recordset
  // is read to its end before the recursion runs further statements.
  std::function<void(int64_t, int)> walk = [&](int64_t id, int generation) {
    visited.insert(id);
    number(id);
    db::RecordsetRef kids = children_of(id);
    if (generation >= 9) return;
    std::vector<int64_t> ids;
    for (; !kids->eof(); kids->MoveNext()) ids.push_back(to_int64(kids->field(size_t{0})));
    for (int64_t k : ids) walk(k, generation + 1);
  };
  for (; !candidates->eof(); candidates->MoveNext()) {
    const int64_t id = to_int64(candidates->field(size_t{0}));
    // The first candidate is marked without taking a number; the principal entity, which sorts
    // first, gets its 1 from the update below.
    if (visited.empty()) visited.insert(id);
    db::RecordsetRef kids = children_of(id);
    std::vector<int64_t> fresh;
    for (; !kids->eof(); kids->MoveNext()) {
      int64_t k = to_int64(kids->field(size_t{0}));
      // Leaves out an entity that is its own parent and children already reached from an earlier
      // candidate.
      if (k != id && !is_visited(k)) fresh.push_back(k);
    }
    // A candidate takes its number just before its fresh children, so that it sorts ahead of them.
    // One already reached keeps the number it has.
    if (!fresh.empty() && !is_visited(id)) {
      visited.insert(id);
      number(id);
    }
    for (int64_t k : fresh) walk(k, 1);
  }
  // Every number, the principal entity's 1 included, in one transaction.
  db::Connection& conn = *c.connBanco;
  conn.execute("BEGIN TRANSACTION", {});
  try {
    conn.execute("UPDATE ESTRUTURA_ORGANIZACIONAL SET NR_ORDENACAO = 1 WHERE IN_ENTIDADE_PRINCIPAL = 1", {});
    // Updates run in the order reached, so if an id was numbered twice the later number stands.
    for (const auto& [id, n] : numbers) {
      conn.execute("UPDATE ESTRUTURA_ORGANIZACIONAL SET NR_ORDENACAO = ? WHERE ID_ESTRUTURA_ORGANIZACIONAL = ?",
                   {Variant(n), Variant(id)});
    }
    conn.execute("COMMIT TRANSACTION", {});
  } catch (...) {
    // A failing rollback is swallowed so that the caller receives the error that stopped the
    // updates, not the rollback's.
    try {
      conn.execute("ROLLBACK TRANSACTION", {});
    } catch (...) {
    }
    throw;
  }

  // The document, in the new order.
  values.clear();
  // Read only after the commit, so the ORDER BY sees the new numbers. Equal numbers fall back to
  // the id, which keeps the order stable.
  f.strSQL = "SELECT " + entity_columns(true) + " FROM ESTRUTURA_ORGANIZACIONAL e" + selection(strEsic, values, "e.") +
             " ORDER BY ISNULL(e.NR_ORDENACAO, 9999), e.ID_ESTRUTURA_ORGANIZACIONAL";
  const std::string document_sql = f.strSQL;
  db::RecordsetRef rs = executeCommandWithIsolationLevelSNAPSHOT(document_sql, c, values);
  std::string text;
  const EntityWriter entity(*rs);
  for (; !rs->eof(); rs->MoveNext()) {
    text += "{";
    entity.append(text, *rs, false);
    text += "\"SIC\": \"";
    // The flag tells whether NR_SIC is present, not what it holds.
    text += rs->field("NR_SIC").is_null() ? "0" : "1";
    text += "\"";
    const Variant year = rs->field("ANO_UNIDADEGESTORA");
    const Variant unit = rs->field("CODIGO_UNIDADEGESTORA");
    // The lists need both the year, which picks the financial database, and the unit, which
    // filters it. With either one Null the object ends after its SIC pair.
    if (!year.is_null() && !unit.is_null()) {
      std::string ending;
      std::string lists = unit_lists(f, year, unit, ending);
      text += ending + lists;
    }
    text += "},";
  }
  // Puts the document's statement back on `f`, whatever the calls inside the loop left there.
  f.strSQL = document_sql;
  // Drops the comma after the last entity; with no rows there is none to drop and the result is
  // "[]".
  if (!text.empty()) text.pop_back();
  return "[" + text + "]";
}

db::RecordsetRef CarregaEntidadeOrganizacional(Funcoes& f, int16_t tipoImpressao) {
  Conexao& c = f.conexao();
  c.AbreBanco(f.strConn, f.strData);
  const std::string columns = entity_columns(false);
  // Only a tipoImpressao of 1 narrows the rows; any other value returns the whole structure.
  f.strSQL = "SELECT " + columns + " FROM ESTRUTURA_ORGANIZACIONAL e" +
             std::string(tipoImpressao == 1 ? " WHERE e.NR_SIC = 1" : "") +
             " ORDER BY ISNULL(e.NR_ORDENACAO, 9999), e.ID_ESTRUTURA_ORGANIZACIONAL";
  return executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, c);
}

bool existe_Esic(Funcoes& f) {
  Conexao& c = f.conexao();
  c.AbreBanco(f.strConn, f.strData);
  f.strSQL = "SELECT ID_ESTRUTURA_ORGANIZACIONAL, DS_ENTIDADE_NOME, ID_ENTIDADE_PAI FROM ESTRUTURA_ORGANIZACIONAL "
             "WHERE NR_SIC = 1";
  // One row is enough: a recordset not at its end on opening means some entity has NR_SIC 1.
  return !executeCommandWithIsolationLevelSNAPSHOT(f.strSQL, c)->eof();
}

LUMETRA_REGISTER(Funcoes, 15101) {
  using hosting::arg;
  using hosting::opt;
  // The leading Funcoes& of each function is the object the method is called on, so only the
  // arguments after it are named here.
  hosting::ClassBuilder<Funcoes> b(info);
  b.method("CarregaEntidadeOrganizacional", &CarregaEntidadeOrganizacional, {arg("tipoImpressao")}).at(42);
  b.method("existe_Esic", &existe_Esic).at(50);
  b.method("RetornaEstruturaOrganizacional", &RetornaEstruturaOrganizacional, {opt("strEsic", Variant(""))}).at(52);
  b.method("Verifica_Filhos_Estrutura_Organizacional", &Verifica_Filhos_Estrutura_Organizacional,
           {arg("CodigoEstruturaOrg")})
      .at(53);
}

}  // namespace lumetra
