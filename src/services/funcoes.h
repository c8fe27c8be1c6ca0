// Funcoes: the public class of report services that the report pages and the
// host share (query runner, parameter cleaner, portal parameters, option
// lists, filter summaries, navigation history, screen-configuration doors,
// export call). This header holds the object's state; each group of members
// is declared in its own header beside this one and registered with its
// interface positions.
//
// Thread safety: an object is used on the thread that created it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/conexao.h"
#include "platform/variant/variant.h"

namespace lumetra {

class Funcoes : public Object {
 public:
  // Public variables, in interface order.
  std::string strConn;
  std::string strData;
  std::string strSQL;
  int16_t CP_id_UtilizaFonteRecurso = 0;
  std::string CP_id_UsaDepartamento = "N";
  std::string CP_ds_Departamento;
  std::string LC_sg_UF;
  std::string CP_UFPrefeitura;
  std::string caminhoAplicacao;
  // The values bound to strSQL's markers, where a member leaves a statement
  // for its caller to run (the structure's children read).
  std::vector<Variant> strSQL_values;

  // `par` with every apostrophe doubled, for a literal inside statement text.
  // Bound values never pass through it. `par` is left as it was.
  Variant trataParametrosString(std::string& par);

  // The object's own connection object, created on first use. Members that
  // read the database open it with strConn and strData (or the database they
  // name) and close it again before returning.
  Conexao& conexao();

 private:
  std::shared_ptr<Conexao> conexao_;
};

}  // namespace lumetra
