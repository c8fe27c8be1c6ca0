// The module connection settings: the server and database names that the
// screen-configuration loader connects with, one pair per thread for the
// thread's life. BuscaTela, BuscaTelaGenerico and ExisteInformacaoContabil
// write them; the loader and the version gate read them. Both are empty on a
// thread where none of the writers has run.
#pragma once

#include <string>

namespace lumetra {

struct ModuleConnection {
  std::string server;
  std::string database;
};

// This thread's module connection settings.
ModuleConnection& module_connection();

}  // namespace lumetra
