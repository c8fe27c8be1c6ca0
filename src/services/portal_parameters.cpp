// The parameter readers: one frame (open, run through the query runner,
// read the first row, close on every exit) and each member's own rule for
// Null, an empty table and its default.
#include "services/portal_parameters.h"

#include <map>
#include <utility>
#include <vector>

#include "core/aplicacao_xml.h"
#include "core/mod_basico.h"
#include "platform/hosting/bind.h"
#include "platform/variant/text_functions.h"
#include "platform/xml/xml.h"
#include "services/query_runner.h"
#include "services/temp_files.h"

namespace lumetra {

namespace {

// The object's connection, opened with strConn and strData for one member
// and closed again however the member ends.
class Session {
 public:
  explicit Session(Funcoes& f) : conn_(f.conexao()) { conn_.AbreBanco(f.strConn, f.strData); }
  ~Session() { conn_.FechaBanco(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  db::RecordsetRef run(const std::string& sql) { return executeCommandWithIsolationLevelSNAPSHOT(sql, conn_); }
  Conexao& conexao() { return conn_; }

 private:
  Conexao& conn_;
};

// Runs the member's statement, kept in strSQL as the member built it; the
// first row, or nullptr without one.
db::RecordsetRef first_row(Funcoes& f, Session& s, std::string sql) {
  f.strSQL = std::move(sql);
  db::RecordsetRef rs = s.run(f.strSQL);
  return rs->eof() ? nullptr : rs;
}

bool null_or_blank(const Variant& v) { return v.is_null() || trim(TrataNulo(v)).empty(); }

// The rule of the portal switches: no row 0; Null or 0 is 1.
int16_t portal_switch(Funcoes& f, const std::string& column) {
  Session s(f);
  auto rs = first_row(f, s, "SELECT " + column + " FROM PARAMETRIZACOES_PORTAL");
  if (!rs) return 0;
  const Variant& v = rs->field(column);
  if (v.is_null()) return 1;
  int16_t n = to_int16(v);
  return n == 0 ? 1 : n;
}

// One column of the entity's row of CP_Dim_Parametros, trimmed.
std::string entity_text(Funcoes& f, const std::string& conexao, const std::string& database, const char* column) {
  if (!conexao.empty()) f.strConn = conexao;
  if (!database.empty()) f.strData = database;
  Session s(f);
  auto rs = first_row(f, s, std::string("SELECT ") + column + " FROM CP_Dim_Parametros WHERE id_Parametros <> -1");
  return rs ? trim(TrataNulo(rs->field(column))) : "";
}

// The Descricao of the first Comando, at any depth and in document order,
// whose Codigo is `codigo` without regard to case; "" when none.
std::string descricao_of(const xml::Document& doc, std::string_view codigo) {
  const std::string wanted = ucase(codigo);
  std::string result;
  xml::for_each_element(doc.document(), "Comando", [&](xml::Node n) {
    if (ucase(xml::text(xml::child(n, "Codigo"))) != wanted) return true;
    result = xml::text(xml::child(n, "Descricao"));
    return false;
  });
  return result;
}

}  // namespace

Variant CarregaParametrosFinanceiro(Funcoes& f) {
  Session s(f);
  // The warehouse's "not informed" member (-1) is no entity's parameters;
  // the other readers of this table skip it too.
  auto rs = first_row(f, s,
                      "SELECT id_UtilizaFonteRecurso, id_UsaDepartamento, ds_Departamento, ds_UFPrefeitura "
                      "FROM CP_Dim_Parametros WHERE id_Parametros <> -1");
  if (!rs) return Variant();
  // All four are read before any is stored, so a value that does not
  // convert leaves the object as it was.
  int16_t fonte = to_int16(rs->field("id_UtilizaFonteRecurso"));
  std::string usa = TrataNulo(rs->field("id_UsaDepartamento"));
  std::string departamento = trim(TrataNulo(rs->field("ds_Departamento")));
  std::string uf = trim(TrataNulo(rs->field("ds_UFPrefeitura")));
  f.CP_id_UtilizaFonteRecurso = fonte;
  f.CP_id_UsaDepartamento = std::move(usa);
  f.CP_ds_Departamento = std::move(departamento);
  f.CP_UFPrefeitura = std::move(uf);
  return Variant();
}

Variant CarregaParametrosAdm(Funcoes& f) {
  Session s(f);
  auto rs = first_row(f, s, "SELECT sg_UF FROM LC_Dim_Parametros WHERE id_Parametros <> -1");
  if (rs) f.LC_sg_UF = trim(TrataNulo(rs->field("sg_UF")));
  return Variant();
}

int16_t Parametros_Portal_Frotas(Funcoes& f, const std::string& parTipoParametro) {
  return portal_switch(f, parTipoParametro == "TipoVeiculo" ? "I_FROTA_TIPO_VEICULOS" : "I_FROTA_SITUACAO_OPERACIONAL");
}

std::string Parametros_Portal_calamidade(Funcoes& f) {
  try {
    Session s(f);
    auto rs = first_row(f, s,
                        "SELECT CONCAT(FLAG_BOTAO_PUBLICACOES, FLAG_BOTAO_LICITACOES, FLAG_BOTAO_CONTRATOS, "
                        "FLAG_BOTAO_DESPESAS, FLAG_BOTAO_RECEITAS, FLAG_BOTAO_PESSOAL, FLAG_CALAMIDADE_PUBLICA, "
                        "DS_CALAMIDADE_PUBLICA) AS Result FROM PARAMETRIZACOES_PORTAL");
    return rs ? TrataNulo(rs->field("Result")) : "";
  } catch (...) {
    return "";
  }
}

std::string Parametros_Portal_DadosAbertosLink(Funcoes& f) {
  Session s(f);
  auto rs = first_row(f, s, "SELECT DS_DADOSABERTOSLINK FROM PARAMETRIZACOES_PORTAL");
  if (!rs) return "";
  const Variant& v = rs->field("DS_DADOSABERTOSLINK");
  return v.is_null() ? "1" : TrataNulo(v);
}

int16_t Parametros_Portal_Patrimonio(Funcoes& f) { return portal_switch(f, "I_BENSPATRIMONIAIS"); }

std::string ConsultaEstadoSiglaCP(Funcoes& f, const std::string& conexao, const std::string& database) {
  return entity_text(f, conexao, database, "ds_UFPrefeitura");
}

std::string ConsultaEstadoCP(Funcoes& f, const std::string& conexao, const std::string& database) {
  return entity_text(f, conexao, database, "ds_EstadoPrefeitura");
}

std::string ConsultaPrefeituraCP(Funcoes& f, const std::string& conexao, const std::string& database) {
  return entity_text(f, conexao, database, "ds_CidadePrefeitura");
}

std::string BuscaDataUltimaAtualizacao(Funcoes& f) {
  Session s(f);
  auto rs = first_row(f, s,
                      "SELECT TOP 1 CONVERT(VARCHAR(10), ULTIMAEXECUCAO, 103) AS ultimaAtualizacao "
                      "FROM [MASTER_DW].[DBO].[AGENDAMENTO] GROUP BY ULTIMAEXECUCAO ORDER BY ULTIMAEXECUCAO DESC");
  return rs ? TrataNulo(rs->field("ultimaAtualizacao")) : "";
}

std::string LiberaDataUltimaAtualizacao(Funcoes& f) {
  Session s(f);
  auto rs = first_row(f, s, "SELECT TOP 1 B_MOS_DTA FROM PARAMETRIZACOES_PORTAL");
  if (!rs) return "";
  const Variant& v = rs->field("B_MOS_DTA");
  if (null_or_blank(v) || !is_numeric(v) || to_double(v) != 1) return "";
  return TrataNulo(v);
}

std::string BuscaParametroLancamentosReceita(Funcoes& f) {
  std::string result;
  try {
    Session s(f);
    db::RecordsetRef rs = s.run("SELECT B_REC_INF_CONSOL FROM PARAMETRIZACOES_PORTAL");
    if (!rs->eof() && !null_or_blank(rs->field("B_REC_INF_CONSOL"))) {
      result = trim(TrataNulo(rs->field("B_REC_INF_CONSOL")));
    } else {
      result = "0";
    }
  } catch (...) {
  }
  return result;
}

std::string BuscaNomeComplementar(Funcoes& f) {
  std::string result;
  try {
    Session s(f);
    db::RecordsetRef rs = s.run("SELECT DS_TITULO_GUIA_PORTAL FROM PARAMETRIZACOES_PORTAL");
    if (!rs->eof() && !null_or_blank(rs->field("DS_TITULO_GUIA_PORTAL"))) {
      return trim(TrataNulo(rs->field("DS_TITULO_GUIA_PORTAL")));
    }
    // The stored screen-configuration document, else the file beside the
    // component, read here directly.
    const std::string file = module_application_path() + "/aplicacao.xml";
    Conexao& conn = s.conexao();
    conn.FechaBanco();
    conn.AbreBanco(f.strConn, "Master_dw");
    if (!conn.connBanco) return result;
    xml::Document doc;
    db::RecordsetRef stored = conn.connBanco->execute("SELECT ds_aplicacaoXML, ckAtualiza FROM Parametros", {});
    std::string text = stored->is_open() && !stored->eof() ? TrataNulo(stored->field("ds_aplicacaoXML")) : "";
    if (!trim(text).empty()) {
      doc.parse(text);
    } else if (xml::file_exists(file)) {
      doc.load_file(file);
    }
    result = descricao_of(doc, "SubComando_TituloGuiaPortal");
  } catch (...) {
  }
  return result;
}

std::string RetornaProdutosLM(Funcoes& f) {
  Session s(f);
  // The menu entries that decide which products the portal offers; one
  // reading of the document serves all eleven (a missing entry is shown).
  static const char* const kEntradas[] = {"Comando_Receitas",      "SubComando_Estoque",
                                          "SubComando_Patrimonio", "SubComando_Frotas",
                                          "Comando_Administracao", "Comando_Despesas",
                                          "SubComando_TransferenciasFinanceiras", "SubComando_Recebidos",
                                          "SubComando_Concedidos", "Comando_Credores",
                                          "Comando_GestaoPessoas"};
  auto doc = loaded_aplicacao();
  std::map<std::string, bool> shown;
  for (const char* codigo : kEntradas) shown[codigo] = !doc || tela_from(*doc, false, codigo).Exibir;

  // Letters in the database name, the entries that must be shown, and the
  // product code, tested in this order for every name.
  struct Regra {
    const char* letras;
    std::vector<const char*> entradas;
    const char* produto;
  };
  static const Regra kRegras[] = {
      {"AG", {"Comando_Administracao"}, "AG"},
      {"CM", {"SubComando_Estoque"}, "CM"},
      {"PP", {"SubComando_Patrimonio"}, "PP"},
      {"AF", {"SubComando_Frotas"}, "AF"},
      {"FC", {"Comando_Receitas"}, "FR"},
      {"FC", {"Comando_Despesas"}, "FD"},
      {"FC", {"SubComando_TransferenciasFinanceiras"}, "TF"},
      {"FC", {"SubComando_Recebidos", "SubComando_Concedidos"}, "TV"},
      {"FC", {"Comando_Credores"}, "FC"},
      {"AP", {"Comando_GestaoPessoas"}, "GP"},
      {"FA", {}, "FA"},
  };
  db::RecordsetRef rs = s.run(f.strSQL = "SELECT NM_DBDESTINO FROM DBDESTINO");
  std::string lista;
  for (; !rs->eof(); rs->MoveNext()) {
    std::string nome = TrataNulo(rs->field("NM_DBDESTINO"));
    for (const Regra& r : kRegras) {
      if (nome.find(r.letras) == std::string::npos) continue;
      bool all = true;
      for (const char* e : r.entradas) all = all && shown[e];
      if (all) lista += std::string("{ \"TipoProduto\": \"") + r.produto + "\"},";
    }
  }
  if (!lista.empty()) lista.pop_back();
  return "[" + lista + "]";
}

LUMETRA_REGISTER(Funcoes, 2105) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<Funcoes>(info)
      .method("CarregaParametrosFinanceiro", &CarregaParametrosFinanceiro)
      .at(33)
      .method("CarregaParametrosAdm", &CarregaParametrosAdm)
      .at(34)
      .method("Parametros_Portal_Frotas",
              +[](Funcoes& f, std::string& parTipoParametro) { return Parametros_Portal_Frotas(f, parTipoParametro); },
              {arg("parTipoParametro")})
      .at(35)
      .method("Parametros_Portal_calamidade", &Parametros_Portal_calamidade)
      .at(36)
      .method("Parametros_Portal_DadosAbertosLink", &Parametros_Portal_DadosAbertosLink)
      .at(37)
      .method("Parametros_Portal_Patrimonio", &Parametros_Portal_Patrimonio)
      .at(38)
      .method("ConsultaEstadoSiglaCP", &ConsultaEstadoSiglaCP, {opt("Conexao", Variant("")), opt("database", Variant(""))})
      .at(39)
      .method("ConsultaEstadoCP", &ConsultaEstadoCP, {opt("Conexao", Variant("")), opt("database", Variant(""))})
      .at(40)
      .method("ConsultaPrefeituraCP", &ConsultaPrefeituraCP, {opt("Conexao", Variant("")), opt("database", Variant(""))})
      .at(41)
      .method("BuscaDataUltimaAtualizacao", &BuscaDataUltimaAtualizacao)
      .at(44)
      .method("LiberaDataUltimaAtualizacao", &LiberaDataUltimaAtualizacao)
      .at(45)
      .method("RetornaProdutosLM", &RetornaProdutosLM)
      .at(47)
      .method("BuscaParametroLancamentosReceita", &BuscaParametroLancamentosReceita)
      .at(62)
      .method("BuscaNomeComplementar", &BuscaNomeComplementar)
      .at(63);
}

}  // namespace lumetra
