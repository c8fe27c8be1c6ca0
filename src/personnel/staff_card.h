// The staff-card engine: one employee's card, opened from a row of the
// active staff list. A card kind is a StaffCard (fixed data: title, report
// name, look-ups in order, main statement and its parameters, data rows);
// one call's values are a StaffCardCall; render_staff_card runs them:
//   1. strURL is split at "|"; fewer items than the card reads is error 9;
//   2. the warehouse connection opens (rows per page, procurement area 0);
//   3. the look-ups and the main statement run in the card's order, each
//      kept in strSQL with its values bound (act codes asked for just before
//      each act look-up);
//   4. the working hours are asked for last (strSQL ends holding that call);
//   5. the page is built: the title row, the period rows, the card's rows;
//      every value is HTML-escaped where it is written.
// tipoArquivo above 0 writes the page and CR LF into a temporary export file
// and gives its path. A missing department, permanent-bond or data row (but
// where the card takes none) ends the card with its error text; the
// connection is closed on every exit. The full CPF never leaves the call:
// only its masked form is written.
//
// Thread safety: one call on the caller's thread; the salary-structure texts
// it reads are the thread's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "personnel/gp_classe.h"
#include "platform/variant/variant.h"

namespace lumetra {

// The texts the look-ups of a card work out.
enum class CardText {
  Department,     // Lotacao of up_BuscaLotacaoNivel
  LegalAct,       // year/number of the admission act
  PermanentBond,  // existe_vinculo of up_BuscaMovimentacaoFuncao
  Appointment,    // date-year/number of the appointment act, else the admission act
  Dismissal,      // date-year/number of the dismissal act, when it ended by the end date
  Legislation,    // year/number of the act detailing the posts
  Post,           // item 2 of strURL, "-", the post of the detailing act
  LoanAct,        // year/number of the loan act
  Course,         // ds_nivel of the intern's course look-up
  Hours,          // the working hours
  Cpf,            // the masked CPF
  Pay,            // who bears a loaned employee's pay
  LoanPeriod,     // start " a " end of a loan
  Count
};

// The look-ups and statements of a card, in the order they run.
enum class CardStep {
  Department,       // up_BuscaLotacaoNivel (Matricula, item 4); no row ends the card
  PermanentBond,    // up_BuscaMovimentacaoFuncao (Matricula, end date day first); no row ends the card
  AdmissionAct,     // acts of kind 1 -> LegalAct
  AppointmentActs,  // acts of kind 1, then 2 -> Appointment
  DismissalAct,     // acts of kind 3 -> Dismissal
  DetailingAct,     // acts of kind 4 -> Legislation
  PostAct,          // acts of kind 4 -> Post
  LoanAct,          // acts of kind 5 -> LoanAct
  Main,             // the card's main statement -> the data row
  Course,           // up_BuscaDescricaoCursoEstagiario (CdPessoa) -> Course
  SalaryStructure,  // RetornaInformacoesTabelaEstruturaSalarial (Matricula, SeqContrato)
};

// A positional parameter of the main statement.
enum class CardParam {
  CdPessoa,    // text
  Matricula,   // text
  Empty,       // the empty text
  Start,       // the start competence, YYYYMM01
  End,         // the end date, YYYYMMDD
  Seq,         // SeqContrato, integer
  ZeroText,    // "0" in the place of the registration
  ZeroInt,     // 0 in the place of the contract sequence
  Direction,   // the loan direction of VinculoCedidoRecebido, integer
  ActNumber,   // the act number of strURL's item 0, text
};

// Where a value cell's text comes from.
struct CardSource {
  enum Kind { None, Item, Column, Date, Text } kind = None;
  int item = 0;                  // Item: the strURL item
  const char* column = nullptr;  // Column, Date: the data row's column
  CardText text = CardText::Department;
};

// One label and value pair; `blanks` before the label's "<td" (7 or 8).
struct StaffCardPair {
  const char* label;
  int blanks;
  CardSource value;
};

// A data row: its pairs, or the salary-structure block (two rows, only when
// the structure text is not empty).
struct StaffCardRow {
  std::vector<StaffCardPair> pairs;
  bool salary_block = false;
};

struct StaffCard {
  const char* title;   // "Servidor Efetivo"
  const char* report;  // the error text's report name after "Gestão de Pessoas / "
  size_t items;        // strURL items the card reads (the highest read, plus 1)
  std::vector<CardStep> steps;
  const char* procedure;  // the main statement
  std::vector<CardParam> parameters;
  bool main_row_optional = false;  // no data row: its values are empty
  bool hours_of_row = false;       // the working hours of the data row's Matricula
  const char* cpf_column = nullptr;  // the column masked into CardText::Cpf
  std::vector<StaffCardRow> rows;         // after the two period rows
};

// One call's values.
struct StaffCardCall {
  double Matricula = 0;
  double CdPessoa = 0;
  std::string OrgaoAdmin;
  std::string strURL;
  int32_t itensPorPagina = 0;
  int16_t tipoArquivo = 0;
  std::string AnoGP, MesInicialGP, MesFinalGP;
  int16_t SeqContrato = 0;
  int16_t VinculoCedidoRecebido = 0;
};

// The card's page, the export file's path, or the card's error text.
std::string render_staff_card(GPClasse& gp, const StaffCard& card, const StaffCardCall& call);

// "***", digits 4 to 6, ".", digits 7 to 9, "-**" of the CPF's digits filled
// on the left with "0" to 11 (the last 11 when longer); Null: "***000.000-**".
std::string masked_cpf(const Variant& cpf);

// The loan direction of a bond code: 3 -1, 4 0, 5 1, any other itself.
int32_t loan_direction(int16_t vinculo);

// The act number of a loaned-staff row: the second part of item 0 split at
// "::" when there are exactly two and it is not empty, else "00/0000".
std::string loan_act_number(const std::string& item0);

}  // namespace lumetra
