// The option lists of the page's filter controls: members of Funcoes that
// the host calls by name (registered with their interface positions) and
// that the component's own code calls as plain functions. Each opens the
// object's connection on strConn and its database, runs one statement, and
// returns a Dados list, a delimited list, option elements or a plain text
// (see option_list_writer.h); see lookup_frame.h for how each ends on an
// error.
//
// Thread safety: used on the thread of the Funcoes object.
#pragma once

#include <cstdint>
#include <string>

#include "services/funcoes.h"

namespace lumetra {

// --- accounting and general ------------------------------------------------

// "code#description#database|" for every managing unit of the financial
// databases; "" on any error. Read by the default screen-configuration
// document.
std::string BuscaTdasUgsFinanceira(Funcoes& f);
// "level#name|...#name" (no "|" after the last level) of the revenue
// nature levels; "" on any error. Read by the default document.
std::string BuscaEstruturaNiveisReceita(Funcoes& f);
// "level#name|" of the expense nature levels; "" on any error.
std::string BuscaEstruturaNiveisDespesa(Funcoes& f);
// Option elements of the years of `TabelaTempo` that have rows in
// `TabelaFato` (joined on its `CampoFato`), newest first, the current year
// selected.
std::string ConsultaAno(Funcoes& f, const std::string& TabelaTempo, const std::string& TabelaFato,
                        const std::string& CampoFato);
// The catalogue year of the database `database`, or "".
std::string ConsultaAnoDatabase(Funcoes& f, const std::string& database);
// Dados list of commitment categories.
std::string ConsultaCategoria(Funcoes& f);
// Dados list of the federation units that occur in contract items of the
// database `database`.
std::string ConsultaEstado(Funcoes& f, const std::string& database);
// Dados list of the months of `Ano` with movements in `tabela` of the
// database `parami`, from `mesInicial` on.
std::string ConsultaMes(Funcoes& f, const std::string& Ano, const std::string& mesInicial, const std::string& tabela,
                        const std::string& Tabela2, const std::string& parami);
// As ConsultaMes over a time table and a fact table named by the caller, in
// the database `bd` (a name, "|name|", or "" for strData).
std::string ConsultaMesGeral(Funcoes& f, const std::string& Ano, const std::string& mesInicial,
                             const std::string& tabela, const std::string& Tabela2, const std::string& campoTabela2,
                             const std::string& bd);
// Dados list of the months of `Ano` with financial transfers, in the
// database of the entity id `geral`.
std::string ConsultaMesTransferencia(Funcoes& f, const std::string& Ano, const std::string& geral);
// Dados list of the municipalities of the federation unit `Estado` that
// occur in contract items.
std::string ConsultaMunicipio(Funcoes& f, const std::string& Estado);
// Dados list of the managing units with movements between two dates,
// "CONSOLIDADA" first.
std::string ConsultaUnidadeGestora(Funcoes& f, const std::string& DataInicial, const std::string& DataFinal,
                                   const std::string& tabela, const std::string& Tabela2);
// ConsultaUnidadeGestora from the first day of `mesInicial` to the first
// day of `mesFinal` of `Ano`.
std::string ConsultaUnidadeGestoraMes(Funcoes& f, int16_t Ano, int16_t mesInicial, int16_t mesFinal,
                                      const std::string& tabela, const std::string& Tabela2);
// Dados list of the owners of the accounting databases of `nr_Ano`, ids
// being entity ids ("year|database|").
std::string RetornaUnidadeCP(Funcoes& f, const std::string& nr_Ano);
// Dados list of the years of the owner `Unidade`, ids being entity ids.
std::string RetornaExercicioCP(Funcoes& f, const std::string& Unidade);
// "OWNER#database|" for each accounting database with a year.
std::string RetornaUnidadeExportaDadosCP(Funcoes& f);
// "Todos#-1|" and "FUNCTION#code|" per budget function; raises on error.
std::string ConsultarFuncao(Funcoes& f);
// "Todos#-1|" and "ORGAN#id|" per first-level organ of `paramAno`.
std::string ConsultarOrgao(Funcoes& f, const std::string& paramAno);

// --- units and kinds of the other areas ------------------------------------

std::string ConsultaAnoUGsPP(Funcoes& f, const std::string& basePP);
std::string ConsultaAnoUGsLC(Funcoes& f, const std::string& Ano);
std::string ConsultaAnoUGsCM(Funcoes& f, const std::string& Ano);
std::string ConsultaUGsAR(Funcoes& f);
std::string RetornaAlmoxarifadoCM(Funcoes& f, const std::string& database, const std::string& cdUnidadeGestora);
std::string RetornaTipoMovimento(Funcoes& f, const std::string& database);
std::string RetornaUnidadeGestoraAR(Funcoes& f, const std::string& database, const std::string& Ano,
                                    const std::string& paramStEntidade = "");
std::string RetornaUnidadeGestoraCM(Funcoes& f, const std::string& Ano, const std::string& database);
std::string RetornaUnidadeGestoraPP(Funcoes& f, const std::string& database);
std::string RetornaUnidadeGestoraAF(Funcoes& f, const std::string& database);
std::string RetornaTipoVeiculoAF(Funcoes& f, const std::string& database);
std::string RetornaTipoDeIngressoPP(Funcoes& f, const std::string& database, const std::string& patrBaixado);

// --- years, dates and databases ---------------------------------------------

// The trimmed name of the first database of area `IDProduto`, or "".
// Raises on error.
Variant RetornaDatabase(Funcoes& f, const std::string& IDProduto);
std::string RetornaDatasAR(Funcoes& f, const std::string& database, const std::string& TabelaTempo,
                           const std::string& TabelaFato, const std::string& CampoFato);
// These four raise on error.
std::string RetornaAnosGP(Funcoes& f, const std::string& database, const std::string& condicao = "");
std::string RetornaDatasGP(Funcoes& f, const std::string& database, const std::string& condicao = "");
std::string RetornaDatasCP(Funcoes& f, const std::string& database, const std::string& condicao = "");
std::string RetornaExercicios(Funcoes& f, const std::string& database, const std::string& condicao = "");
// Delimited lists of years; these three raise on error.
std::string RetornaExerciciosAG(Funcoes& f);
std::string RetornaExerciciosGP(Funcoes& f);
std::string RetornaExerciciosCP(Funcoes& f);
// "OWNER#database|" (areas 1-3 and 6-8) or "year#database#owner(year)#owner|"
// (area 4) for each configured database of the area `IDProduto`, newest
// year first and the portal's default entity first within a year; "" for
// other areas. Raises on error. Read by the default document with "1".
std::string RetornaTodosDatabases(Funcoes& f, const std::string& IDProduto);
// The accounting database of the year `nr_Ano`, "" when there is none, or
// the error text. For the host; the component's own callers use
// accounting_database_of_year.
std::string RetornaBANCOCP(Funcoes& f, const std::string& nr_Ano);
// As RetornaBANCOCP, but raises instead of returning an error text, so that
// an error never stands in for a database name.
std::string accounting_database_of_year(Funcoes& f, const std::string& nr_Ano);
std::string RetornaAnosdeCargaAG(Funcoes& f, const std::string& database);
std::string RetornaDatasCM(Funcoes& f, const std::string& database);
// The first year of emergency procurement on the server `strConexao` and
// database `strDados`, or 0; `tipoConexao` becomes the connection's tpConn.
// Raises on error.
int16_t RetMinAnoFatoProcesso(Funcoes& f, int16_t& tipoConexao, std::string& strConexao, std::string& strDados);

}  // namespace lumetra
