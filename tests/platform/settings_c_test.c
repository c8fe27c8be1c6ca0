/* A bad settings file through the C interface: every creation fails with
 * number 5 and a description naming the key, the file and the line, until
 * the file is mended. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "lumetra/lumetra.h"

/* CHECK adds to this instead of stopping, so every case runs and main turns the total into the
   exit status. */
static int failures = 0;

/* The do/while(0) wrapper makes a use with its semicolon one statement. The description is fetched
   after `cond` has run, so it can show the error that call left. */
#define CHECK(cond, what)                                                           \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      fprintf(stderr, "%s:%d: %s: check failed: %s [%s]\n", __FILE__, __LINE__, what, #cond, \
              lumetra_last_error_description());                                    \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

int main(void) {
  /* mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
     to a literal. */
  char dir[] = "/tmp/lumetra-settings-c-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  char conf[256], missing[256], line[600], wanted[600];
  snprintf(conf, sizeof conf, "%s/lumetra.conf", dir);
  snprintf(missing, sizeof missing, "%s/nao-existe", dir);
  setenv("LUMETRA_CONFIG", conf, 1);

  struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"driver", "postgres"}, {"warehouse", missing}, {"db.password_file", missing},
      {"db.timeout", "0"},    {"db.timeout", "1.5"},  {"odbc.port", "70000"},
      {"db.diagnostics", "1"},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    FILE* f = fopen(conf, "w");
    if (!f) return 1;
    fprintf(f, "# line 1\n%s = %s\n", cases[i].key, cases[i].value);
    fclose(f);
    lumetra_object* obj = NULL;
    int32_t rc = lumetra_create("Lumetra.Funcoes", &obj);
    CHECK(rc == 5, cases[i].key);
    CHECK(obj == NULL, cases[i].key);
    CHECK(lumetra_last_error_number() == 5, cases[i].key);
    snprintf(wanted, sizeof wanted, "Valor inválido para '%s' no arquivo %s, linha 2: ", cases[i].key, conf);
    /* Compares only the length of `wanted`; the reason that follows "linha 2: " differs by key and
       is left open. */
    CHECK(strncmp(lumetra_last_error_description(), wanted, strlen(wanted)) == 0, cases[i].key);
    lumetra_release(obj);
  }

  /* Mended: the next creation works. */
  FILE* f = fopen(conf, "w");
  if (!f) return 1;
  /* Same process and same path as the failures above, so a failed load must not be remembered. */
  snprintf(line, sizeof line, "warehouse = %s\ndb.timeout = 30\nodbc.port = 1433\n", dir);
  fputs(line, f);
  fclose(f);
  lumetra_object* obj = NULL;
  CHECK(lumetra_create("Lumetra.Funcoes", &obj) == 0, "mended");
  CHECK(obj != NULL, "mended");
  lumetra_release(obj);

  /* rmdir removes only an empty directory, so the file goes first. */
  unlink(conf);
  rmdir(dir);
  if (failures) fprintf(stderr, "%d check(s) failed\n", failures);
  return failures ? 1 : 0;
}
