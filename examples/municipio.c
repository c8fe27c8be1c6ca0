/* A host in C: loads liblumetra, asks Lumetra.Funcoes for the name of the
 * municipality of a warehouse and prints it.
 *   municipio [SERVER [DATABASE]]     (default: local DW_LC131)
 * The settings come from LUMETRA_CONFIG, as for every host. */
#include <stdio.h>
#include <string.h>

#include <lumetra/lumetra.h>

static int set_text(lumetra_object* obj, const char* name, const char* value) {
  lumetra_variant v;
  memset(&v, 0, sizeof v);
  v.type = LUMETRA_STRING;
  v.s = (char*)value;
  return lumetra_set(obj, name, &v);
}

int main(int argc, char** argv) {
  const char* server = argc > 1 ? argv[1] : "local";
  const char* database = argc > 2 ? argv[2] : "DW_LC131";
  lumetra_object* f = NULL;
  lumetra_variant name;
  memset(&name, 0, sizeof name);
  if (lumetra_create("Lumetra.Funcoes", &f) != 0 || set_text(f, "strConn", server) != 0 ||
      set_text(f, "strData", database) != 0 || lumetra_call(f, "ConsultaPrefeituraCP", NULL, 0, &name) != 0) {
    fprintf(stderr, "Erro %d: %s\n", (int)lumetra_last_error_number(), lumetra_last_error_description());
    lumetra_release(f);
    return 1;
  }
  printf("%s\n", name.type == LUMETRA_STRING ? name.s : "");
  lumetra_variant_clear(&name);
  lumetra_release(f);
  return 0;
}
