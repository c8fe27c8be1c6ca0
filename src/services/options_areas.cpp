// Option lists of the stock (CM), asset (PP), fleet (AF), procurement (LC)
// and tax-collection (AR) filters: each area's managing units, the
// warehouses of a unit, the kinds of stock movement, vehicle kinds and the
// kinds of asset entry and write-off. Most are one table read into a Dados
// list, so they are described as data and read by one routine.
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/lookup_frame.h"
#include "services/option_lists.h"

namespace lumetra {

namespace {

using Form = OptionListWriter::Form;

// A Dados list of one table's code and name in the database the caller
// names; the statement is kept in strSQL.
struct TableList {
  // A plain pointer that owns nothing: the text must stay alive and unchanged until the statement
  // has run. The constants below point to literals, while RetornaAlmoxarifadoCM points to a local
  // string.
  const char* sql;
  const char* id_field;
  const char* text_field;
  const char* error_lead;  // ends in ")": the number follows at once
};

// Codes of zero or below are left out, and so are Null codes. There is no ORDER BY, so the entries
// come in the server's order.
constexpr TableList kTipoMovimento{
    "SELECT cd_TipoOperacao, ds_TipoOperacao FROM CM_DIM_TIPO_OPERACAO WHERE cd_TipoOperacao > 0",
    "cd_TipoOperacao", "ds_TipoOperacao", "(Recuperar Tipo Movimento)"};
constexpr TableList kUnidadeGestoraPP{
    "SELECT cd_unidadeGestora, ds_unidadeGestora FROM PP_Dim_UnidadeGestora WHERE DT_VIGENCIA IS NOT NULL",
    "cd_unidadeGestora", "ds_unidadeGestora", "(Recuperar Unidade Gestora - PP)"};
constexpr TableList kUnidadeGestoraAF{
    "SELECT cd_unidadeGestora, ds_unidadeGestora FROM AF_Dim_UnidadeGestora WHERE ID_UNIDADEGESTORA <> -1",
    "cd_unidadeGestora", "ds_unidadeGestora", "(Recuperar Unidade Gestora - AF)"};
// Unlike the other constants, this one has a marker and needs the year as its value. A unit passes
// if it has a date and its situation is 0 or Null, or if its date falls after the year: for 2022,
// a unit dated 2023 passes whatever its situation.
constexpr TableList kUnidadeGestoraCM{
    "SELECT cd_unidadeGestora, ds_unidadeGestora FROM CM_DIM_UNIDADE_GESTORA "
    "WHERE (DT_VIGENCIA IS NOT NULL AND ISNULL(id_Situacao, 0) = 0) OR YEAR(DT_VIGENCIA) > CAST(? AS INT)",
    "cd_unidadeGestora", "ds_unidadeGestora", "(Recuperar Unidade Gestora - CM)"};
// A Null description fails the <> test too, so such kinds do not appear.
constexpr TableList kTipoVeiculoAF{
    "SELECT Cd_TipoVeiculo, Ds_TipoVeiculo FROM AF_Dim_TipoVeiculo WHERE Ds_TipoVeiculo <> ''", "Cd_TipoVeiculo",
    "Ds_TipoVeiculo", "(Recuperar Tipo Veiculo)"};
constexpr TableList kTipoIngressoPP{
    "SELECT Cd_TpIngresso, Ds_TpIngresso FROM PP_Dim_TipoIngresso WHERE Ds_TpIngresso <> ''", "Cd_TpIngresso",
    "Ds_TpIngresso", "(Recuperar Tipo de Ingresso PP)"};
constexpr TableList kTipoBaixaPP{
    "SELECT Cd_TpBaixa, Ds_TpBaixa FROM PP_Dim_TipoBaixa WHERE Ds_TpBaixa <> ''", "Cd_TpBaixa", "Ds_TpBaixa",
    "(Recuperar Tipo de Ingresso PP)"};

// The code becomes the id and the description the text. `values` must hold one value for each
// marker in the statement, and its default suits the statements that have none.
std::string table_list(Funcoes& f, const std::string& database, const TableList& t,
                       const std::vector<Variant>& values = {}) {
  ListSpec spec{Form::Dados, {{t.id_field}, {t.text_field}}, t.error_lead};
  spec.keep_sql = true;
  return run_list(f, database, t.sql, values, spec);
}

// The procurement-unit statement shared by the LC and CM unit lists: each
// unit with a procurement process, as of its latest year.
constexpr const char* kUnitsWithProcesses =
    "SELECT DISTINCT u.ds_UnidadeGestora, u.cdUnidadeGestora FROM LC_Dim_UnidadeGestora u "
    "INNER JOIN LC_Dim_ProcessoLicitatorio p ON u.cdUnidadeGestora = p.id_UnidadeGestora "
    "WHERE u.cdUnidadeGestora IS NOT NULL";

// A delimited unit list led by the consolidated entry.
std::string consolidated_list(Funcoes& f, const std::string& sql, const std::vector<Variant>& values,
                              const char* text_field, unsigned text_style, const char* id_field) {
  return run_lookup(f, LookupEnd::ErrorText, "", [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run(sql, values);
    OptionListWriter w(Form::Delimited);
    // Written before any row is read, so a result without units still has this entry. In this
    // delimited form the text comes first and the id second.
    w.add("CONSOLIDADA", "-1");
    for (; !rs->eof(); rs->MoveNext()) {
      std::string id = trim(TrataNulo(rs->field(id_field)));
      // Without a text field the label is made from the code: 12 gives "UNIDADE GESTORA 12" with
      // id "12". In that case `text_style` is not used.
      std::string text = text_field ? field_text(*rs, {text_field, text_style}) : "UNIDADE GESTORA " + id;
      w.add(text, id);
    }
    return w.text();
  });
}

}  // namespace

// Here a Null situation fails the test and the unit is left out, whereas ConsultaAnoUGsCM counts
// Null as 0.
std::string ConsultaAnoUGsPP(Funcoes& f, const std::string& basePP) {
  return run_list(f, basePP,
                  "SELECT cd_unidadeGestora, ds_unidadeGestora FROM PP_Dim_UnidadeGestora "
                  "WHERE DT_VIGENCIA IS NOT NULL AND id_Situacao = 0",
                  {}, {Form::Dados, {{"cd_unidadeGestora"}, {"ds_unidadeGestora"}}, ""});
}

// The subquery keeps each unit's row of its highest year: a unit recorded for 2021, 2022 and 2023
// appears with its 2023 name. The argument is not read. The shared statement ends inside its WHERE
// clause, so the added text has to begin with AND.
std::string ConsultaAnoUGsLC(Funcoes& f, const std::string&) {
  return consolidated_list(f,
                           std::string(kUnitsWithProcesses) +
                               " AND u.ano = (SELECT MAX(l.ano) FROM LC_Dim_UnidadeGestora l "
                               "WHERE l.cdUnidadeGestora = u.cdUnidadeGestora) ORDER BY u.ds_UnidadeGestora DESC",
                           {}, "ds_UnidadeGestora", kTrimmed | kCapitals, "cdUnidadeGestora");
}

// The parentheses around the OR are needed: AND binds more tightly, so without them a late date
// alone would let a row pass all the other conditions.
std::string ConsultaAnoUGsCM(Funcoes& f, const std::string& Ano) {
  return consolidated_list(f,
                           std::string(kUnitsWithProcesses) +
                               " AND u.DT_VIGENCIA IS NOT NULL AND (ISNULL(u.id_Situacao, 0) = 0 "
                               "OR YEAR(u.DT_VIGENCIA) > CAST(? AS INT)) ORDER BY u.ds_UnidadeGestora DESC",
                           {Variant(Ano)}, "ds_UnidadeGestora", kTrimmed | kCapitals, "cdUnidadeGestora");
}

std::string ConsultaUGsAR(Funcoes& f) {
  // The assessment table holds only unit codes: each entry names its code.
  return consolidated_list(f,
                           "SELECT DISTINCT CODIGO_UNIDADE_GESTORA FROM AR_DIMENSAO_RECEITA_LANCADA "
                           "ORDER BY CODIGO_UNIDADE_GESTORA",
                           {}, nullptr, kAsRead, "CODIGO_UNIDADE_GESTORA");
}

std::string RetornaAlmoxarifadoCM(Funcoes& f, const std::string& database, const std::string& cdUnidadeGestora) {
  std::string sql = "SELECT cd_Almoxarifado, ds_Almoxarifado FROM CM_DIM_ALMOXARIFADO WHERE ds_Almoxarifado IS NOT NULL";
  std::vector<Variant> values;
  // An empty unit code lists the warehouses of all units. The text and its value are added
  // together, so markers and values stay equal in number.
  if (!cdUnidadeGestora.empty()) {
    sql += " AND cd_UnidadeGestora = ?";
    values.emplace_back(cdUnidadeGestora);
  }
  sql += " ORDER BY ds_Almoxarifado";
  TableList t{nullptr, "cd_Almoxarifado", "ds_Almoxarifado", "(Recuperar Almoxarifado)"};
  // Taken only after the last append, because a growing string may move its buffer and leave the
  // pointer dangling. `sql` outlives the call that uses it.
  t.sql = sql.c_str();
  return table_list(f, database, t, values);
}

std::string RetornaTipoMovimento(Funcoes& f, const std::string& database) {
  return table_list(f, database, kTipoMovimento);
}

// Works in two steps on one session: the catalogue gives the accounting database of the year, then
// the units are read from that database. A year that cannot be used, or one without a database,
// ends with an empty list and no error.
std::string RetornaUnidadeGestoraAR(Funcoes& f, const std::string& database, const std::string& Ano,
                                    const std::string&) {
  return run_lookup(f, LookupEnd::ErrorText, "(Recuperar Unidade Gestora - AR)", [&](LookupSession& s) {
    OptionListWriter w(Form::Dados);
    // The word NULL in any case counts as no year. Longer text is cut to four characters, so
    // "2023-05-01" gives "2023", while "23" stays too short and returns before a connection is
    // opened.
    std::string ano = ucase(Ano) == "NULL" ? std::string() : Ano;
    if (ano.size() > 4) ano = ano.substr(0, 4);
    if (ano.size() != 4) return w.text();
    s.open(database);
    // The catalogue is named with its own database, so the query does not depend on which database
    // was opened. Only the first row found is used.
    auto found = s.run(
        "SELECT NM_DBDESTINO FROM [MASTER_DW].dbo.DBDESTINO WHERE DT_ANOEXERCICIO = ? "
        "AND NM_DBDESTINO LIKE '%DW_LC131_FC%'",
        {Variant(ano)}, true);
    if (found->eof()) return w.text();
    std::string db = TrataNulo(found->field("NM_DBDESTINO"));
    // The database name read above cannot be a bound value, so in_database puts it in front of
    // each table. A unit must have a revenue movement with a creation date, and its code must also
    // occur among the revenue natures.
    auto rs = s.run("SELECT DISTINCT u.cd_unidadeGestora, u.ds_unidadeGestora FROM " +
                        in_database(db, "CP_Dim_UnidadeGestora") + " u INNER JOIN " +
                        in_database(db, "CP_Fato_MovimentoReceita") +
                        " m ON m.id_UnidadeGestora = u.id_UnidadeGestora WHERE m.dt_CriacaoBI IS NOT NULL "
                        "AND u.cd_unidadeGestora IN (SELECT DISTINCT n.cd_UnidadeGestora FROM " +
                        in_database(db, "CP_Dim_NaturezaReceita") + " n WHERE n.cd_UnidadeGestora IS NOT NULL)",
                    {}, true);
    add_rows(w, *rs, {{"cd_unidadeGestora"}, {"ds_unidadeGestora"}});
    // The consolidated entry comes last and only when there are units, so an empty result stays
    // empty. Its id is 999, not the -1 that consolidated_list uses.
    if (!w.empty()) w.add("999", "CONSOLIDADO");
    return w.text();
  });
}

// The year comes before the database here, the reverse of RetornaUnidadeGestoraAR. Both are
// strings, so the compiler does not notice if they are swapped.
std::string RetornaUnidadeGestoraCM(Funcoes& f, const std::string& Ano, const std::string& database) {
  return table_list(f, database, kUnidadeGestoraCM, {Variant(Ano)});
}

std::string RetornaUnidadeGestoraPP(Funcoes& f, const std::string& database) {
  return table_list(f, database, kUnidadeGestoraPP);
}

std::string RetornaUnidadeGestoraAF(Funcoes& f, const std::string& database) {
  return table_list(f, database, kUnidadeGestoraAF);
}

std::string RetornaTipoVeiculoAF(Funcoes& f, const std::string& database) {
  return table_list(f, database, kTipoVeiculoAF);
}

std::string RetornaTipoDeIngressoPP(Funcoes& f, const std::string& database, const std::string& patrBaixado) {
  // Only a capital "N" selects the entry kinds. Any other value, including "n" or an empty text,
  // gives the write-off kinds.
  return table_list(f, database, patrBaixado == "N" ? kTipoIngressoPP : kTipoBaixaPP);
}

LUMETRA_REGISTER(Funcoes, 2107) {
  using hosting::arg;
  using hosting::opt;
  // The optional paramStEntidade may be left out by the caller, and RetornaUnidadeGestoraAR
  // ignores its value. The names must keep the order of the C++ parameters, notably where Ano and
  // database change places between methods.
  hosting::ClassBuilder<Funcoes>(info)
      .method("ConsultaAnoUGsPP", &ConsultaAnoUGsPP, {arg("basePP")}).at(94)
      .method("ConsultaAnoUGsLC", &ConsultaAnoUGsLC, {arg("Ano")}).at(95)
      .method("ConsultaAnoUGsCM", &ConsultaAnoUGsCM, {arg("Ano")}).at(96)
      .method("ConsultaUGsAR", &ConsultaUGsAR).at(97)
      .method("RetornaAlmoxarifadoCM", &RetornaAlmoxarifadoCM, {arg("database"), arg("cdUnidadeGestora")}).at(111)
      .method("RetornaTipoMovimento", &RetornaTipoMovimento, {arg("database")}).at(112)
      .method("RetornaUnidadeGestoraAR", &RetornaUnidadeGestoraAR,
              {arg("database"), arg("Ano"), opt("paramStEntidade", Variant(""))}).at(113)
      .method("RetornaUnidadeGestoraCM", &RetornaUnidadeGestoraCM, {arg("Ano"), arg("database")}).at(114)
      .method("RetornaUnidadeGestoraPP", &RetornaUnidadeGestoraPP, {arg("database")}).at(115)
      .method("RetornaUnidadeGestoraAF", &RetornaUnidadeGestoraAF, {arg("database")}).at(116)
      .method("RetornaTipoVeiculoAF", &RetornaTipoVeiculoAF, {arg("database")}).at(117)
      .method("RetornaTipoDeIngressoPP", &RetornaTipoDeIngressoPP, {arg("database"), arg("patrBaixado")}).at(118);
}

}  // namespace lumetra
