// The publications class: properties, its runner and cleaner (the shared
// ones), and the published-file members.
#include "content/publicacoes.h"

#include "platform/hosting/bind.h"
#include "services/funcoes.h"
#include "services/query_runner.h"

namespace lumetra {

// Serves the publications page by handing each request to shared functions, with no query of its
// own. conexao() creates the one Conexao on first use and keeps it for the object's life, so later
// calls work on the same connection object. Nearly all members pass source(), which bundles that
// connection with strConn, strData and strSQL as they stand at the call; the host must set these
// properties before calling a member.
Conexao& Publicacoes::conexao() {
  if (!conexao_) conexao_ = std::make_shared<Conexao>();
  return *conexao_;
}

// Runs on a temporary Funcoes, so neither this object's properties nor its connection take part.
// `par` goes on by reference, so the caller's own string is the one worked on.
Variant Publicacoes::trataParametrosString(std::string& par) { return Funcoes().trataParametrosString(par); }

std::string Publicacoes::RetornaArquivosPublicados(
    const std::string& strNomeArquivo, const std::string& strIdTema, const std::string& strAnoExercicio,
    const std::string& strPeriodo, const std::string& strReferenciaIni, const std::string& strReferenciaFim,
    const std::string& idUnidadeGestora, const std::string& strDataInicial, const std::string& strDataFinal,
    const std::string& strEntidade, const std::string& strOrdenacao, const std::string& strCriterioOrdenacao) {
  // The twelve values are matched by position alone. As all are strings, two swapped ones would
  // still compile, so the order here must follow the fields of the parameter type.
  return published_file_list(source(), {strNomeArquivo, strIdTema, strAnoExercicio, strPeriodo, strReferenciaIni,
                                        strReferenciaFim, idUnidadeGestora, strDataInicial, strDataFinal, strEntidade,
                                        strOrdenacao, strCriterioOrdenacao});
}

std::string Publicacoes::BuscaTipoDespesa() { return lookup_expense_switch(source()); }
std::string Publicacoes::BuscaEntidadesPublicacoes(const std::string& intAnoExercicio, const std::string& strTema) {
  return lookup_entities(source(), intAnoExercicio, strTema);
}
// The year does not take part: the list is the database's units.
std::string Publicacoes::BuscaUnidadesGestorasPublicacoes(const std::string& dsBanco, const std::string&) {
  // The database comes from the argument `dsBanco`, passed along beside the object's own strData
  // in source().
  return lookup_units(source(), dsBanco, true);
}
std::string Publicacoes::BuscaAreaDoTema(const std::string& paramIdTema) { return lookup_theme_area(source(), paramIdTema); }
std::string Publicacoes::BuscaAnoCargas() { return lookup_load_years(source()); }
std::string Publicacoes::BuscaTemas() { return lookup_themes(source(), true); }
std::string Publicacoes::RetornaArqPubliVisualizacaoRapida(const std::string& strIdTema) {
  return published_quick_view(source(), strIdTema);
}

// Makes the class creatable by the host and binds its members by name. The numbers given to at()
// run from 1 to 14 without a gap or repeat, properties first; conexao() is public in C++ but is
// not bound.
LUMETRA_REGISTER(Publicacoes, 0) {
  using hosting::arg;
  using C = Publicacoes;
  hosting::ClassBuilder<C> b(info);
  b.creatable();
  b.property("strConn", &C::strConn).at(1);
  b.property("strData", &C::strData).at(2);
  b.property("strSQL", &C::strSQL).at(3);
  b.property("caminhoAplicacao", &C::caminhoAplicacao).at(4);
  // The runner is a shared template instantiated for this class rather than a member of it, and
  // its parameter list comes from host_runner_params().
  b.method("executeCommandWithIsolationLevelSNAPSHOT", &host_runner_member<C>, host_runner_params()).at(5);
  b.method("trataParametrosString", &C::trataParametrosString, {arg("par")}).at(6);
  // The argument names stand in the order of the method's own parameters and must move together
  // with them.
  b.method("RetornaArquivosPublicados", &C::RetornaArquivosPublicados,
           {arg("strNomeArquivo"), arg("strIdTema"), arg("strAnoExercicio"), arg("strPeriodo"), arg("strReferenciaIni"),
            arg("strReferenciaFim"), arg("idUnidadeGestora"), arg("strDataInicial"), arg("strDataFinal"),
            arg("strEntidade"), arg("strOrdenacao"), arg("strCriterioOrdenacao")})
      .at(7);
  b.method("BuscaTipoDespesa", &C::BuscaTipoDespesa).at(8);
  b.method("BuscaEntidadesPublicacoes", &C::BuscaEntidadesPublicacoes, {arg("intAnoExercicio"), arg("strTema")}).at(9);
  // `dtAno` stays in the argument list although the method ignores it, so the bound signature
  // keeps two arguments.
  b.method("BuscaUnidadesGestorasPublicacoes", &C::BuscaUnidadesGestorasPublicacoes, {arg("dsBanco"), arg("dtAno")})
      .at(10);
  b.method("BuscaAreaDoTema", &C::BuscaAreaDoTema, {arg("paramIdTema")}).at(11);
  b.method("BuscaAnoCargas", &C::BuscaAnoCargas).at(12);
  b.method("BuscaTemas", &C::BuscaTemas).at(13);
  b.method("RetornaArqPubliVisualizacaoRapida", &C::RetornaArqPubliVisualizacaoRapida, {arg("strIdTema")}).at(14);
}

}  // namespace lumetra
