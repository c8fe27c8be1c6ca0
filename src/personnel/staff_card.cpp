// The staff-card engine (see staff_card.h): the steps of a card, its period
// texts and its page, the same for every card kind.
#include "personnel/staff_card.h"

#include <array>

#include "core/encoders.h"
#include "core/mod_basico.h"
#include "personnel/personnel_frame.h"
#include "personnel/salary_structure.h"
#include "personnel/staff_lists.h"
#include "platform/variant/text_functions.h"
#include "report/page_export.h"
#include "services/text_services.h"

namespace lumetra {

namespace {

// Runs a card described as data: a StaffCard lists the steps, the procedure's parameters and the
// rows, and a StaffCardCall brings one request's values. The period is worked out first, then the
// steps run in the card's order, each leaving a text in a shared array or the data row in a
// recordset. Only after that are the working hours fetched and the HTML table put together from
// those texts, the row's columns and the pieces of strURL. Small converters for the CPF and the
// loan values stand at the end.
constexpr const char* kOpening =
    "     <table id=\"tbEmpenho\" width=\"100%\" cellpadding=\"3px\" cellspacing=\"0px\" class=\"Class_Relatorio\" "
    "style=\"margin-bottom:20px;border-top:black 1px solid;border-bottom:black 1px solid;border-left:black 1px "
    "solid;border-right:black 1px solid;background-color:#FFFFFF;\">";
constexpr const char* kTitleOpen =
    "        <th class=\"Class_TituloCorFundo\" colspan=\"4\" align=\"center\" "
    "style=\"border-bottom:black 1px solid;\"><b>";
constexpr const char* kValueOpen = "        <td class=\"Class_Relatorio Class_DadosServidor\">";

// The pieces of strURL; the empty text has none.
std::vector<std::string> url_items(const std::string& s) {
  std::vector<std::string> items;
  // Answered before split is asked, so that an empty strURL surely counts as zero pieces in the
  // size check of run().
  if (s.empty()) return items;
  for (std::string_view piece : split(s, "|")) items.emplace_back(piece);
  return items;
}

// The first six characters (year and month) of a YYYYMMDD text.
std::string year_month(const std::string& s) { return s.substr(0, std::min<size_t>(6, s.size())); }

// The state of one card while it is made. It keeps references to the card, the call and the frame,
// so it must not outlive render_staff_card, and it is meant for a single run() because the texts
// are never cleared.
class CardRun {
 public:
  CardRun(GPClasse& gp, const StaffCard& card, const StaffCardCall& call, PersonnelFrame& frame)
      : gp_(gp), card_(card), call_(call), frame_(frame) {}

  std::string run() {
    items_ = url_items(call_.strURL);
    // This check lets later code index the pieces without testing. A card must therefore ask for
    // as many as its steps and rows use: Department reads the fifth piece, PostAct the third, and
    // an ActNumber parameter the first.
    if (items_.size() < card_.items) throw Error(kErrSubscript);
    frame_.open();
    matricula_ = TrataNulo(Variant(call_.Matricula));
    // Must come before the steps: PermanentBond needs the day-first end date, DismissalAct the end
    // date, and the main statement can take both start and end.
    period();
    // The order is the card's own and can matter, as steps that write the same text overwrite each
    // other. A card that names a cpf_column needs Main among its steps, because nothing else sets
    // the data row.
    for (CardStep step : card_.steps) run_step(step);
    // A card without its data row shows no CPF, not the mask of an empty one.
    if (card_.cpf_column && !data_->eof()) text(CardText::Cpf) = masked_cpf(data_->field(card_.cpf_column));
    // Done after the steps because the registration may come from the data row, which Main
    // fetches, and not from the call.
    const std::string hours_of = card_.hours_of_row ? TrataNulo(column("Matricula")) : matricula_;
    text(CardText::Hours) = gp_.ObterCargaHorariaPorMatricula(hours_of);
    std::string page = build_page();
    // The same HTML is built in both cases; for a tipoArquivo above 0 the caller gets what
    // write_page_export returns and not the page.
    return call_.tipoArquivo > 0 ? write_page_export(page) : page;
  }

 private:
  // The enumerators serve as array indexes, so Count has to stay the last one in CardText for the
  // array to have room for all.
  std::string& text(CardText t) { return texts_[static_cast<size_t>(t)]; }

  // The start competence, the end date and the end date day first.
  void period() {
    CompetenceRange range = competence_range(gp_, call_.AnoGP, call_.MesInicialGP, call_.MesFinalGP);
    start_ = range.start;
    end_ = range.end;
    // Year "0" stands for all years, and its end is written with the year 9999.
    const std::string year_to = call_.AnoGP == "0" ? "9999" : call_.AnoGP;
    const std::string month = two_digits(Variant(call_.MesFinalGP));
    // The day is what follows year and month in the end date: in 20230531, 4 + 2 characters are
    // skipped and 31 remains, which makes 31-05-2023 below. The min keeps substr from throwing
    // when the end date is shorter than that; the day is then empty.
    const std::string day = end_.substr(std::min(end_.size(), year_to.size() + month.size()));
    end_day_first_ = day + "-" + month + "-" + year_to;
  }

  // A data-row column; Null when the card runs without a data row.
  Variant column(const char* name) {
    // Only a card with an optional row can get here at the end of its recordset; for the others
    // main_statement has already stopped the card.
    if (!data_ || (card_.main_row_optional && data_->eof())) return Variant::null();
    return data_->field(name);
  }

  // The kind is first turned into a list of act codes, which then filters the person's acts. The
  // steps use 1 for admission, 2 for appointment, 3 for dismissal, 4 for detailing and post, and 5
  // for a loan.
  db::RecordsetRef acts(int16_t kind) {
    const std::string codes = gp_.CarregaCdAtosLegais(gp_.strData, kind);
    return frame_.call("up_BuscaMovimentacaoAtosLegais", {{"", Variant(matricula_)}, {"", Variant(codes)}}, true);
  }

  // The year stands first: act 123 of 2020 reads 2020/123.
  static std::string act_number(const db::Recordset& rs) {
    return TrataNulo(rs.field("nr_AnoFundamentoLegal")) + "/" + TrataNulo(rs.field("nr_FundamentoLegal"));
  }
  // The act's date (its `column`, YYYYMMDD) as DD/MM/YYYY, "-", year/number.
  static std::string dated_act(const db::Recordset& rs, const char* column) {
    // With the date 20200315, act 123 of 2020 reads 15/03/2020-2020/123.
    return ConverteDataAAAAMMDD(TrataNulo(rs.field(column))) + "-" + act_number(rs);
  }

  // A step hands its result on through texts_, data_ or the per-thread salary texts. An act step
  // that finds no row leaves its text as it was, which is empty unless an earlier step wrote it,
  // and the card then shows an empty cell.
  void run_step(CardStep step) {
    switch (step) {
      case CardStep::Department: {
        db::RecordsetRef rs = frame_.call("up_BuscaLotacaoNivel", {{"", Variant(matricula_)}, {"", Variant(items_[4])}}, true);
        text(CardText::Department) = TrataNulo(rs->field("Lotacao"));
        break;
      }
      case CardStep::PermanentBond: {
        db::RecordsetRef rs =
            frame_.call("up_BuscaMovimentacaoFuncao", {{"", Variant(matricula_)}, {"", Variant(end_day_first_)}}, true);
        text(CardText::PermanentBond) = TrataNulo(rs->field("existe_vinculo"));
        break;
      }
      case CardStep::AdmissionAct: {
        db::RecordsetRef rs = acts(1);
        if (!rs->eof()) text(CardText::LegalAct) = act_number(*rs);
        break;
      }
      case CardStep::AppointmentActs: {
        // The appointment act when there is one, else the admission act.
        for (int16_t kind : {int16_t{1}, int16_t{2}}) {
          // Both kinds are always looked up and the later one overwrites the earlier, so the order
          // 1, 2 is what gives the appointment act precedence.
          db::RecordsetRef rs = acts(kind);
          if (!rs->eof()) text(CardText::Appointment) = dated_act(*rs, "dt_nomeacao");
        }
        break;
      }
      case CardStep::DismissalAct: {
        // Shown once the appointment ended by the last month of the period.
        db::RecordsetRef rs = acts(3);
        // Year and month have a fixed width, so comparing them as text gives the order in time.
        // With a period ending 20230531, an act ending 20230510 is shown and one ending 20230601
        // is not.
        if (!rs->eof() && year_month(TrataNulo(rs->field("dt_FinalValidade"))) <= year_month(end_)) {
          text(CardText::Dismissal) = dated_act(*rs, "dt_FinalValidade");
        }
        break;
      }
      case CardStep::DetailingAct: {
        db::RecordsetRef rs = acts(4);
        if (!rs->eof()) text(CardText::Legislation) = act_number(*rs);
        break;
      }
      case CardStep::PostAct: {
        db::RecordsetRef rs = acts(4);
        // The post's code comes from the third piece of strURL and its description from the act.
        if (!rs->eof()) text(CardText::Post) = items_[2] + "-" + TrataNulo(rs->field("ds_cargo"));
        break;
      }
      case CardStep::LoanAct: {
        db::RecordsetRef rs = acts(5);
        if (!rs->eof()) text(CardText::LoanAct) = act_number(*rs);
        break;
      }
      case CardStep::Main: main_statement(); break;
      case CardStep::Course: {
        db::RecordsetRef rs =
            frame_.call("up_BuscaDescricaoCursoEstagiario", {{"", Variant(TrataNulo(Variant(call_.CdPessoa)))}}, true);
        if (!rs->eof()) text(CardText::Course) = TrataNulo(rs->field("ds_nivel"));
        break;
      }
      // The result is left in the per-thread texts and read by build_page. A card with a salary
      // block has to run this step, or it would print what an earlier look-up on the thread left
      // there.
      case CardStep::SalaryStructure: gp_.RetornaInformacoesTabelaEstruturaSalarial(matricula_, call_.SeqContrato); break;
    }
  }

  void main_statement() {
    std::vector<Parameter> parameters;
    // The parameters have no names, so the card's list must follow the order the procedure
    // expects; the three constant kinds fill positions for which the call has no value.
    for (CardParam p : card_.parameters) {
      switch (p) {
        case CardParam::CdPessoa: parameters.push_back({"", Variant(TrataNulo(Variant(call_.CdPessoa)))}); break;
        case CardParam::Matricula: parameters.push_back({"", Variant(matricula_)}); break;
        case CardParam::Empty: parameters.push_back({"", Variant(std::string())}); break;
        case CardParam::Start: parameters.push_back({"", Variant(start_)}); break;
        case CardParam::End: parameters.push_back({"", Variant(end_)}); break;
        case CardParam::Seq: parameters.push_back({"", Variant(int32_t{call_.SeqContrato})}); break;
        case CardParam::ZeroText: parameters.push_back({"", Variant(std::string("0"))}); break;
        case CardParam::ZeroInt: parameters.push_back({"", Variant(int32_t{0})}); break;
        case CardParam::Direction:
          parameters.push_back({"", Variant(loan_direction(call_.VinculoCedidoRecebido))});
          break;
        case CardParam::ActNumber: parameters.push_back({"", Variant(loan_act_number(items_[0]))}); break;
      }
    }
    // Kept open in data_, because the CPF, the hours and the row cells are read from it after the
    // steps have ended.
    data_ = frame_.call(card_.procedure, parameters, true);
    // Without a data row the card ends here, unless it takes none.
    if (!card_.main_row_optional) (void)data_->field(size_t{0});
  }

  // The loaned card's pay and period texts, read from the data row.
  std::string pay_text() {
    const Variant in = column("in_pagamento");
    const std::string burden = TrataNulo(column("onus_pagamento"));
    // A payment flag that is present and 0 shows the burden alone. Null or any other number adds
    // the entity, as in "X - ( Y )" for burden X and entity Y.
    if (!in.is_null() && to_double(in) == 0) return burden;
    return burden + " - ( " + TrataNulo(column("nm_Entidade")) + " )";
  }

  // Escaping happens here, since build_page inserts the result as it is; a new kind of source has
  // to escape its own text.
  std::string value(const CardSource& s) {
    switch (s.kind) {
      case CardSource::None: return "";
      case CardSource::Item: return html_escape(items_[static_cast<size_t>(s.item)]);
      case CardSource::Column: return html_escape(TrataNulo(column(s.column)));
      case CardSource::Date: {
        const Variant v = column(s.column);
        // A Null date gives an empty cell without going through the date conversion.
        return v.is_null() ? std::string() : html_escape(ConverteDataAAAAMMDD(TrataNulo(v)));
      }
      case CardSource::Text:
        switch (s.text) {
          // The hours text is the component's own, its times escaped there.
          case CardText::Hours: return text(CardText::Hours);
          case CardText::Pay: return html_escape(pay_text());
          case CardText::LoanPeriod:
            return html_escape(TrataNulo(column("prazo_cessao_inicio")) + " a " + TrataNulo(column("prazo_cessao")));
          // The remaining texts were gathered raw by the steps and are escaped here for the first
          // time; escaping them in a step as well would show the entities on the page.
          default: return html_escape(text(s.text));
        }
    }
    return "";
  }

  // The label goes out unescaped, so the card definitions must write it ready for HTML. The blanks
  // indent the markup and must not be negative, as the cast would make a huge count of them.
  static void label(std::string& out, const char* text, int blanks) {
    out.append(static_cast<size_t>(blanks), ' ');
    out += "<td class=\"Class_ServidoresGP\">";
    out += text;
    out += "</td>";
  }
  static void value_cell(std::string& out, const std::string& v) {
    out += kValueOpen;
    out += v;
    out += "</td>";
  }
  static void pair(std::string& out, const char* text, int blanks, const std::string& v) {
    label(out, text, blanks);
    value_cell(out, v);
  }

  std::string build_page() {
    std::string out = kOpening;
    out += "    <tr>";
    out += kTitleOpen;
    out += card_.title;
    out += "</b></th>    </tr>";
    const bool all_years = call_.AnoGP == "0";
    out += "    <tr>";
    pair(out, "Orgão da Administração:", 8, html_escape(call_.OrgaoAdmin));
    if (all_years) pair(out, "Ano:", 8, "Todos");
    out += "    </tr>    <tr>";
    if (all_years) {
      pair(out, "Mês Inicial:", 8, RetornaDescricaoMes(Variant(call_.MesInicialGP)));
      pair(out, "Mês Final:", 8, RetornaDescricaoMes(Variant(call_.MesFinalGP)));
    } else {
      pair(out, "Competência Inicial:", 8, html_escape(two_digits(Variant(call_.MesInicialGP)) + "/" + call_.AnoGP));
      pair(out, "Competência Final:", 8, html_escape(two_digits(Variant(call_.MesFinalGP)) + "/" + call_.AnoGP));
    }
    out += "    </tr>";
    for (const StaffCardRow& row : card_.rows) {
      if (row.salary_block) {
        const SalaryStructureTexts& s = salary_structure_texts();
        // Without a structure both lines of the block are left out, not printed with empty values.
        if (s.estrutura.empty()) continue;
        out += "    <tr>";
        pair(out, "Estrutura Salarial:", 7, html_escape(s.estrutura));
        pair(out, "Nivel Faixa Salarial:", 8, html_escape(s.nivel));
        out += "    </tr>    <tr>";
        pair(out, "Faixa Salarial:", 8, html_escape(s.faixa));
        // An empty pair fills the second half of the line, so that it has four cells like the line
        // above it.
        pair(out, "", 8, "");
        out += "    </tr>";
        continue;
      }
      out += "    <tr>";
      for (const StaffCardPair& p : row.pairs) pair(out, p.label, p.blanks, value(p.value));
      out += "    </tr>";
    }
    out += "</table>";
    return out;
  }

  GPClasse& gp_;
  const StaffCard& card_;
  const StaffCardCall& call_;
  PersonnelFrame& frame_;
  std::vector<std::string> items_;
  std::string matricula_, start_, end_, end_day_first_;
  std::array<std::string, static_cast<size_t>(CardText::Count)> texts_;
  // Null until the Main step has run, which is why column() tests it first.
  db::RecordsetRef data_;
};

}  // namespace

// The run happens inside the frame's own run(), and the CardRun is a temporary that ends with it,
// so its references stay valid throughout.
std::string render_staff_card(GPClasse& gp, const StaffCard& card, const StaffCardCall& call) {
  PersonnelFrame frame(gp, card.report, call.itensPorPagina);
  return frame.run([&](PersonnelFrame& f) { return CardRun(gp, card, call, f).run(); });
}

std::string masked_cpf(const Variant& cpf) {
  // Starting with eleven zeros guarantees at least eleven digits, so the subtraction below cannot
  // wrap and lost leading zeros come back. Punctuation is skipped. 1234567890 becomes 01234567890
  // and shows as ***345.678-**; an empty value would show as ***000.000-**.
  std::string digits = "00000000000";
  for (char c : TrataNulo(cpf)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits = digits.substr(digits.size() - 11);
  return "***" + digits.substr(3, 3) + "." + digits.substr(6, 3) + "-**";
}

int32_t loan_direction(int16_t vinculo) {
  // Maps the bond to the direction the loan procedure takes: 3, 4 and 5 become -1, 0 and 1, and
  // any other value passes through unchanged, so 2 stays 2.
  switch (vinculo) {
    case 3: return -1;
    case 4: return 0;
    case 5: return 1;
    default: return vinculo;
  }
}

std::string loan_act_number(const std::string& item0) {
  // The act number is the second half of a piece split at "::": "7::12/2020" gives 12/2020. An
  // empty piece, one without exactly two parts, or an empty second part gives the placeholder
  // 00/0000, so the procedure always receives a text.
  if (!item0.empty()) {
    std::vector<std::string_view> parts = split(item0, "::");
    if (parts.size() == 2 && !parts[1].empty()) return std::string(parts[1]);
  }
  return "00/0000";
}

}  // namespace lumetra
