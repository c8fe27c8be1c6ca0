/* The C interface of liblumetra: create a public class by programmatic
 * identifier, read and write its properties, call its methods by name with
 * an array of variants, release it. Any host language that can load a C
 * library can drive the component through these calls.
 *
 * Every call returns 0 on success or the error's number; the last error's
 * number and description on the calling thread are kept until the next call.
 * Texts are UTF-8. Objects are used on the thread that created them.
 *
 * A text the library returns is freed with lumetra_variant_clear or
 * lumetra_free, never with free(): a long text (a report page) is lent
 * without a copy, and freeing it hands its room back for the next page
 * written on that thread. */
#ifndef LUMETRA_LUMETRA_H
#define LUMETRA_LUMETRA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Variant kinds: the host language's type codes. */
enum lumetra_type {
  LUMETRA_EMPTY = 0,
  LUMETRA_NULL = 1,
  LUMETRA_INTEGER = 2,   /* 16-bit, in i */
  LUMETRA_LONG = 3,      /* 32-bit, in i */
  LUMETRA_DOUBLE = 5,    /* in d */
  LUMETRA_CURRENCY = 6,  /* value * 10000, in i */
  LUMETRA_DATE = 7,      /* days since 1899-12-30, in d */
  LUMETRA_STRING = 8,    /* in s */
  LUMETRA_OBJECT = 9,    /* in o */
  LUMETRA_BOOLEAN = 11,  /* 0 or 1, in i */
  LUMETRA_DECIMAL = 14,  /* passed as its text, in s */
  LUMETRA_LONGLONG = 20  /* in i */
};

typedef struct lumetra_object lumetra_object;

typedef struct lumetra_variant {
  int32_t type;
  int64_t i;
  double d;
  char* s;
  lumetra_object* o;
} lumetra_variant;

/* Creates an object of the class `progid` ("Lumetra.Funcoes"). The
 * installation's settings are read first: with a bad settings file every
 * creation fails, and the last error's description names the key, the file
 * and the line. */
int32_t lumetra_create(const char* progid, lumetra_object** out);
/* Releases an object (and the reference held by a variant). */
void lumetra_release(lumetra_object* obj);

/* Reads a property into `out`; free it with lumetra_variant_clear. */
int32_t lumetra_get(lumetra_object* obj, const char* name, lumetra_variant* out);
/* Writes a property. */
int32_t lumetra_set(lumetra_object* obj, const char* name, const lumetra_variant* value);
/* Calls a method. By-reference arguments are written back into `args`: such
 * an argument then holds a text or object owned by the library, which the
 * caller frees with lumetra_variant_clear (the caller's own text is not
 * freed). `result` may be NULL. */
int32_t lumetra_call(lumetra_object* obj, const char* name, lumetra_variant* args, int32_t nargs,
                     lumetra_variant* result);

/* Frees what the library put in a variant and sets it Empty. */
void lumetra_variant_clear(lumetra_variant* v);
/* Frees a text the library returned. */
void lumetra_free(char* text);

/* The last error on this thread: its number (0 for none) and description. */
int32_t lumetra_last_error_number(void);
const char* lumetra_last_error_description(void);

#ifdef __cplusplus
}
#endif

#endif
