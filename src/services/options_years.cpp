// Option lists of years, payroll dates and warehouse databases: the years
// present in a warehouse database's own tables, the databases of the
// catalogue by area, year and load schedule, and the three answers other
// parts of the component ask for (the configured databases of an area for
// the default screen-configuration document, the accounting database of a
// year for the organisation structure, the first year of emergency
// procurement for the contract and process lists).
#include "core/conexao.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "services/lookup_frame.h"
#include "services/option_lists.h"

namespace lumetra {

namespace {

using Form = OptionListWriter::Form;

// A database argument that may be an entity id ("year|database|"): the
// piece after the first "|", else the text itself.
std::string database_of(const std::string& database) {
  return database.find('|') == std::string::npos ? database : split_piece(database, '|', 1);
}

std::string two_digits(const Variant& v) {
  std::string s = TrataNulo(v);
  return s.size() == 1 ? "0" + s : s;
}

// The payroll statement of the year and date lists: `columns` of the payroll
// periods but those of calculation kind 10, from the year `condicao` on when
// one is given.
std::string payroll_sql(const char* columns, const std::string& condicao, const char* order,
                        std::vector<Variant>& values) {
  std::string sql = std::string("SELECT DISTINCT ") + columns +
                    " FROM GP_Dim_FolhaDetalhada WHERE dt_Competencia IS NOT NULL AND tp_Calculo <> 10";
  if (!condicao.empty()) {
    sql += " AND YEAR(dt_Competencia) >= CAST(? AS INT)";
    values.emplace_back(condicao);
  }
  return sql + " ORDER BY " + order;
}

// The delimited list of years "YEAR#year|" from a statement on strData.
std::string year_list(Funcoes& f, const char* sql) {
  return run_list(f, f.strData, sql, {},
                  {Form::Delimited, {{"AnoExercicio", kTrimmed | kCapitals}, {"AnoExercicio", kTrimmed}}, "",
                   LookupEnd::Raise});
}

constexpr const char* kPersonnelYears =
    "SELECT DISTINCT YEAR(t.dt_DiaMesAno) AS AnoExercicio FROM GP_Dim_Tempo t "
    "INNER JOIN GP_Fato_LC131 f ON f.dt_Competencia = t.id_DiaMesAno AND t.nr_Mes IS NOT NULL "
    "ORDER BY AnoExercicio";

// The load years of a catalogue database, one per link between a schedule
// and a job, in the order `order` gives ("" for the database's own).
std::string load_years(Funcoes& f, const std::string& database, const char* order, const char* lead) {
  ListSpec spec{Form::Dados, {{"EXERCICO_ANO"}, {"EXERCICO_ANO"}}, lead};
  spec.keep_sql = true;
  return run_list(f, f.strData,
                  std::string("SELECT a.EXERCICO_ANO FROM AGENDAMENTO a "
                              "INNER JOIN CONFIG_TRABALHO_AGENDAMENTO c ON c.ID_AGENDAMENTO = a.ID_AGENDAMENTO "
                              "INNER JOIN TRABALHO t ON t.ID_TRABALHO = c.ID_TRABALHO "
                              "INNER JOIN DBDESTINO d ON d.ID_DBDESTINO = t.ID_DBDESTINO "
                              "WHERE d.NM_DBDESTINO = ?") +
                      order,
                  {Variant(database)}, spec);
}

}  // namespace

Variant RetornaDatabase(Funcoes& f, const std::string& IDProduto) {
  return Variant(run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run("SELECT NM_DBDESTINO FROM DBDESTINO WHERE TP_TIPODW = 1 AND ID_AREA = ?", {Variant(IDProduto)},
                    true);
    return rs->eof() ? std::string() : trim(TrataNulo(rs->field("NM_DBDESTINO")));
  }));
}

std::string RetornaDatasAR(Funcoes& f, const std::string& database, const std::string& TabelaTempo,
                           const std::string& TabelaFato, const std::string& CampoFato) {
  return run_list(f, database, years_with_facts_sql(TabelaTempo, TabelaFato, CampoFato), {},
                  {Form::Dados, {{"nr_Ano"}, {"nr_Ano"}}, years_with_facts_lead(TabelaTempo, TabelaFato, CampoFato)});
}

std::string RetornaAnosGP(Funcoes& f, const std::string& database, const std::string& condicao) {
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    s.open(database);
    std::vector<Variant> values;
    std::string sql = payroll_sql("YEAR(dt_Competencia) AS dt_Competencia", condicao,
                                  "dt_Competencia DESC", values);
    auto rs = s.run(sql, values, true);
    OptionListWriter w(Form::Dados);
    if (rs->RecordCount() > 1) w.add("0", "TODOS");
    add_rows(w, *rs, {{"dt_Competencia"}, {"dt_Competencia"}});
    return w.text();
  });
}

std::string RetornaDatasGP(Funcoes& f, const std::string& database, const std::string& condicao) {
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    s.open(database);
    std::vector<Variant> values;
    std::string sql = payroll_sql(
        "YEAR(dt_Competencia) AS ano, MONTH(dt_Competencia) AS mes, DAY(dt_Competencia) AS dia", condicao,
        "ano DESC, mes DESC, dia DESC", values);
    auto rs = s.run(sql, values, true);
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext()) {
      std::string ano = TrataNulo(rs->field("ano"));
      std::string mes = two_digits(rs->field("mes"));
      w.add(ano + mes + two_digits(rs->field("dia")), mes + "/" + ano);
    }
    return w.text();
  });
}

std::string RetornaDatasCP(Funcoes& f, const std::string& database, const std::string&) {
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    std::string name = database_of(database);
    s.open(name);
    auto rs = s.run(
        "SELECT DISTINCT LEFT(CONVERT(varchar(10), dt_Movimento), 4) AS dt_Movimento "
        "FROM CP_Fato_MovimentoReceita ORDER BY dt_Movimento",
        {}, true);
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext()) w.add(name, TrataNulo(rs->field("dt_Movimento")));
    return w.text();
  });
}

std::string RetornaExercicios(Funcoes& f, const std::string& database, const std::string&) {
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    std::string name = database_of(database);
    s.open("MASTER_DW");
    auto rs = s.run(
        "SELECT NM_PROPRIETARIO, DT_ANOEXERCICIO, NM_DBDESTINO FROM DBDESTINO WHERE NM_DBDESTINO = ? "
        "ORDER BY DT_ANOEXERCICIO DESC",
        {Variant(name)});
    OptionListWriter w(Form::Dados);
    for (; !rs->eof(); rs->MoveNext()) w.add(name, TrataNulo(rs->field("DT_ANOEXERCICIO")));
    return w.text();
  });
}

std::string RetornaExerciciosAG(Funcoes& f) {
  return year_list(f,
                   "SELECT DISTINCT LEFT(CONVERT(varchar(10), dt_Emissao), 4) AS AnoExercicio "
                   "FROM LC_Fato_ContratoProcessos WHERE CAST(LEFT(CONVERT(varchar(10), dt_Emissao), 4) AS INT) > 2000 "
                   "ORDER BY AnoExercicio");
}

std::string RetornaExerciciosGP(Funcoes& f) { return year_list(f, kPersonnelYears); }

// Reads the personnel tables, as it always has: the same list as
// RetornaExerciciosGP.
std::string RetornaExerciciosCP(Funcoes& f) { return year_list(f, kPersonnelYears); }

std::string RetornaTodosDatabases(Funcoes& f, const std::string& IDProduto) {
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    // Read before the statement, so that an area that is not a 16-bit
    // integer fails whatever the catalogue holds.
    int16_t area = to_int16(Variant(IDProduto));
    s.open(f.strData);
    // The default entity's databases, then the others'; NOT EXISTS rather
    // than NOT IN, so that one Null default entity does not hide them all.
    static const std::string kConfigured =
        "FROM DBDESTINO d WHERE d.TP_TIPODW = 1 AND d.ID_AREA = ? "
        "AND EXISTS (SELECT 1 FROM CONFIGDB c WHERE c.ID_DBDESTINO = d.ID_DBDESTINO) AND ";
    auto rs = s.run(
        "SELECT d.NM_PROPRIETARIO, d.DT_ANOEXERCICIO, d.NM_DBDESTINO, 0 AS ordem " + kConfigured +
            "d.NM_PROPRIETARIO IN (SELECT p.ENTIDADE_PADRAO FROM PARAMETRIZACOES_PORTAL p) "
            "UNION ALL SELECT d.NM_PROPRIETARIO, d.DT_ANOEXERCICIO, d.NM_DBDESTINO, 1 AS ordem " +
            kConfigured +
            "d.NM_PROPRIETARIO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PARAMETRIZACOES_PORTAL p "
            "WHERE p.ENTIDADE_PADRAO = d.NM_PROPRIETARIO) "
            "ORDER BY DT_ANOEXERCICIO DESC, ordem",
        {Variant(IDProduto), Variant(IDProduto)});
    OptionListWriter w(Form::Delimited);
    for (; !rs->eof(); rs->MoveNext()) {
      std::string owner = trim(TrataNulo(rs->field("NM_PROPRIETARIO")));
      std::string db = trim(TrataNulo(rs->field("NM_DBDESTINO")));
      if (area == 4) {
        std::string year = trim(TrataNulo(rs->field("DT_ANOEXERCICIO")));
        w.add({year, db, owner + "(" + year + ")", owner});
      } else if (area >= 1 && area <= 8 && area != 5) {
        w.add(ucase(owner), db);
      }
    }
    return w.text();
  });
}

std::string accounting_database_of_year(Funcoes& f, const std::string& nr_Ano) {
  return run_lookup(f, LookupEnd::Raise, "", [&](LookupSession& s) {
    s.open(f.strData);
    auto rs = s.run("SELECT NM_DBDESTINO FROM DBDESTINO WHERE ID_AREA = 4 AND DT_ANOEXERCICIO = ?",
                    {Variant(nr_Ano)});
    std::string name = rs->eof() ? std::string() : to_text(rs->field("NM_DBDESTINO"));  // Null: error 94
    rs->Close();
    return name;
  });
}

std::string RetornaBANCOCP(Funcoes& f, const std::string& nr_Ano) {
  try {
    return accounting_database_of_year(f, nr_Ano);
  } catch (...) {
    return error_text_after("(" + nr_Ano + ") ", current_error());
  }
}

std::string RetornaAnosdeCargaAG(Funcoes& f, const std::string& database) {
  return load_years(f, database, " ORDER BY a.EXERCICO_ANO DESC", "");
}

std::string RetornaDatasCM(Funcoes& f, const std::string& database) {
  return load_years(f, database, "", "(Recuperar Ano)");
}

int16_t RetMinAnoFatoProcesso(Funcoes& f, int16_t& tipoConexao, std::string& strConexao, std::string& strDados) {
  LookupSession s(f);
  f.conexao().tpConn = tipoConexao;
  s.open_on(strConexao, strDados);
  auto rs = s.run("SELECT ISNULL(MIN(LEFT(CONVERT(varchar(20), dt_Expedicao), 4)), 0) AS AnoExpedicao FROM " +
                      quote_name("LC_Fato_ProcessoContratos") +
                      " WHERE dt_Expedicao > 0 AND id_situacaoEmergencia = 1",
                  {}, true);
  int16_t year = rs->eof() ? 0 : to_int16(rs->field("AnoExpedicao"));
  rs->Close();
  return year;
}

namespace {

// The host's form: `porAno` is declared by reference and never read.
std::string RetornaTodosDatabases_host(Funcoes& f, const std::string& IDProduto, bool&) {
  return RetornaTodosDatabases(f, IDProduto);
}

}  // namespace

LUMETRA_REGISTER(Funcoes, 2108) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<Funcoes>(info)
      .method("RetornaDatabase", &RetornaDatabase, {arg("IDProduto")}).at(84)
      .method("RetornaDatasAR", &RetornaDatasAR,
              {arg("database"), arg("TabelaTempo"), arg("TabelaFato"), arg("CampoFato")}).at(85)
      .method("RetornaAnosGP", &RetornaAnosGP, {arg("database"), opt("condicao", Variant(""))}).at(86)
      .method("RetornaDatasGP", &RetornaDatasGP, {arg("database"), opt("condicao", Variant(""))}).at(87)
      .method("RetornaDatasCP", &RetornaDatasCP, {arg("database"), opt("condicao", Variant(""))}).at(88)
      .method("RetornaExercicios", &RetornaExercicios, {arg("database"), opt("condicao", Variant(""))}).at(89)
      .method("RetornaExerciciosAG", &RetornaExerciciosAG).at(90)
      .method("RetornaExerciciosGP", &RetornaExerciciosGP).at(91)
      .method("RetornaExerciciosCP", &RetornaExerciciosCP).at(92)
      .method("RetornaTodosDatabases", &RetornaTodosDatabases_host, {arg("IDProduto"), opt("porAno", Variant(false))})
      .at(93)
      .method("RetornaBANCOCP", &RetornaBANCOCP, {arg("nr_Ano")}).at(99)
      .method("RetornaAnosdeCargaAG", &RetornaAnosdeCargaAG, {arg("database")}).at(109)
      .method("RetornaDatasCM", &RetornaDatasCM, {arg("database")}).at(110)
      .method("RetMinAnoFatoProcesso", &RetMinAnoFatoProcesso,
              {arg("tipoConexao"), arg("strConexao"), arg("strDados")}).at(126);
}

}  // namespace lumetra
