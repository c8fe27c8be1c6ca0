// The retired staff list: for one competence, the retired persons the
// warehouse's procedure selects, each with a salary tooltip of the pay facts
// of that competence; a person without pay in it is not listed. The list
// ends with a bold row that counts the persons listed. No links, no paging.
#include <memory>

#include "core/cabecalho.h"
#include "core/encoders.h"
#include "core/item.h"
#include "core/mod_basico.h"
#include "core/tabela.h"
#include "core/tabela_sem_registros.h"
#include "personnel/personnel_frame.h"
#include "personnel/staff_lists.h"
#include "services/query_runner.h"

namespace lumetra {

namespace {

// The pay of one person in one competence: the first fact in post order,
// each amount with its 13th-salary counterpart. Bound: the competence's year
// and month (for the bond as it stood then), the competence (a date text the
// server compares with the day column itself), the registration.
constexpr const char* kPay =
    "SELECT DP.nm_Pessoa AS Nome, Vinculo.ds_VinculoEmpregaticio AS Vinculo, "
    "convert(varchar(10), DTadmissao.dt_DiaMesAno, 103) AS dt_Admissao, "
    "COALESCE(Fato.vl_Base + Fato.vl_Base13, 0) AS vl_Base, "
    "COALESCE(Fato.vl_Proventos + Fato.vl_Proventos13, 0) AS vl_Proventos, "
    "COALESCE(Fato.vl_Vantagens + Fato.vl_Vantagens13, 0) AS vl_Vantagens, "
    "COALESCE(Fato.vl_Descontos + Fato.vl_Descontos13, 0) AS vl_Descontos, "
    "COALESCE(Fato.vl_Liquido + Fato.vl_Liquido13, 0) AS vl_Liquido "
    "FROM GP_Dim_Lotacao AS DL "
    "LEFT JOIN GP_Fato_LC131 AS Fato ON Fato.id_Lotacao = DL.id_Lotacao "
    "LEFT JOIN GP_Dim_Pessoa AS DP ON DP.id_Pessoa = Fato.id_Pessoa "
    "LEFT JOIN GP_Dim_VinculoEmpregaticio AS Vinculo ON DP.cd_VinculoEmpregaticio = Vinculo.cd_VinculoEmpregaticio "
    "AND Vinculo.nr_Ano = ? AND Vinculo.nr_Mes = ? "
    "LEFT JOIN GP_Dim_CargoCAD AS DCG ON DCG.id_CargoCAD = Fato.id_CargoCAD "
    "LEFT JOIN GP_Dim_Tempo AS DTref ON DTref.id_DiaMesAno = Fato.dt_Competencia "
    "LEFT JOIN GP_Dim_Tempo AS DTadmissao ON DTadmissao.id_DiaMesAno = Fato.dt_Admissao "
    "WHERE DL.id_Lotacao <> -1 AND DTref.dt_DiaMesAno = ? AND DP.cd_Matricula = ? "
    "AND (Fato.vl_Proventos > 0 OR Fato.vl_Base > 0 OR Fato.vl_Vantagens > 0 OR Fato.vl_Descontos > 0 "
    "OR Fato.vl_Proventos13 > 0 OR Fato.vl_Vantagens13 > 0 OR Fato.vl_Descontos13 > 0) "
    "ORDER BY DP.nm_Pessoa, DCG.cd_Cargo";

// Characters `from` (0-based) to `from + n` of a text, as far as it goes.
std::string piece(const std::string& s, size_t from, size_t n) { return from < s.size() ? s.substr(from, n) : ""; }

}  // namespace

std::string GPClasse::GeraGestaoPessoas_ServidoresInativos(const std::string& DataInicial, const std::string& Unidade,
                                                           const std::string& nomeFuncionario,
                                                           int32_t itensPorPagina, int16_t tipoArquivo) {
  (void)Unidade;  // part of the signature only
  PersonnelFrame frame(*this, "Servidores Inativos", itensPorPagina);
  return frame.run([&](PersonnelFrame& f) -> std::string {
    Tela tela = f.tela("Tela_ServidoresInativosFiltro");
    f.open();
    db::RecordsetRef rs = f.call("up_GP_LC131_Servidores_Inativos",
                                 {{"", Variant(strData)}, {"", Variant(DataInicial)}, {"", Variant(nomeFuncionario)}},
                                 true);
    auto header = std::make_shared<Cabecalho>();
    header->tabelaTitulo = tela.Titulo;
    if (rs->RecordCount() == 0) return MontaTabelaSemRegistros(header, "", "", 0);
    header->colunasNome = std::vector<std::string>{
        "Nome||center",
        "Matrícula||center||Width = \"10%\"",
        "Cargo/Função||center",
        "Data Ingresso nos Inativos||center||Width = \"10%\"",
        "Regime de Aposentadoria||center||Width = \"15%\"",
        "Salário||center||Width = \"5%\"",
    };

    tabela table;
    table.CabecalhoTabela = header;
    int16_t listed = 0;
    const std::string ano = piece(DataInicial, 0, 4), mes = piece(DataInicial, 4, 2);
    for (; !rs->eof(); rs->MoveNext()) {
      // A fresh connection for each person's pay, as the list always did.
      conexao().AbreBanco(strConn, strData);
      db::RecordsetRef pay = executeCommandWithIsolationLevelSNAPSHOT(
          kPay, conexao(), {Variant(ano), Variant(mes), Variant(DataInicial), Variant(TrataNulo(rs->field("Matricula")))});
      if (pay->eof()) continue;
      PayValues values{pay->field("Nome"),         pay->field("dt_Admissao"),  pay->field("vl_Base"),
                       pay->field("vl_Proventos"), pay->field("vl_Vantagens"), pay->field("vl_Descontos"),
                       pay->field("vl_Liquido")};
      auto row = std::make_shared<item>();
      row->Dados = {
          html_escape(TrataNulo(rs->field("Nome"))) + "||left",
          registration_text(rs->field("Matricula"), rs->field("Contrato")) + "||Center",
          html_escape(TrataNulo(rs->field("Cargo"))) + "||left",
          html_escape(TrataNulo(rs->field("DataAposentadoria"))) + "||center",
          html_escape(TrataNulo(rs->field("RegimeAposentadoria"))) + "||center",
          salary_tooltip(values, TrataNulo(pay->field("Vinculo"))) + "||center",
      };
      if (listed == INT16_MAX) throw Error(kErrOverflow);
      ++listed;
      table.Items.push_back(std::move(row));
    }
    if (listed > 0) table.Items.push_back(count_row(listed, 6));
    return table.MontaTabela(false, tipoArquivo > 0, true, false);
  });
}

LUMETRA_REGISTER(GPClasse, 41) {
  using hosting::arg;
  hosting::ClassBuilder<GPClasse> b(info);
  b.method("GeraGestaoPessoas_ServidoresInativos", &GPClasse::GeraGestaoPessoas_ServidoresInativos,
           {arg("DataInicial"), arg("Unidade"), arg("nomeFuncionario"), arg("itensPorPagina"), arg("tipoArquivo")})
      .at(22);
}

}  // namespace lumetra
