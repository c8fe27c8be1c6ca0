// Publicacoes: the public class of the publications page: the published-file
// list, its filter look-ups and the quick view of a theme. It holds its
// properties and one Conexao, and no report services.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <memory>
#include <string>

#include "content/published_files.h"
#include "core/conexao.h"
#include "platform/variant/variant.h"

namespace lumetra {

class Publicacoes : public Object {
 public:
  std::string strConn;
  std::string strData;
  std::string strSQL;
  std::string caminhoAplicacao;  // kept for the host; no member reads it

  Variant trataParametrosString(std::string& par);
  std::string RetornaArquivosPublicados(const std::string& strNomeArquivo, const std::string& strIdTema,
                                        const std::string& strAnoExercicio, const std::string& strPeriodo,
                                        const std::string& strReferenciaIni, const std::string& strReferenciaFim,
                                        const std::string& idUnidadeGestora, const std::string& strDataInicial,
                                        const std::string& strDataFinal, const std::string& strEntidade,
                                        const std::string& strOrdenacao, const std::string& strCriterioOrdenacao);
  std::string BuscaTipoDespesa();
  std::string BuscaEntidadesPublicacoes(const std::string& intAnoExercicio, const std::string& strTema);
  std::string BuscaUnidadesGestorasPublicacoes(const std::string& dsBanco, const std::string& dtAno);
  std::string BuscaAreaDoTema(const std::string& paramIdTema);
  std::string BuscaAnoCargas();
  std::string BuscaTemas();
  std::string RetornaArqPubliVisualizacaoRapida(const std::string& strIdTema);

  Conexao& conexao();

 private:
  FileSource source() { return {conexao(), strConn, strData, strSQL}; }
  std::shared_ptr<Conexao> conexao_;
};

}  // namespace lumetra
