// The stock class's older copies of the published-file members: the older
// list and four look-ups, on the stock object's own connection and strSQL.
#include "content/published_files.h"
#include "logistics/estoque.h"
#include "platform/hosting/bind.h"

namespace lumetra {

namespace {

// Adapts the stock object to the shared published-file functions: each wrapper turns its Estoque
// into a FileSource, passes its arguments on and returns the text it gets. The source holds
// references, so a statement kept in strSQL lands in the object itself, which must outlive the
// call. The registration at the end binds the wrappers to their method names.
FileSource source_of(Estoque& e) { return {e.conexao(), e.strConn, e.strData, e.strSQL}; }

std::string older_list(Estoque& e, std::string strNomeArquivo, std::string strIdTema, std::string strAnoExercicio,
                       std::string strPeriodo, std::string strReferenciaIni, std::string strReferenciaFim,
                       std::string idUnidadeGestora, std::string strDataInicial, std::string strDataFinal,
                       std::string strEntidade) {
  // The braces fill FileFilters by position, so this order must follow the struct; the last two,
  // ordenacao and criterio, are not read by the older list.
  return older_published_file_list(
      source_of(e), {strNomeArquivo, strIdTema, strAnoExercicio, strPeriodo, strReferenciaIni, strReferenciaFim,
                     idUnidadeGestora, strDataInicial, strDataFinal, strEntidade, "", ""});
}

std::string entities(Estoque& e, std::string intAnoExercicio, std::string strTema) {
  return lookup_entities(source_of(e), intAnoExercicio, strTema);
}
// The second argument is accepted but ignored; it keeps the wrapper in step with the two arguments
// registered below.
std::string units(Estoque& e, std::string dsBanco, std::string) { return lookup_units(source_of(e), dsBanco, false); }
std::string load_years(Estoque& e) { return lookup_load_years(source_of(e)); }
std::string themes(Estoque& e) { return lookup_themes(source_of(e), false); }

}  // namespace

LUMETRA_REGISTER(Estoque, 15107) {
  using hosting::arg;
  hosting::ClassBuilder<Estoque> b(info);
  b.method("RetornaArquivosPublicados", &older_list,
           {arg("strNomeArquivo"), arg("strIdTema"), arg("strAnoExercicio"), arg("strPeriodo"), arg("strReferenciaIni"),
            arg("strReferenciaFim"), arg("idUnidadeGestora"), arg("strDataInicial"), arg("strDataFinal"),
            arg("strEntidade")})
      .at(9);
  b.method("BuscaEntidadesPublicacoes", &entities, {arg("intAnoExercicio"), arg("strTema")}).at(10);
  b.method("BuscaUnidadesGestorasPublicacoes", &units, {arg("dsBanco"), arg("dtAno")}).at(11);
  b.method("BuscaAnoCargas", &load_years).at(12);
  b.method("BuscaTemas", &themes).at(13);
}

}  // namespace lumetra
