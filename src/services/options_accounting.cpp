// Option lists of the accounting views and of the general filters: years,
// months and managing units with movements, commitment categories, federation
// units and municipalities of contract items, budget functions, first-level
// organs, the accounting databases of the catalogue by owner and year, and the
// three lists that the default screen-configuration document reads (units of
// the financial databases, revenue and expense nature levels).
#include <cstdio>
#include <ctime>

#include "core/aplicacao_xml.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/lookup_frame.h"
#include "services/option_lists.h"
#include "services/text_services.h"

namespace lumetra {

namespace {

using Form = OptionListWriter::Form;

// A delimited list from a procedure without arguments, for the default
// document: "" on any error, strSQL kept.
std::string procedure_list(Funcoes& f, const char* sql, bool drop_final_bar, std::vector<ListField> fields) {
  ListSpec spec{Form::Delimited, std::move(fields), "", LookupEnd::EmptyText};
  spec.keep_sql = true;
  // Of the lists built here, only the revenue levels pass true. The expense levels and the
  // financial units keep the bar after the last entry, so a reader of these lists must accept both
  // endings.
  spec.drop_final_bar = drop_final_bar;
  return run_list(f, f.strData, sql, {}, spec);
}

// The nature-level parts of an entry: the level number and its name.
const std::vector<ListField> kLevelFields{{"nr_nivel", kTrimmed | kCapitals}, {"ds_Nivel", kTrimmed}};

// Takes the year from the server's local time, not UTC, so the change of year follows the local
// clock. tm_year counts from 1900: 2024 arrives as 124. localtime_r fills the struct declared here
// instead of the static one that localtime shares between calls.
int current_year() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// The first month a month list shows: `mesInicial` as a whole number when it
// is a number, else 0 (every month).
int first_month(const std::string& mesInicial) {
  // The number test comes before the conversion, so text such as "abc" means no limit instead of
  // reaching to_int32. A result of 3 makes month_list drop January and February.
  if (mesInicial.empty() || !is_numeric(Variant(mesInicial))) return 0;
  return to_int32(Variant(mesInicial));
}

// One entry per row's nr_Mes from `first` on: id the month number, text its
// name in capitals.
std::string month_list(db::Recordset& rs, int first) {
  // Reads from the recordset's current row to its end, so the caller must pass it unread and with
  // its session still open. The entries keep the order of the statement, which is why the
  // statements used here sort by nr_Mes.
  OptionListWriter w(Form::Dados);
  for (; !rs.eof(); rs.MoveNext()) {
    // The statements that feed this loop rule out a Null month before the conversion: months_sql
    // by its IS NOT NULL test, the transfer statement because its YEAR comparison fails on a Null
    // date.
    int16_t mes = to_int16(rs.field("nr_Mes"));
    // The limit is inclusive: with `first` 3, month 3 is kept and month 2 is skipped.
    if (mes < first) continue;
    w.add(std::to_string(mes), RetornaDescricaoMes(Variant(mes)));
  }
  return w.text();
}

// The month statement over a time table and a fact table of one database
// (tables written as given: quoted by the caller where they come from
// outside).
std::string months_sql(const std::string& database, const std::string& tempo, const std::string& fato,
                       const std::string& campo) {
  // The year is the only bound value, so callers pass exactly one. Table and column names cannot
  // be bound and become part of the text, which is why `fato`, `tempo` and `campo` must arrive
  // ready for use. DISTINCT reduces the many movements of a month to one row.
  return "SELECT DISTINCT t.nr_Mes FROM " + in_database(database, tempo) + " t INNER JOIN " +
         in_database(database, fato) + " f ON f." + campo +
         " = t.id_DiaMesAno WHERE t.nr_Ano = ? AND t.nr_Mes IS NOT NULL ORDER BY t.nr_Mes";
}

// Builds the lead of an error text: "2023" gives "(2023) ", and the final space separates it from
// what follows.
std::string lead_in_parens(const std::string& value) { return "(" + value + ") "; }

}  // namespace

// Each entry has three parts, in the order of the field list: unit code, unit name and the
// database that holds the unit. A change of that order changes what a reader finds at each
// position.
std::string BuscaTdasUgsFinanceira(Funcoes& f) {
  return procedure_list(f, "exec up_BuscaTdasUgsFinanceira", false,
                        {{"cd_unidadegestora", kTrimmed | kCapitals},
                         {"ds_unidadegestora", kTrimmed},
                         {"nm_dbdestino", kTrimmed}});
}

std::string BuscaEstruturaNiveisReceita(Funcoes& f) {
  return procedure_list(f, "exec up_EstruturaNiveisReceita", true, kLevelFields);
}

std::string BuscaEstruturaNiveisDespesa(Funcoes& f) {
  return procedure_list(f, "exec up_EstruturaNiveisDespesa", false, kLevelFields);
}

// The statement and the error lead are built from the same three names by a pair of shared
// helpers, so a failure names the tables and the column that were asked for.
std::string ConsultaAno(Funcoes& f, const std::string& TabelaTempo, const std::string& TabelaFato,
                        const std::string& CampoFato) {
  return run_lookup(f, LookupEnd::ErrorText, years_with_facts_lead(TabelaTempo, TabelaFato, CampoFato),
                    [&](LookupSession& s) {
                      s.open(f.strData);
                      auto rs = s.run(years_with_facts_sql(TabelaTempo, TabelaFato, CampoFato));
                      // Read once before the loop, so that all rows are compared with the same
                      // year even if it changes meanwhile. It is kept as text because the rows are
                      // compared as text.
                      std::string this_year = std::to_string(current_year());
                      OptionListWriter w(Form::Options);
                      for (; !rs->eof(); rs->MoveNext()) {
                        std::string ano = TrataNulo(rs->field("nr_Ano"));
                        // The year serves as both value and label. The flag is true only for the
                        // row whose text equals the current year, so a list without that year has
                        // no flagged option.
                        w.add_option(ano, ano, ano == this_year);
                      }
                      return w.text();
                    });
}

// Answers with a single year, not a list: the first row in year order if the database name is
// registered more than once, or an empty text if it is not registered.
std::string ConsultaAnoDatabase(Funcoes& f, const std::string& database) {
  return run_lookup(f, LookupEnd::ErrorText, lead_in_parens(database), [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run(
        "SELECT DT_ANOEXERCICIO AS nr_Ano FROM DBDESTINO WHERE NM_DBDESTINO = ? ORDER BY DT_ANOEXERCICIO",
        {Variant(database)});
    return rs->eof() ? std::string() : TrataNulo(rs->field("nr_Ano"));
  });
}

// The test on the code leaves out -1 and lower codes, and Null codes too, since a comparison with
// Null is not true in SQL. Only two of the columns selected are read.
std::string ConsultaCategoria(Funcoes& f) {
  return run_list(f, f.strData,
                  "SELECT * FROM CP_DIM_CATEGORIA_EMPENHO WHERE CD_CATEMPENHO > -1 ORDER BY DS_CATEMPENHO", {},
                  {Form::Dados, {{"CD_CATEMPENHO"}, {"DS_CATEMPENHO", kCapitals}}, "Categoria - "});
}

// Runs in the database the caller names, unlike ConsultaMunicipio, which reads strData. The inner
// join keeps only federation units that some contract item refers to, and DISTINCT removes the
// repeats that several items of one unit would cause.
std::string ConsultaEstado(Funcoes& f, const std::string& database) {
  return run_lookup(f, LookupEnd::ErrorText, "Estado - ", [&](LookupSession& s) {
    s.open(database);
    auto rs = s.run(
        "SELECT DISTINCT u.id_UnidadeFederacao, u.sg_UF, u.nm_UF FROM LC_Dim_UnidadeFederacao u "
        "INNER JOIN LC_Fato_ContratoFornecedorItens i ON i.id_UnidadeFederacao = u.id_UnidadeFederacao "
        "ORDER BY u.sg_UF");
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext()) {
      // The label joins abbreviation and name, as in "BA - BAHIA". A row with a Null name is
      // skipped because its label would have nothing to show after the dash.
      if (rs->field("nm_UF").is_null()) continue;
      w.add(TrataNulo(rs->field("id_UnidadeFederacao")),
            ucase(TrataNulo(rs->field("sg_UF"))) + " - " + ucase(TrataNulo(rs->field("nm_UF"))));
    }
    return w.text();
  });
}

// Lists the months of a year in which `tabela` has movements. The fourth parameter is accepted to
// keep the argument positions and is not read.
std::string ConsultaMes(Funcoes& f, const std::string& Ano, const std::string& mesInicial, const std::string& tabela,
                        const std::string&, const std::string& parami) {
  // The text names `tabela` twice, as the portal has always shown it.
  return run_lookup(f, LookupEnd::ErrorText, "(" + tabela + "|" + tabela + ") ", [&](LookupSession& s) {
    int first = first_month(mesInicial);
    s.open(f.strData);
    // The connection is opened on strData, while the tables are named inside `parami`, so the two
    // databases may differ. Only `tabela` is quoted here: the time table and the date column are
    // fixed names.
    auto rs = s.run(months_sql(parami, "CP_Dim_Tempo", quote_name(tabela), "dt_Movimento"), {Variant(Ano)});
    return month_list(*rs, first);
  });
}

// The general form of ConsultaMes: the caller chooses the time table, the fact table, its date
// column and the database. Since all of these names come from outside, each table and column is
// quoted before it enters the statement.
std::string ConsultaMesGeral(Funcoes& f, const std::string& Ano, const std::string& mesInicial,
                             const std::string& tabela, const std::string& Tabela2, const std::string& campoTabela2,
                             const std::string& bd) {
  return run_lookup(f, LookupEnd::ErrorText, "(" + tabela + "|" + tabela + ") ", [&](LookupSession& s) {
    int first = first_month(mesInicial);
    std::string database = bd;
    // With a leading bar the name is the piece between the first and second bars: "|DW_X|" gives
    // "DW_X". Text that does not start with a bar is taken whole as the name.
    if (!bd.empty() && bd.front() == '|') database = split_piece(bd, '|', 1);
    // An empty `bd` means the component's own database: strData is opened and months_sql receives
    // an empty database name. Otherwise the same name is used for the connection and for the
    // tables.
    s.open(bd.empty() ? f.strData : database);
    auto rs = s.run(months_sql(bd.empty() ? std::string() : database, quote_name(tabela), quote_name(Tabela2),
                               quote_name(campoTabela2)),
                    {Variant(Ano)});
    return month_list(*rs, first);
  });
}

// Needs no time table, because month and year are computed from the movement date itself. The year
// arrives as text and is cast to an integer on the server, so text that is not a whole number
// makes the statement fail.
std::string ConsultaMesTransferencia(Funcoes& f, const std::string& Ano, const std::string& geral) {
  return run_lookup(f, LookupEnd::ErrorText, "", [&](LookupSession& s) {
    // `geral` is an entity id whose second piece is the database: "2023|DW_X|" gives "DW_X".
    std::string database = geral.empty() ? std::string() : split_piece(geral, '|', 1);
    s.open(database);
    auto rs = s.run(
        "SELECT DISTINCT MONTH(DT_MOVTO_TRANSFERENCIA) AS nr_Mes FROM CP_FATO_TRANSFERENCIA_FINANCEIRA "
        "WHERE YEAR(DT_MOVTO_TRANSFERENCIA) = CAST(? AS INT) ORDER BY nr_Mes",
        {Variant(Ano)});
    // A limit of 0 is below every month number, so nothing is dropped.
    return month_list(*rs, 0);
  });
}

// The state is tested in the join condition, so a municipality appears only if some contract item
// links it to that state. DISTINCT keeps one row however many items there are.
std::string ConsultaMunicipio(Funcoes& f, const std::string& Estado) {
  return run_lookup(f, LookupEnd::ErrorText, "Municipio - ", [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run(
        "SELECT DISTINCT m.id_Municipio, m.nm_Municipio FROM LC_Dim_Municipio m "
        "INNER JOIN LC_Fato_ContratoFornecedorItens i ON i.id_Municipio = m.id_Municipio "
        "AND i.id_UnidadeFederacao = ? ORDER BY m.nm_Municipio",
        {Variant(Estado)});
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext()) {
      const Variant& id = rs->field("id_Municipio");
      // Leaves out the row with id -1. The id is compared as a number, whatever numeric type the
      // column has, and the is_numeric test keeps other ids away from to_double.
      if (is_numeric(id) && to_double(id) == -1) continue;
      w.add(TrataNulo(id), ucase(TrataNulo(rs->field("nm_Municipio"))));
    }
    return w.text();
  });
}

// First reads the unit codes to show, then builds one selection per fact table with the same date
// and unit filters, and merges them when there are two tables. The bound values are gathered in
// one vector while the text is built, so text and values must change together.
std::string ConsultaUnidadeGestora(Funcoes& f, const std::string& DataInicial, const std::string& DataFinal,
                                   const std::string& tabela, const std::string& Tabela2) {
  return run_lookup(f, LookupEnd::ErrorText, "Unidade Gestora (" + tabela + ") - ", [&](LookupSession& s) {
    // The units the screen-configuration document shows for this database.
    std::string shown = trim(RetornaDestinosPorCodigo(f.strData));
    std::vector<std::string> codes;
    if (!shown.empty()) {
      // Drops the first and last characters, which enclose the codes: "(10, 20)" becomes "10, 20".
      // The length test avoids an unsigned underflow when the text has a single character.
      std::string inner = shown.substr(1, shown.size() >= 2 ? shown.size() - 2 : 0);
      for (size_t start = 0;;) {
        size_t comma = inner.find(',', start);
        // Each piece is trimmed, so "10, 20" and "10,20" both give the codes 10 and 20. The last
        // piece has no comma after it and runs to the end of the text.
        codes.push_back(trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    s.open(f.strData);
    std::vector<Variant> values;
    // Each call appends its values to `values` in the order of its markers: both dates first, then
    // the codes. A new condition must add its value at the matching point, or later markers
    // receive the wrong ones.
    auto selection = [&](const std::string& fato) {
      std::string sql = "SELECT u.cd_UnidadeGestora, u.ds_UnidadeGestora FROM " + quote_name(fato) +
                        " f INNER JOIN CP_Dim_UnidadeGestora u ON f.ID_UnidadeGestora = u.id_UnidadeGestora "
                        "INNER JOIN CP_Dim_Tempo t ON f.dt_Movimento = t.id_DiaMesAno WHERE ";
      // The period applies only when both bounds are given. With one of them missing there is no
      // date filter, and movements of all dates count.
      if (!DataInicial.empty() && !DataFinal.empty()) {
        // The bounds go as the texts given; the server reads them as dates
        // against the column itself, which keeps its index usable.
        sql += "t.dt_DiaMesAno BETWEEN ? AND ? AND ";
        values.emplace_back(DataInicial);
        values.emplace_back(DataFinal);
      }
      if (codes.empty()) {
        // With no codes an IN list would be empty, which SQL does not accept, so a plain
        // comparison with 0 takes its place.
        sql += "u.cd_UnidadeGestora = 0";
      } else {
        sql += "u.cd_UnidadeGestora IN (";
        for (size_t i = 0; i < codes.size(); ++i) {
          // Writes one marker per code with a comma before each but the first: three codes give
          // "?, ?, ?".
          sql += i ? ", ?" : "?";
          values.emplace_back(codes[i]);
        }
        sql += ")";
      }
      // Grouping by the two selected columns leaves one row per unit, however many movements it
      // has.
      return sql + " GROUP BY u.cd_UnidadeGestora, u.ds_UnidadeGestora";
    };
    std::string sql;
    if (trim(Tabela2).empty()) {
      sql = selection(tabela) + " ORDER BY u.ds_UnidadeGestora";
    } else {
      // The first selection is built in its own statement so that its values are appended before
      // those of the second. With two dates and three codes, each call adds five values, ten in
      // all for ten markers.
      std::string first = selection(tabela);
      // UNION ALL returns a unit twice when both tables have movements for it, so the outer GROUP
      // BY reduces it to one entry. The sorting also belongs outside, over the merged rows.
      sql = "SELECT a.cd_UnidadeGestora, a.ds_UnidadeGestora FROM (" + first + " UNION ALL " + selection(Tabela2) +
            ") a GROUP BY a.cd_UnidadeGestora, a.ds_UnidadeGestora ORDER BY a.ds_UnidadeGestora";
    }
    auto rs = s.run(sql, values);
    OptionListWriter w(Form::Dados);
    // Added before the rows and without a condition, so the list has this entry even when no unit
    // matches.
    w.add("-1", "CONSOLIDADA");
    add_rows(w, *rs, {{"cd_UnidadeGestora"}, {"ds_UnidadeGestora", kCapitals}});
    return w.text();
  });
}

std::string ConsultaUnidadeGestoraMes(Funcoes& f, int16_t Ano, int16_t mesInicial, int16_t mesFinal,
                                      const std::string& tabela, const std::string& Tabela2) {
  auto day_one = [Ano](int16_t mes) {
    char text[16];
    // Month and day are padded to a fixed width: year 2023 and month 3 give "20230301". The
    // longest text two int16_t values can produce has 14 characters, which fits the buffer with
    // its terminator.
    std::snprintf(text, sizeof text, "%04d%02d01", Ano, mes);
    return std::string(text);
  };
  // From the first day of the first month to the first day of the last.
  return ConsultaUnidadeGestora(f, day_one(mesInicial), day_one(mesFinal), tabela, Tabela2);
}

// The id has the form "year|database|", from which other lookups take the database as the second
// piece. The year in it is the argument as given, not the column read back.
std::string RetornaUnidadeCP(Funcoes& f, const std::string& nr_Ano) {
  return run_lookup(f, LookupEnd::ErrorText, lead_in_parens(nr_Ano), [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run(
        "SELECT NM_PROPRIETARIO AS unidadeCP, NM_DBDESTINO AS DatabaseCP FROM DBDESTINO "
        "WHERE ID_AREA = 4 AND DT_ANOEXERCICIO = ? ORDER BY NM_PROPRIETARIO",
        {Variant(nr_Ano)});
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext())
      w.add(nr_Ano + "|" + TrataNulo(rs->field("DatabaseCP")) + "|", TrataNulo(rs->field("unidadeCP")));
    return w.text();
  });
}

// The counterpart of RetornaUnidadeCP: the owner is fixed and the years vary. The name is put in
// capitals before the comparison, and the entries come in the order the server returns them, as
// the statement has no ORDER BY.
std::string RetornaExercicioCP(Funcoes& f, const std::string& Unidade) {
  return run_lookup(f, LookupEnd::ErrorText, lead_in_parens(Unidade), [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run("SELECT DT_ANOEXERCICIO, NM_DBDESTINO FROM DBDESTINO WHERE NM_PROPRIETARIO = ?",
                    {Variant(ucase(Unidade))});
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext()) {
      std::string ano = TrataNulo(rs->field("DT_ANOEXERCICIO"));
      w.add(ano + "|" + TrataNulo(rs->field("NM_DBDESTINO")) + "|", ano);
    }
    return w.text();
  });
}

// The name comes first and the database second, the reverse of the id-first Dados lists such as
// RetornaUnidadeCP. DISTINCT over the pair lists a database once even if it is registered for
// several years.
std::string RetornaUnidadeExportaDadosCP(Funcoes& f) {
  return run_list(f, f.strData,
                  "SELECT DISTINCT NM_DBDESTINO AS DatabaseCP, NM_PROPRIETARIO AS unidadeCP FROM DBDESTINO "
                  "WHERE DT_ANOEXERCICIO <> 0 AND ID_AREA = 4 ORDER BY NM_PROPRIETARIO",
                  {}, {Form::Delimited, {{"unidadeCP", kTrimmed | kCapitals}, {"DatabaseCP", kTrimmed}}, " "});
}

// Errors are raised to the caller here, whereas ConsultarOrgao turns them into text in the result.
// Callers of the two must therefore handle failure differently.
std::string ConsultarFuncao(Funcoes& f) {
  return run_list(f, f.strData, "exec up_CP_Busca_Funcoes", {},
                  {Form::Delimited, {{"ds_Funcao", kTrimmed | kCapitals}, {"cd_Funcao", kTrimmed}}, "",
                   LookupEnd::Raise, {"Todos", "-1"}});
}

std::string ConsultarOrgao(Funcoes& f, const std::string& paramAno) {
  return run_list(f, f.strData,
                  "SELECT DISTINCT id_Orgao, ds_OrgaoAbreviado FROM LC_Dim_Orgao "
                  "WHERE id_Orgao <> -1 AND dt_Ano = ? AND nr_Nivel = 1 ORDER BY ds_OrgaoAbreviado",
                  {Variant(paramAno)},
                  {Form::Delimited, {{"ds_OrgaoAbreviado", kTrimmed | kCapitals}, {"id_Orgao", kTrimmed}}, "",
                   LookupEnd::ErrorText, {"Todos", "-1"}});
}

}  // namespace lumetra

namespace lumetra {

LUMETRA_REGISTER(Funcoes, 2106) {
  using hosting::arg;
  // The argument names follow the order of the C++ parameters after `f`. ConsultaMes therefore
  // declares Tabela2 although the function does not read it: without it, parami would move to
  // another position.
  hosting::ClassBuilder<Funcoes>(info)
      .method("BuscaTdasUgsFinanceira", &BuscaTdasUgsFinanceira).at(29)
      .method("BuscaEstruturaNiveisReceita", &BuscaEstruturaNiveisReceita).at(31)
      .method("BuscaEstruturaNiveisDespesa", &BuscaEstruturaNiveisDespesa).at(32)
      .method("ConsultaAno", &ConsultaAno, {arg("TabelaTempo"), arg("TabelaFato"), arg("CampoFato")}).at(54)
      .method("ConsultaAnoDatabase", &ConsultaAnoDatabase, {arg("database")}).at(55)
      .method("ConsultaCategoria", &ConsultaCategoria).at(56)
      .method("ConsultaEstado", &ConsultaEstado, {arg("database")}).at(57)
      .method("ConsultaMes", &ConsultaMes,
              {arg("Ano"), arg("mesInicial"), arg("tabela"), arg("Tabela2"), arg("parami")}).at(58)
      .method("ConsultaMesGeral", &ConsultaMesGeral,
              {arg("Ano"), arg("mesInicial"), arg("tabela"), arg("Tabela2"), arg("campoTabela2"), arg("bd")}).at(59)
      .method("ConsultaMesTransferencia", &ConsultaMesTransferencia, {arg("Ano"), arg("geral")}).at(60)
      .method("ConsultaMunicipio", &ConsultaMunicipio, {arg("Estado")}).at(61)
      .method("ConsultaUnidadeGestora", &ConsultaUnidadeGestora,
              {arg("DataInicial"), arg("DataFinal"), arg("tabela"), arg("Tabela2")}).at(70)
      .method("ConsultaUnidadeGestoraMes", &ConsultaUnidadeGestoraMes,
              {arg("Ano"), arg("mesInicial"), arg("mesFinal"), arg("tabela"), arg("Tabela2")}).at(71)
      .method("RetornaUnidadeCP", &RetornaUnidadeCP, {arg("nr_Ano")}).at(98)
      .method("RetornaExercicioCP", &RetornaExercicioCP, {arg("Unidade")}).at(100)
      .method("RetornaUnidadeExportaDadosCP", &RetornaUnidadeExportaDadosCP).at(101)
      .method("ConsultarFuncao", &ConsultarFuncao).at(123)
      .method("ConsultarOrgao", &ConsultarOrgao, {arg("paramAno")}).at(125);
}

}  // namespace lumetra
