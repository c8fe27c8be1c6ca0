/* Drives the component from C through include/lumetra/lumetra.h, as a host
 * in another language would: create, set and get a property, call a method
 * with a by-reference argument, and read the errors back. */
#include <stdio.h>
#include <string.h>

#include "lumetra/lumetra.h"

static int failures = 0;

#define CHECK(cond)                                                  \
  do {                                                               \
    if (!(cond)) {                                                   \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                    \
    }                                                                \
  } while (0)

static lumetra_variant text(const char* s) {
  lumetra_variant v;
  memset(&v, 0, sizeof v);
  v.type = LUMETRA_STRING;
  v.s = (char*)s;
  return v;
}

int main(void) {
  lumetra_object* f = NULL;
  CHECK(lumetra_create("lumetra.funcoes", &f) == 0);
  CHECK(f != NULL);
  if (!f) return 1;

  /* A property: its initial value, then written as text and read back. */
  lumetra_variant v;
  CHECK(lumetra_get(f, "CP_id_UsaDepartamento", &v) == 0);
  CHECK(v.type == LUMETRA_STRING && strcmp(v.s, "N") == 0);
  lumetra_variant_clear(&v);
  lumetra_variant three = text("3");
  CHECK(lumetra_set(f, "CP_id_UtilizaFonteRecurso", &three) == 0);
  CHECK(lumetra_get(f, "cp_id_utilizafonterecurso", &v) == 0);
  CHECK(v.type == LUMETRA_INTEGER && v.i == 3);
  lumetra_variant abc = text("abc");
  CHECK(lumetra_set(f, "CP_id_UtilizaFonteRecurso", &abc) == 13);
  CHECK(lumetra_last_error_number() == 13);

  /* A method with a by-reference argument that it leaves as it was. */
  lumetra_variant arg = text("O'Brien");
  lumetra_variant result;
  CHECK(lumetra_call(f, "trataParametrosString", &arg, 1, &result) == 0);
  CHECK(result.type == LUMETRA_STRING && strcmp(result.s, "O''Brien") == 0);
  CHECK(arg.type == LUMETRA_STRING && strcmp(arg.s, "O'Brien") == 0);
  lumetra_variant_clear(&result);
  CHECK(lumetra_last_error_number() == 0);

  /* Errors: a number, and a description naming what was not found. */
  lumetra_object* none = NULL;
  CHECK(lumetra_create("Lumetra.Nada", &none) == 429);
  CHECK(none == NULL);
  CHECK(strstr(lumetra_last_error_description(), "Lumetra.Nada") != NULL);
  CHECK(lumetra_call(f, "Voa", NULL, 0, NULL) == 438);
  CHECK(strstr(lumetra_last_error_description(), "Funcoes.Voa") != NULL);
  CHECK(lumetra_call(f, "trataParametrosString", NULL, 0, NULL) == 449);
  CHECK(lumetra_call(f, "trataParametrosString", NULL, 1, NULL) == 5);
  CHECK(lumetra_call(NULL, "x", NULL, 0, NULL) == 91);

  lumetra_release(f);
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
