// The Funcoes object, its public variables and the parameter cleaner.
#include "services/funcoes.h"

#include "platform/hosting/bind.h"

namespace lumetra {

// Doubles apostrophes for statement text, hands out the object's one connection and registers the
// class with its public variables. The text is built in a new string, so "D'Oeste" returns as
// "D''Oeste" while `par` stays unchanged.
Variant Funcoes::trataParametrosString(std::string& par) {
  std::string out;
  // Leaves room for eight doubled apostrophes before the string has to grow.
  out.reserve(par.size() + 8);
  for (char c : par) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return Variant(std::move(out));
}

// Later calls return the same object, so settings made on it persist between members.
Conexao& Funcoes::conexao() {
  if (!conexao_) conexao_ = std::make_shared<Conexao>();
  return *conexao_;
}

// Each at() belongs to the entry just before it; keep the pairs together when adding one.
LUMETRA_REGISTER(Funcoes, 0) {
  using hosting::arg;
  hosting::ClassBuilder<Funcoes>(info)
      .creatable()
      .property("strConn", &Funcoes::strConn).at(1)
      .property("strData", &Funcoes::strData).at(3)
      .property("strSQL", &Funcoes::strSQL).at(5)
      .property("CP_id_UtilizaFonteRecurso", &Funcoes::CP_id_UtilizaFonteRecurso).at(7)
      .property("CP_id_UsaDepartamento", &Funcoes::CP_id_UsaDepartamento).at(9)
      .property("CP_ds_Departamento", &Funcoes::CP_ds_Departamento).at(11)
      .property("LC_sg_UF", &Funcoes::LC_sg_UF).at(13)
      .property("CP_UFPrefeitura", &Funcoes::CP_UFPrefeitura).at(15)
      .property("caminhoAplicacao", &Funcoes::caminhoAplicacao).at(17)
      .method("trataParametrosString", &Funcoes::trataParametrosString, {arg("par")}).at(23);
}

}  // namespace lumetra
