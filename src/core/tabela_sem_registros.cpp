// The empty-result table of the reports.
#include "core/tabela_sem_registros.h"

#include "core/encoders.h"
#include "core/tabela.h"

namespace lumetra {

// Picks a message and a column span, then renders them as the single row of a local table. `tipo`
// is compared first, so `subtipo` counts only when `tipo` is none of the three areas. A null
// `cabecalho` does not raise here: MontaTabela returns its error text instead.
std::string MontaTabelaSemRegistros(std::shared_ptr<Cabecalho> cabecalho, const std::string& tipo,
                                    const std::string& subtipo, int16_t colunas) {
  std::string message;
  int span = 8;
  if (tipo == "DESPESA") {
    message = "Não há informações de empenho para o filtro selecionado.";
  } else if (tipo == "RECEITA") {
    message = "Não há informações de receita para o período selecionado.";
  } else if (tipo == "EMPENHO") {
    message = "Não há informações.";
    span = 3;
  } else if (subtipo == "ESTAGIARIOS") {
    message = "Não foram encontradas informações de " + html_escape(subtipo) +
              " com os filtros informados. Em caso de dúvidas favor entrar em contato com a Entidade. ";
  } else if (subtipo == "CEDIDOS" || subtipo == "CEDIDOS/RECEBIDOS" || subtipo == "RECEBIDOS") {
    message = "A entidade não possui registros de Servidores " + html_escape(subtipo) +
              " com os filtros utilizados. Em caso de dúvidas favor entrar em contato com a Entidade. ";
  } else if (!subtipo.empty()) {
    message = "Não foram encontradas informações de Servidores " + html_escape(subtipo) +
              " com os filtros informados. Em caso de dúvidas favor entrar em contato com a Entidade. ";
  } else {
    message = "Não há informações.";
    // Only this branch reads `colunas`: 5 gives a colspan of 5, while 0 keeps the 8 set above.
    if (colunas != 0) span = colunas;
  }

  tabela table;
  table.CabecalhoTabela = std::move(cabecalho);
  auto row = std::make_shared<item>();
  row->Dados.push_back(message + "||center||class=\"Class_TituloRel\" colspan=\"" + std::to_string(span) + "\"");
  table.Items.push_back(std::move(row));
  // With `parArquivo` false, `criaTMP` has no effect and the HTML itself comes back. Both paging
  // bars come out empty because no previous or next link was set.
  return table.MontaTabela(true, false, true, false);
}

}  // namespace lumetra
