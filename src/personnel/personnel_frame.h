// The personnel frame: the steps every personnel page and staff card runs in.
// A page makes one PersonnelFrame on its object and calls run() with its
// body; the body reads its screen entries (tela()), then opens (open()):
// the thread's rows per page take itensPorPagina (0 stores 100), the
// object's warehouse connection opens on strConn and strData, and, for all
// but the posts of a department, the thread's procurement area goes back to
// 0. Its statements run through the query runner; it renders and returns.
//
// On failure run() returns "Um Erro Ocorreu: Gestão de Pessoas / " with the
// report's name, the error number and description; the warehouse connection
// is closed when the frame ends, on every exit.
//
// Thread safety: one frame per call, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/tela.h"
#include "personnel/gp_classe.h"
#include "platform/db/recordset.h"
#include "services/report_frame.h"

namespace lumetra {

class PersonnelFrame {
 public:
  // `report` is the name the error text gives after "Gestão de Pessoas / ";
  // `resets_area` whether open() sets the procurement area to 0.
  PersonnelFrame(GPClasse& gp, const char* report, int32_t itensPorPagina, bool resets_area = true);
  // The same for the pages whose error text names the report alone, without
  // "Gestão de Pessoas / " (the career and competition pages).
  struct OwnLabel {
    const char* label;
  };
  PersonnelFrame(GPClasse& gp, OwnLabel report, int32_t itensPorPagina, bool resets_area = true);
  ~PersonnelFrame();
  PersonnelFrame(const PersonnelFrame&) = delete;
  PersonnelFrame& operator=(const PersonnelFrame&) = delete;

  GPClasse& gp() { return gp_; }

  // The Tela entry `code`, read afresh from the screen-configuration document.
  Tela tela(const char* code) const;
  // Rows per page, the warehouse connection, the procurement area.
  void open();
  // Runs `procedure` with `parameters` bound on the warehouse connection;
  // `keep` writes the call into strSQL first.
  db::RecordsetRef call(const char* procedure, const std::vector<Parameter>& parameters, bool keep);

  // The body's text, or the error text when it raises.
  template <class Body> std::string run(Body&& body) {
    return trapped_page(gp_, label_, [&] { return body(*this); });
  }

 private:

  GPClasse& gp_;
  std::string label_;
  int32_t itens_;
  bool resets_area_;
};

}  // namespace lumetra
