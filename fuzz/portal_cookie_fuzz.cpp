// The Cookie header is the visitor's to write: the sign-in's user and token
// and the navigation history are read from it. Any header gives a text for
// each; a cookie the stand-in set (its value through the component's URL
// encoder) reads back as it was, wherever it stands among others; and a
// token read from it matches the token the sign-in made only when it is
// that token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/encoders.h"
#include "platform/crypt/password_record.h"
#include "tools/portal/request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string header(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"lumetra_usuario", "lumetra_token", "lumetra_historico"}) (void)portal::cookie(header, name);

  // The input split in two: a user name and a token value; the header holds
  // them among the visitor's own cookies.
  size_t half = size / 2;
  std::string user = header.substr(0, half), token = header.substr(half);
  std::string set = "x_lumetra_usuario=1; lumetra_usuario=" + lumetra::url_value(user) +
                    "; lumetra_token=" + lumetra::url_value(token) + "; lumetra_usuario=outro";
  if (portal::cookie(set, "lumetra_usuario") != user || portal::cookie(set, "lumetra_token") != token) std::abort();

  static const std::string key(32, 'k');
  std::string signed_token = lumetra::crypt::sign_token(key, user, "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
  if (lumetra::crypt::same_token(portal::cookie(set, "lumetra_token"), signed_token) != (token == signed_token))
    std::abort();
  return 0;
}
