// The state every report class shares (expense, revenue and the areas after
// them): the five string properties the host sets (base link, server,
// database, last statement, application folder) and the Conexao and Funcoes
// the object makes on first use and keeps for its life. Each public report
// class derives from it and registers these properties first, in interface
// order.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <memory>
#include <string>

#include "core/conexao.h"
#include "platform/hosting/bind.h"
#include "services/funcoes.h"

namespace lumetra {

class ReportObject : public Object {
 public:
  std::string URLLink;           // base link of the next screen
  std::string strConn;           // database server
  std::string strData;           // database name
  std::string strSQL;            // the statement the last page ran
  std::string caminhoAplicacao;  // application folder as the host sees it

  // The object's own connection and report services, made on first use.
  Conexao& conexao();
  Funcoes& funcoes();

 private:
  std::shared_ptr<Conexao> conexao_;
  std::shared_ptr<Funcoes> funcoes_;
};

// Registers the five properties of a report class at positions 1 to 5, or
// caminhoAplicacao at `caminho_position` where a class puts its own
// properties before it.
template <class C> void register_report_properties(hosting::ClassBuilder<C>& b, int caminho_position = 5) {
  using Field = std::string C::*;
  b.property("URLLink", static_cast<Field>(&ReportObject::URLLink)).at(1);
  b.property("strConn", static_cast<Field>(&ReportObject::strConn)).at(2);
  b.property("strData", static_cast<Field>(&ReportObject::strData)).at(3);
  b.property("strSQL", static_cast<Field>(&ReportObject::strSQL)).at(4);
  b.property("caminhoAplicacao", static_cast<Field>(&ReportObject::caminhoAplicacao)).at(caminho_position);
}

}  // namespace lumetra
