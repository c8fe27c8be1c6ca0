// The seven staff cards of GPClasse as descriptions fed to the staff-card
// engine (staff_card.h): permanent staff, young apprentices (the permanent
// card with its own title, report name and two course rows), commissioned
// staff, loaned staff, interns, and temporary staff and political agents
// (one description for both).
#include "personnel/gp_classe.h"
#include "personnel/staff_card.h"

namespace lumetra {

namespace {

// The four helpers fill CardSource by position, and kind decides which of the other fields counts.
// CardText::Department in the first three is therefore filler, not a request for the department;
// item(3) means the fourth part of strURL, since items count from 0.
CardSource item(int n) { return {CardSource::Item, n, nullptr, CardText::Department}; }
CardSource column(const char* name) { return {CardSource::Column, 0, name, CardText::Department}; }
CardSource date(const char* name) { return {CardSource::Date, 0, name, CardText::Department}; }
CardSource text(CardText t) { return {CardSource::Text, 0, nullptr, t}; }
// The default kind None gives a cell with no value. The cards use it for a label that stands
// alone, and with an empty label to fill the second half of a row.
const CardSource kNone{};

// This row has no pairs, just the flag, so its place in a card's rows decides where the salary
// block comes out. A card that lists it also needs CardStep::SalaryStructure among its steps, or
// there is no structure text for it to show.
const StaffCardRow kSalaryBlock{{}, true};

// The permanent card's rows after the period rows; the apprentice card adds
// its course rows to them.
std::vector<StaffCardRow> permanent_rows() {
  // Each text() cell relies on a step of the card that uses these rows: Department on
  // CardStep::Department, LegalAct on CardStep::AdmissionAct. The date and column cells read the
  // row of the main statement, so a renamed result column has to be renamed here too.
  return {
      {{{"Nome Completo:", 8, item(1)}, {"Número da Matrícula:", 8, item(2)}}},
      {{{"Cargo/Função:", 8, item(3)}, {"Lotação:", 8, text(CardText::Department)}}},
      {{{"Situação Funcional:", 8, item(5)}, {"Legislação Regulamentadora:", 8, text(CardText::LegalAct)}}},
      {{{"Data de Admissão/Ingresso:", 8, date("dt_Admissao")},
        {"Forma de Contratação/Investidura:", 8, column("entrou_por_concurso")}}},
      {{{"Vínculo:", 7, column("ds_VinculoEmpregaticio")}, {"Carga horária:", 8, column("cargaHoraria")}}},
      {{{"Horário de Trabalho:", 8, text(CardText::Hours)}, {"CPF:", 8, text(CardText::Cpf)}}},
      kSalaryBlock,
  };
}

// The order is the order in which the main statement takes its values, so moving an entry binds a
// value to the wrong parameter without a compile error. The permanent and temporary cards use this
// list directly and the apprentice card through its copy; the commissioned card calls the same
// procedure with its own order.
const std::vector<CardParam> kStaffParameters = {CardParam::CdPessoa, CardParam::Matricula, CardParam::Empty,
                                                 CardParam::Start,    CardParam::End,       CardParam::Seq};

// The card is built on the first call and the same object is returned by reference afterwards. It
// copies kStaffParameters and kSalaryBlock while being built, so it must not be asked for from
// another source file's static initialisation, when those two may not exist yet. The same holds
// for the other cards that use them.
const StaffCard& permanent_card() {
  // The values follow the field order of StaffCard. The two flags next to each other are
  // main_row_optional, then hours_of_row, and swapping them still compiles. The item count is 6
  // because the rows read up to item 5 (5 + 1); a strURL such as "a|b|c|d|e" has five parts and
  // ends in error 9.
  static const StaffCard card{
      "Servidor Efetivo",
      "Servidores Ativos",
      6,
      {CardStep::Department, CardStep::AdmissionAct, CardStep::Main, CardStep::SalaryStructure},
      "up_GP_LC131_Servidores_nivel2",
      kStaffParameters,
      false,
      false,
      "CPF",
      permanent_rows(),
  };
  return card;
}

// Starts from a full copy of the permanent card, so its steps, parameters, item count and CPF
// column are shared by construction. A change to permanent_card() or permanent_rows() also changes
// this card.
const StaffCard& apprentice_card() {
  static const StaffCard card = [] {
    // This must be a copy and not a reference: the lines below alter the title, report and rows,
    // and the permanent card has to keep its own.
    StaffCard c = permanent_card();
    c.title = "Menor Aprendiz";
    c.report = "Menor Aprendiz";
    // Rows are appended, so both course rows come after the salary block, which is the last of the
    // seven permanent rows; the card ends with nine. Their four columns come from the same main
    // statement as the permanent card's.
    c.rows.push_back({{{"Curso Vinculado ao Estágio:", 8, column("NmCursoVinculadoAoEstagio")},
                       {"Entidade Concedente do Curso:", 8, column("NmEntidadeConcedenteCurso")}}});
    c.rows.push_back({{{"Carga Horária Teórica:", 8, column("CargaHorariaTeorica")},
                       {"Carga Horária Prática:", 8, column("CargaHorariaPratica")}}});
    return c;
  }();
  return card;
}

// Calls the same procedure as the permanent card but tolerates a missing data row:
// main_row_optional is true, so the page is still built with the row's values empty. The
// department and permanent-bond look-ups still end the card when they find no row.
const StaffCard& commissioned_card() {
  // The item count is 5 although the rows show just items 1 and 2, because the department look-up
  // reads item 4. Each act step feeds one cell: AppointmentActs the appointment, DismissalAct the
  // dismissal and DetailingAct the legislation. Dropping a step leaves its cell without a source.
  static const StaffCard card{
      "Servidor Comissionados",
      "Servidores Ativos",
      5,
      {CardStep::Department, CardStep::PermanentBond, CardStep::AppointmentActs, CardStep::DismissalAct,
       CardStep::DetailingAct, CardStep::Main, CardStep::SalaryStructure},
      "up_GP_LC131_Servidores_nivel2",
      // The start competence third and the empty text fourth.
      {CardParam::CdPessoa, CardParam::Matricula, CardParam::Start, CardParam::Empty, CardParam::End, CardParam::Seq},
      true,
      false,
      "CPF",
      {
          {{{"Nome Completo:", 8, item(1)}, {"Número da Matrícula:", 8, item(2)}}},
          {{{"Data de Nomeação e Número do Ato:", 8, text(CardText::Appointment)},
            {"Data de Exoneração e Número do Ato:", 8, text(CardText::Dismissal)}}},
          {{{"Existência Vínculo Efetivo:", 8, text(CardText::PermanentBond)},
            {"Carga horária:", 8, column("cargaHoraria")}}},
          {{{"Lotação:", 8, text(CardText::Department)}, {"Detalhamento das Atribuições:", 8, kNone}}},
          {{{"Ident. da Legislação Regulamentadora:", 8, text(CardText::Legislation)},
            {"CPF:", 8, text(CardText::Cpf)}}},
          kSalaryBlock,
          {{{"Horário de Trabalho:", 8, text(CardText::Hours)}}},
      },
  };
  return card;
}

// Uses its own main statement, whose parameters begin with the registration and carry neither
// CdPessoa nor the contract sequence. The loan is picked out by the direction and the act number
// instead: an item 0 of "x::12/2020" gives "12/2020", and one without "::" gives "00/0000".
const StaffCard& loaned_card() {
  // There is no SalaryStructure step and so no salary block, and the null CPF column goes with the
  // absence of a CPF cell. Adding either to the rows means adding its step or column as well. Item
  // 4, read by the department look-up, sets the count of 5.
  static const StaffCard card{
      "Servidor Cedido/Recebido",
      "Servidores Ativos",
      5,
      {CardStep::Department, CardStep::PostAct, CardStep::LoanAct, CardStep::Main},
      "up_GP_LC131_Servidores_cedidos_recebidos_nivel2",
      {CardParam::Matricula, CardParam::Start, CardParam::Empty, CardParam::End, CardParam::Direction,
       CardParam::ActNumber},
      false,
      false,
      nullptr,
      {
          {{{"Nome Completo:", 8, item(1)}, {"Número da Matrícula:", 8, item(2)}}},
          {{{"Orgão origem/destino:", 8, column("Identif_Origem_decencia")},
            {"Cargo/Legislação Regulamentadora:", 8, text(CardText::Post)}}},
          {{{"Vinculo Empregaticio:", 8, column("desc_vinculoempregaticio")},
            {"Carga horária:", 8, column("cargaHoraria")}}},
          {{{"Numero ato de cessão:", 8, text(CardText::LoanAct)}, {"Ônus do pagamento:", 8, text(CardText::Pay)}}},
          {{{"Período de Cessão:", 8, text(CardText::LoanPeriod)}, {"Lotação:", 8, text(CardText::Department)}}},
          {{{"Horário de Trabalho:", 8, text(CardText::Hours)}}},
      },
  };
  return card;
}

// The department is printed straight from item 3, so no department look-up runs and four items are
// enough. A row built for another card cannot be used here, as items 2 and 3 mean different
// things: here they are the function and the department.
const StaffCard& intern_card() {
  // hours_of_row is true because the call carries no registration: the working hours are looked up
  // with the Matricula found in the data row. That is why the data row must exist here, and why
  // Main has to stay among the steps.
  static const StaffCard card{
      "Servidor Estagiário",
      "Servidores Ativos",
      4,
      {CardStep::Main, CardStep::Course},
      "up_GP_LC131_Servidores_nivel2",
      // No registration and no contract sequence: "0" and 0 in their places.
      {CardParam::CdPessoa, CardParam::ZeroText, CardParam::Empty, CardParam::Start, CardParam::End,
       CardParam::ZeroInt},
      false,
      true,
      "CPF",
      {
          {{{"Nome Completo:", 8, item(1)}, {"Data de Admissão:", 8, date("dt_Admissao")}}},
          // An intern's list row holds the department in item 3.
          {{{"Curso vinculado ao estagio:", 8, text(CardText::Course)}, {"Lotação:", 8, item(3)}}},
          {{{"Função:", 8, item(2)}, {"Carga horária:", 7, column("cargaHoraria")}}},
          {{{"CPF:", 8, text(CardText::Cpf)}, {"", 7, kNone}}},
          {{{"Horário de Trabalho:", 8, text(CardText::Hours)}}},
          {{{"Entidade:", 8, column("Nm_entidade")}, {"", 7, kNone}}},
      },
  };
  return card;
}

// Serves both temporary staff and political agents, so an edit to its title, rows or steps shows
// in both pages.
const StaffCard& temporary_card() {
  // With Main first, a missing data row ends the card before the department is looked up, so its
  // error text wins when both are missing; the permanent card reports the department first. Item
  // 4, read by that look-up, makes the count 5, while the rows go no further than item 3.
  static const StaffCard card{
      "Servidor Temporario",
      "Servidores Ativos",
      5,
      // The department after the main statement.
      {CardStep::Main, CardStep::Department, CardStep::SalaryStructure},
      "up_GP_LC131_Servidores_nivel2",
      kStaffParameters,
      false,
      false,
      "CPF",
      {
          {{{"Nome Completo:", 8, item(1)}, {"Número da Matrícula:", 8, item(2)}}},
          {{{"Data de contratação:", 8, date("dt_Admissao")},
            {"Data de término do contrato:", 8, date("dt_FimContrato")}}},
          {{{"Cargo/Função:", 8, item(3)}, {"Lotação:", 8, text(CardText::Department)}}},
          {{{"CPF:", 8, text(CardText::Cpf)}, {"", 7, kNone}}},
          kSalaryBlock,
          {{{"Horário de Trabalho:", 8, text(CardText::Hours)}}},
      },
  };
  return card;
}

// Gathers the arguments the card methods have in common into one StaffCardCall, so that the engine
// has a single signature.
StaffCardCall card_call(double Matricula, double CdPessoa, const std::string& OrgaoAdmin, const std::string& strURL,
                        int32_t itensPorPagina, int16_t tipoArquivo, const std::string& AnoGP,
                        const std::string& MesInicialGP, const std::string& MesFinalGP, int16_t SeqContrato) {
  // Filled by position, so this list must follow the field order of StaffCardCall; the year and
  // the two months are all strings, and a swap among them would compile. The closing 0 is
  // VinculoCedidoRecebido, which the loaned-staff method sets afterwards.
  return {Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP, MesInicialGP, MesFinalGP,
          SeqContrato, 0};
}

}  // namespace

// The unnamed string is the argument registered as MesCompetencia. It is accepted to keep the
// argument list but not used: the period comes from AnoGP, MesInicialGP and MesFinalGP.
// SeqContrato is a reference, yet it is just copied into the call, so the caller's variable is
// left unchanged.
std::string GPClasse::GeraGestaoPessoas_Efetivos(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                                 const std::string&, const std::string& strURL,
                                                 int32_t itensPorPagina, int16_t tipoArquivo,
                                                 const std::string& AnoGP, const std::string& MesInicialGP,
                                                 const std::string& MesFinalGP, int16_t& SeqContrato) {
  return render_staff_card(*this, permanent_card(),
                           card_call(Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                     MesInicialGP, MesFinalGP, SeqContrato));
}

// Differs from the permanent-staff method in the card alone; the values are passed on in the same
// way.
std::string GPClasse::GeraGestaoPessoas_Menor_Aprendiz(double Matricula, double CdPessoa,
                                                       const std::string& OrgaoAdmin, const std::string&,
                                                       const std::string& strURL, int32_t itensPorPagina,
                                                       int16_t tipoArquivo, const std::string& AnoGP,
                                                       const std::string& MesInicialGP,
                                                       const std::string& MesFinalGP, int16_t& SeqContrato) {
  return render_staff_card(*this, apprentice_card(),
                           card_call(Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                     MesInicialGP, MesFinalGP, SeqContrato));
}

// SeqContrato goes into the call and from there becomes the last parameter of the commissioned
// card's main statement.
std::string GPClasse::GeraGestaoPessoas_Comissionados(double Matricula, double CdPessoa,
                                                      const std::string& OrgaoAdmin, const std::string&,
                                                      const std::string& strURL, int32_t itensPorPagina,
                                                      int16_t tipoArquivo, const std::string& AnoGP,
                                                      const std::string& MesInicialGP, const std::string& MesFinalGP,
                                                      int16_t& SeqContrato) {
  return render_staff_card(*this, commissioned_card(),
                           card_call(Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                     MesInicialGP, MesFinalGP, SeqContrato));
}

// The last argument is a bond code here, not a contract sequence, and it is passed by value.
std::string GPClasse::GeraGestaoPessoas_CedidosRecebidos(double Matricula, double CdPessoa,
                                                         const std::string& OrgaoAdmin, const std::string&,
                                                         const std::string& strURL, int32_t itensPorPagina,
                                                         int16_t tipoArquivo, const std::string& AnoGP,
                                                         const std::string& MesInicialGP,
                                                         const std::string& MesFinalGP, int16_t VinculoCedidoRecebido) {
  // The contract sequence is 0 because this method receives none, and the loaned card has no
  // parameter or step that reads it.
  StaffCardCall call = card_call(Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                 MesInicialGP, MesFinalGP, 0);
  // Has to be set before the render call, which turns it into the direction parameter: code 3
  // gives -1, 4 gives 0 and 5 gives 1. Left at 0, it would be passed on as 0, the same direction
  // as code 4.
  call.VinculoCedidoRecebido = VinculoCedidoRecebido;
  return render_staff_card(*this, loaned_card(), call);
}

// Takes neither a registration nor a contract sequence, so both are 0 in the call. The intern card
// matches this by naming ZeroText and ZeroInt in its parameters rather than Matricula and Seq.
std::string GPClasse::GeraGestaoPessoas_Estagiarios(double CdPessoa, const std::string& OrgaoAdmin,
                                                    const std::string&, const std::string& strURL,
                                                    int32_t itensPorPagina, int16_t tipoArquivo,
                                                    const std::string& AnoGP, const std::string& MesInicialGP,
                                                    const std::string& MesFinalGP) {
  return render_staff_card(*this, intern_card(),
                           card_call(0, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                     MesInicialGP, MesFinalGP, 0));
}

std::string GPClasse::GeraGestaoPessoas_Temporarios(double Matricula, double CdPessoa, const std::string& OrgaoAdmin,
                                                    const std::string&, const std::string& strURL,
                                                    int32_t itensPorPagina, int16_t tipoArquivo,
                                                    const std::string& AnoGP, const std::string& MesInicialGP,
                                                    const std::string& MesFinalGP, int16_t& SeqContrato) {
  return render_staff_card(*this, temporary_card(),
                           card_call(Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                     MesInicialGP, MesFinalGP, SeqContrato));
}

// Uses the temporary card unchanged, so a political agent's page also carries the title "Servidor
// Temporario". Giving the two kinds different texts needs a separate card, as the apprentice card
// does with its copy.
std::string GPClasse::GeraGestaoPessoas_Agentes_Politicos(double Matricula, double CdPessoa,
                                                          const std::string& OrgaoAdmin, const std::string&,
                                                          const std::string& strURL, int32_t itensPorPagina,
                                                          int16_t tipoArquivo, const std::string& AnoGP,
                                                          const std::string& MesInicialGP,
                                                          const std::string& MesFinalGP, int16_t& SeqContrato) {
  return render_staff_card(*this, temporary_card(),
                           card_call(Matricula, CdPessoa, OrgaoAdmin, strURL, itensPorPagina, tipoArquivo, AnoGP,
                                     MesInicialGP, MesFinalGP, SeqContrato));
}

// Publishes the seven card methods by name. Each argument list must follow the parameter order of
// its C++ method, including MesCompetencia in the place of the unnamed string.
LUMETRA_REGISTER(GPClasse, 45) {
  using hosting::arg;
  using hosting::opt;
  hosting::ClassBuilder<GPClasse> b(info);
  // Builds the ten arguments shared by six of the methods and adds the eleventh, the one that
  // differs in name and in whether it may be left out.
  auto card_args = [](const char* last, bool optional) {
    std::vector<hosting::Param> a{arg("Matricula"),    arg("CdPessoa"),       arg("OrgaoAdmin"), arg("MesCompetencia"),
                                  arg("strURL"),       arg("itensPorPagina"), arg("tipoArquivo"), arg("AnoGP"),
                                  arg("MesInicialGP"), arg("MesFinalGP")};
    // An omitted SeqContrato becomes a 16-bit 0, the type the methods take. VinculoCedidoRecebido
    // has no default, as the loan direction is worked out from it.
    a.push_back(optional ? opt(last, Variant(int16_t{0})) : arg(last));
    return a;
  };
  b.method("GeraGestaoPessoas_Efetivos", &GPClasse::GeraGestaoPessoas_Efetivos, card_args("SeqContrato", true)).at(15);
  b.method("GeraGestaoPessoas_Comissionados", &GPClasse::GeraGestaoPessoas_Comissionados,
           card_args("SeqContrato", true))
      .at(16);
  b.method("GeraGestaoPessoas_CedidosRecebidos", &GPClasse::GeraGestaoPessoas_CedidosRecebidos,
           card_args("VinculoCedidoRecebido", false))
      .at(17);
  // Written out because this method has nine arguments: it lacks the leading Matricula and the
  // eleventh one that card_args would add.
  b.method("GeraGestaoPessoas_Estagiarios", &GPClasse::GeraGestaoPessoas_Estagiarios,
           {arg("CdPessoa"), arg("OrgaoAdmin"), arg("MesCompetencia"), arg("strURL"), arg("itensPorPagina"),
            arg("tipoArquivo"), arg("AnoGP"), arg("MesInicialGP"), arg("MesFinalGP")})
      .at(18);
  b.method("GeraGestaoPessoas_Temporarios", &GPClasse::GeraGestaoPessoas_Temporarios, card_args("SeqContrato", true))
      .at(19);
  b.method("GeraGestaoPessoas_Agentes_Politicos", &GPClasse::GeraGestaoPessoas_Agentes_Politicos,
           card_args("SeqContrato", true))
      .at(20);
  b.method("GeraGestaoPessoas_Menor_Aprendiz", &GPClasse::GeraGestaoPessoas_Menor_Aprendiz,
           card_args("SeqContrato", true))
      .at(21);
}

}  // namespace lumetra
