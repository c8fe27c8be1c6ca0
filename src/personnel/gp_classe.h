// GPClasse: the public personnel class. The host creates one object, sets its
// public variables and calls one method per page: headcount and pay totals by
// company, department and post, the staff of a department and post, and the
// look-ups of the personnel parameters (bond codes, legal-act codes). Every
// page runs in the personnel frame (personnel_frame.h); each page family
// lives in a file of its own and registers its members at their interface
// positions.
//
// The object holds, each made on first use, three connections (the
// warehouse on strConn and strData; the parameter database MASTER_DW; the
// look-up of the parameter row, also on MASTER_DW) and one Funcoes into
// which nothing is copied.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/db/recordset.h"
#include "services/report_object.h"

namespace lumetra {

class GPClasse : public ReportObject {
 public:
  // The public variables beside ReportObject's; the host alone reads them.
  int16_t qtNivel = 0;
  std::string AnoPeriodo;

  // --- department and post totals (totals_pages.cpp) ---

  // The company level: one row per company-level unit, linking into the
  // departments with "&dtini=".
  std::string GeraPeriodo(const std::string& DataInicial, int32_t itensPorPagina, int16_t tipoArquivo);
  // Level `Nivel` of the department tree under `codLotacao`, each row linking
  // one level down or, past the deepest level, to the posts.
  std::string GeraLotacao(const std::string& DataInicial, int16_t Nivel, int32_t itensPorPagina, int16_t tipoArquivo,
                          const std::string& codLotacao);
  // The posts of one department, each linking to its staff.
  std::string GeraCargo(const std::string& DataInicial, const std::string& cdLotacao, int32_t itensPorPagina,
                        int16_t tipoArquivo);
  // The staff of one department and post with their pay.
  std::string GeraServidor(const std::string& DataInicial, const std::string& cdLotacao, const std::string& cdCargo,
                           int32_t itensPorPagina, int16_t tipoArquivo);
  // Every post, each linking to the department levels of that post.
  std::string GeraGestaoPessoas_Cargos(const std::string& DataInicial, int32_t itensPorPagina, int16_t tipoArquivo);
  // Level `Nivel` of the department tree for the post `Cargo`.
  std::string GeraGestaoPessoas_Lotacoes(const std::string& Cargo, const std::string& DataInicial, int16_t Nivel,
                                         int32_t itensPorPagina, int16_t tipoArquivo, const std::string& codLotacao);

  // --- staff lists (active_staff.cpp, staffing_table.cpp, retired_staff.cpp) ---

  // The active staff of a range of competences, paged, with the situation
  // box; tipoArquivo 1 to 3 write its XLSX, PDF or CSV file instead.
  std::string GeraGestaoPessoas_ServidoresAtivos(const std::string& DataInicial, const std::string& Unidade,
                                                 int16_t numeroPaginaAtual, const std::string& stNome,
                                                 const std::string& cdVinculo, const std::string& nmVinculo,
                                                 const std::string& iLotacaoCargo, const std::string& nmLotacaoCargo,
                                                 int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                                                 const std::string& MesInicialGP, const std::string& MesFinalGP);
  // The posts created and filled in a competence, by regime or by post.
  std::string GeraGestaoPessoasQuadroPessoal(const std::string& DataInicial, const std::string& Unidade,
                                             int32_t itensPorPagina, int16_t tipoArquivo);
  // The retired persons paid in a competence.
  std::string GeraGestaoPessoas_ServidoresInativos(const std::string& DataInicial, const std::string& Unidade,
                                                   const std::string& nomeFuncionario, int32_t itensPorPagina,
                                                   int16_t tipoArquivo);

  // --- staff cards (staff_cards.cpp, on the engine of staff_card.h) ---

  // One employee's card by bond kind: the page, the export file's path
  // (tipoArquivo 1 or more) or the error text. MesCompetencia is not read.
  std::string GeraGestaoPessoas_Efetivos(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                         const std::string& MesCompetencia, const std::string& strURL,
                                         int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                                         const std::string& MesInicialGP, const std::string& MesFinalGP,
                                         int16_t& SeqContrato);
  std::string GeraGestaoPessoas_Comissionados(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                              const std::string& MesCompetencia, const std::string& strURL,
                                              int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                                              const std::string& MesInicialGP, const std::string& MesFinalGP,
                                              int16_t& SeqContrato);
  std::string GeraGestaoPessoas_CedidosRecebidos(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                                 const std::string& MesCompetencia, const std::string& strURL,
                                                 int32_t itensPorPagina, int16_t tipoArquivo,
                                                 const std::string& AnoGP, const std::string& MesInicialGP,
                                                 const std::string& MesFinalGP, int16_t VinculoCedidoRecebido);
  std::string GeraGestaoPessoas_Estagiarios(double CdPessoa, const std::string& OrgaoAdmin,
                                            const std::string& MesCompetencia, const std::string& strURL,
                                            int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                                            const std::string& MesInicialGP, const std::string& MesFinalGP);
  std::string GeraGestaoPessoas_Temporarios(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                            const std::string& MesCompetencia, const std::string& strURL,
                                            int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                                            const std::string& MesInicialGP, const std::string& MesFinalGP,
                                            int16_t& SeqContrato);
  std::string GeraGestaoPessoas_Agentes_Politicos(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                                  const std::string& MesCompetencia, const std::string& strURL,
                                                  int32_t itensPorPagina, int16_t tipoArquivo,
                                                  const std::string& AnoGP, const std::string& MesInicialGP,
                                                  const std::string& MesFinalGP, int16_t& SeqContrato);
  std::string GeraGestaoPessoas_Menor_Aprendiz(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                               const std::string& MesCompetencia, const std::string& strURL,
                                               int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                                               const std::string& MesInicialGP, const std::string& MesFinalGP,
                                               int16_t& SeqContrato);

  // --- salary structure and working hours (salary_structure.cpp) ---

  // Fills this thread's salary-structure texts from the first row of the
  // registration and contract (empty texts without one) and answers True.
  // Runs on the connection as the caller left it open; errors reach the caller.
  bool RetornaInformacoesTabelaEstruturaSalarial(const std::string& Matricula, int16_t SeqContrato);
  // The working hours of a registration ("08:00 a 12:00 - 13:00 a 17:00",
  // "08:00 a 17:00" or ""), or its error text; opens and closes the connection.
  std::string ObterCargaHorariaPorMatricula(const std::string& Matricula);

  // --- payroll (salary_list.cpp, payslip.cpp, payroll_block.cpp) ---

  // The paged salary list of one competence month (YYYYMM), or with
  // IdSituacaoEmergencia "1" the emergency-hiring view; tipoArquivo above 0
  // writes its export file and returns the path.
  std::string MontaConsultaSalariosColaboradores(const std::string& AnoVigencia, const std::string& Cargo,
                                                 const std::string& Lotacao, const std::string& NomeColaborador,
                                                 int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                                 int16_t tipoArquivo, const std::string& IdSituacaoEmergencia);
  // The detailed payslip of one contract, payroll type and month: the
  // employee table, the released payroll blocks and the notice box.
  std::string MontaConsultaSalariosColaboradores_Detalhado(int32_t Matricula, int16_t Contrato, int16_t tpCalculo,
                                                           const std::string& dtCompetencia,
                                                           const std::string& Vigencia, int16_t tipoArquivo);
  // Appends the payroll block of one type, contract and month to the
  // payslip's blocks (nothing when it has no line) and answers True; errors
  // reach the caller.
  bool funMontaQuadroDetalhamentoFolha(int16_t& parTipoCalculoFolha, int32_t& parMatricula, int16_t& parContrato,
                                       const std::string& dtCompetencia, std::string& parVigencia);
  // The "IMPORTANTE" box with the entity's payroll message; errors reach the
  // caller.
  std::string MontaTextosExplicativosFolhaDestalhada();

  // --- careers, salary tables and competitions (career_plan.cpp, salary_tables.cpp, competitions.cpp) ---

  // The career and salary plan of a competence period, paged, a head count
  // per row, each row linking to the staff of its post and band.
  std::string GeraGestaoPessoas_PlanoCargosSalarios(const std::string& DataInicial, const std::string& Unidade,
                                                    int16_t numeroPaginaAtual, const std::string& Cargo,
                                                    const std::string& cdVinculo, const std::string& nmVinculo,
                                                    const std::string& FaixaSalarialDE,
                                                    const std::string& FaixaSalarialATE, int32_t itensPorPagina,
                                                    int16_t tipoArquivo, const std::string& AnoGP,
                                                    const std::string& MesInicialGP, const std::string& MesFinalGP);
  // The staff of one post, bond and band salary in a competence period.
  std::string GeraGestaoPessoas_PlanoCargosSalarios_Detalhado(const std::string& Cargo, const std::string& Vigencia,
                                                              const std::string& ValorFaixa,
                                                              const std::string& Vinculo, const std::string& AnoGP,
                                                              const std::string& MesInicialGP,
                                                              const std::string& MesFinalGP,
                                                              int16_t VinculoCedidoRecebido,
                                                              const std::string& CdFaixa);
  // The posts with a pay table valid at DataInicial (YYYYMMDD), paged.
  std::string GeraGestaoPessoas_TabelaCargosSalarios(const std::string& DataInicial, const std::string& Unidade,
                                                     int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                                     int16_t tipoArquivo);
  // One post's structures, levels and bands at Vigencia (YYYYMMDD or YYYY/MM/DD).
  std::string GeraGestaoPessoas_TabelaCargosSalarios_Detalhado(const std::string& Cargo, const std::string& Vigencia);
  // The competitions in progress (TipoConcurso 0) or closed, paged.
  std::string GeraGestaoPessoas_Concursos(const std::string& DataInicial, const std::string& Unidade,
                                          int16_t TipoConcurso, int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                          int16_t tipoArquivo);
  // The appointments and calls since DataInicial, in order of classification, paged.
  std::string GeraGestaoPessoas_Nomeacao_Convocacao(const std::string& DataInicial, const std::string& Unidade,
                                                    int16_t numeroPaginaAtual, int32_t itensPorPagina,
                                                    int16_t tipoArquivo);
  // The documents of one competition with their download links (a text).
  Variant GeraGestaoPessoas_Concursos_DocumentosAnexos(const std::string& idConcursoAnexo);

  // One slot of the situation counter: a situation code and its rows.
  struct SituationSlot {
    std::string key;
    int32_t count = 0;
  };

  // The pay-term notes box behind the totals tables (pay_terms_box.h).
  std::string MontaTextosExplicativos();

  // --- small services (gp_classe.cpp) ---

  // The competences of the warehouse, newest first, each followed by "|";
  // "" on any failure.
  std::string PesData();
  // The last day of month `pmesFinal` as two digits ("28" for February);
  // "" for anything that is not a month 1 to 12.
  std::string RetornaDiaFinal(Variant& pmesFinal);
  // `text` filled on the left with the first character of `padCharacter` to
  // `totalLength` characters. Error 5 when `text` is longer or the pad is "".
  std::string PadLeft(Variant& text, int16_t& totalLength, std::string& padCharacter);

  // --- personnel parameters (personnel_parameters.cpp) ---

  // The parameter row of warehouse database `base` in MASTER_DW (18
  // columns), detached from its connection; at EOF when there is none.
  db::RecordsetRef buscaVinculo_AtosLegais(const std::string& base);
  // The act type code of act kind `cdVinculo` (1 to 5) in the row of
  // strData (`base` is not read): its text, "0" for Null, "" without a row
  // or for another kind.
  std::string CarregaCdAtosLegais(const std::string& base, int16_t cdVinculo);
  // The bond code of a bond name, exactly as written; 0 for any other text.
  int16_t MontaCdVinculo(const std::string& dsVinculo);

  // The parameter connection (MASTER_DW) and the look-up connection.
  Conexao& conexao_parametros();
  Conexao& conexao_consulta();

  // The level warning GeraLotacao keeps when a level has no departments; no
  // page shows it.
  std::string aviso_nivel;

 private:
  // Counts a row of situation `chave` in the first slot holding it (blanks
  // around both ignored) or the first free one; with none free, not at all.
  static void AcumulaTotalSituacao(const std::string& chave, std::vector<SituationSlot>& slots);

  // The payslip's blocks: the block appends, the payslip empties and reads.
  std::string strQuadrosFolha;
  std::shared_ptr<Conexao> conexao_parametros_;
  std::shared_ptr<Conexao> conexao_consulta_;
};

// The registration text of the staff pages: the last 8 characters of
// "00000000" and the registration number, " / ", the contract sequence
// (Null gives the empty text on either side).
std::string registration_text(const Variant& matricula, const Variant& contrato);

}  // namespace lumetra
