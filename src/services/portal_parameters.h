// Readers of the portal's and the entity's parameters on Funcoes: the
// accounting parameters (CP_Dim_Parametros), the procurement state
// (LC_Dim_Parametros), the portal switches and texts (PARAMETRIZACOES_PORTAL),
// the last warehouse load (MASTER_DW's AGENDAMENTO), the installed products
// (DBDESTINO with the screen-configuration document) and the portal guide's
// title. Each opens the object's connection with strConn and strData, runs
// one fixed statement (no caller value enters it) and closes the connection
// on every exit. Most let an error reach the caller; the three that trap
// say so.
#pragma once

#include <cstdint>
#include <string>

#include "platform/variant/variant.h"
#include "services/funcoes.h"

namespace lumetra {

// Loads CP_id_UtilizaFonteRecurso, CP_id_UsaDepartamento, CP_ds_Departamento
// and CP_UFPrefeitura from the entity's row (not the -1 member); without a
// row nothing changes.
// A Null id_UtilizaFonteRecurso raises (error 94), and then nothing changes.
Variant CarregaParametrosFinanceiro(Funcoes& f);
// Loads LC_sg_UF (trimmed) from the first row of the procurement parameters.
Variant CarregaParametrosAdm(Funcoes& f);
// The fleet switch of "TipoVeiculo" (exact) or else of the operational
// situation: 0 without a row, 1 for Null or 0, the stored value otherwise.
int16_t Parametros_Portal_Frotas(Funcoes& f, const std::string& parTipoParametro);
// The server's concatenation of the portal buttons' flags and the public
// calamity flag and text; "" without a row or on any error (traps).
std::string Parametros_Portal_calamidade(Funcoes& f);
// The open-data link text; "" without a row, "1" when Null.
std::string Parametros_Portal_DadosAbertosLink(Funcoes& f);
// The fixed-asset switch, by the rule of Parametros_Portal_Frotas.
int16_t Parametros_Portal_Patrimonio(Funcoes& f);
// The federation unit's code, the state's name and the municipality's name
// (trimmed; "" without a row). A non-empty `conexao` or `database` replaces
// strConn or strData for this and later calls.
std::string ConsultaEstadoSiglaCP(Funcoes& f, const std::string& conexao = "", const std::string& database = "");
std::string ConsultaEstadoCP(Funcoes& f, const std::string& conexao = "", const std::string& database = "");
std::string ConsultaPrefeituraCP(Funcoes& f, const std::string& conexao = "", const std::string& database = "");
// The date of the newest warehouse load, "DD/MM/YYYY"; "" when none.
std::string BuscaDataUltimaAtualizacao(Funcoes& f);
// "1" when the portal shows the last-update date (B_MOS_DTA equal to 1);
// "" otherwise.
std::string LiberaDataUltimaAtualizacao(Funcoes& f);
// The products the installation has, as a JSON list of
// { "TipoProduto": "XX"} entries: one per warehouse database of DBDESTINO
// (in the database strData names) whose name holds a product's letters and
// whose menu entries the screen-configuration document shows; "[]" for none.
std::string RetornaProdutosLM(Funcoes& f);
// The consolidated-revenue switch, trimmed; "0" without a row or when
// blank; "" on any error (traps). strSQL is left as it was.
std::string BuscaParametroLancamentosReceita(Funcoes& f);
// The portal guide's title from PARAMETRIZACOES_PORTAL, else the Descricao
// of the entry SubComando_TituloGuiaPortal of the screen-configuration
// document (stored in Master_dw, else aplicacao.xml); "" when neither has
// it or on any error (traps). strSQL is left as it was.
std::string BuscaNomeComplementar(Funcoes& f);

}  // namespace lumetra
