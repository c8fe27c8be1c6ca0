/* Drives the component from C through include/lumetra/lumetra.h, as a host
 * in another language would: create, set and get a property, call a method
 * with a by-reference argument, and read the errors back. */
#include <stdio.h>
#include <stdlib.h>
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

  /* A text given by value goes into the call, and stays the host's. */
  {
    const char* given = "Ação";
    lumetra_variant a = text(given);
    lumetra_variant r;
    CHECK(lumetra_call(f, "removeAcentos", &a, 1, &r) == 0);
    CHECK(r.type == LUMETRA_STRING && strcmp(r.s, "Acao") == 0);
    CHECK(a.type == LUMETRA_STRING && a.s == given && strcmp(a.s, "Ação") == 0);
    lumetra_variant_clear(&r);
  }

  /* A method with a by-reference argument that it leaves as it was. */
  lumetra_variant arg = text("O'Brien");
  lumetra_variant result;
  CHECK(lumetra_call(f, "trataParametrosString", &arg, 1, &result) == 0);
  CHECK(result.type == LUMETRA_STRING && strcmp(result.s, "O''Brien") == 0);
  CHECK(arg.type == LUMETRA_STRING && strcmp(arg.s, "O'Brien") == 0);
  lumetra_variant_clear(&result);
  CHECK(lumetra_last_error_number() == 0);

  /* A text of a long page's size comes back whole (the library lends it) and
   * goes back to the library when freed, by either call; the next call
   * writes into what came back and reads the same. */
  {
    size_t n = (size_t)6 << 20, quotes = 0;
    char* big = malloc(n + 1);
    char* expected = malloc(2 * n + 1);
    size_t e = 0;
    for (size_t i = 0; i < n; ++i) {
      big[i] = i % 100 == 0 ? '\'' : 'a';
      expected[e++] = big[i];
      if (big[i] == '\'') {
        expected[e++] = '\'';
        ++quotes;
      }
    }
    big[n] = expected[e] = 0;
    for (int round = 0; round < 2; ++round) {
      lumetra_variant a = text(big);
      CHECK(lumetra_call(f, "trataParametrosString", &a, 1, &result) == 0);
      CHECK(result.type == LUMETRA_STRING && strlen(result.s) == n + quotes && strcmp(result.s, expected) == 0);
      if (round == 0) {
        lumetra_variant_clear(&result);
        CHECK(result.type == LUMETRA_EMPTY && result.s == NULL);
      } else {
        lumetra_free(result.s);
      }
    }
    free(expected);
    free(big);
  }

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
