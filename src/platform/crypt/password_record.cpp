// Argon2 records and signed tokens over libsodium, and the gate that keeps
// the number of Argon2 computations running at once within the setting.
#include "platform/crypt/password_record.h"

#include <sodium.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "platform/settings/settings.h"
#include "platform/variant/error.h"

namespace lumetra::crypt {

namespace {

void ensure_sodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) throw Error(kErrOutOfMemory, "Falha ao iniciar a biblioteca de criptografia");
  });
}

constexpr std::string_view kArgon2id = "$argon2id$";
constexpr std::string_view kArgon2i = "$argon2i$";

// The record as a NUL-terminated text that fits crypto_pwhash_STRBYTES.
bool record_text(std::string_view record, std::string& out) {
  if (record.size() >= crypto_pwhash_STRBYTES || record.find('\0') != std::string_view::npos) return false;
  out.assign(record);
  return true;
}

// At most auth.max_verifications Argon2 computations at once: each takes
// the memory its record names (64 MiB with the current parameters), so a
// burst of sign-ins waits its turn instead of taking the machine's memory.
struct Gate {
  std::mutex mu;
  std::condition_variable turn;
  size_t active = 0;
  GateStats stats;
};

Gate& gate() {
  static Gate g;
  return g;
}

size_t max_at_once() {
  const std::string& v = settings().get("auth.max_verifications");
  if (!v.empty() && v.size() <= 9 && v.find_first_not_of("0123456789") == std::string::npos) {
    return std::max<size_t>(1, std::stoul(v));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

class Turn {
 public:
  Turn() : g_(gate()) {
    size_t limit = max_at_once();
    std::unique_lock<std::mutex> lock(g_.mu);
    g_.turn.wait(lock, [&] { return g_.active < limit; });
    ++g_.active;
    ++g_.stats.runs;
    g_.stats.peak = std::max(g_.stats.peak, g_.active);
  }
  ~Turn() {
    {
      std::lock_guard<std::mutex> lock(g_.mu);
      --g_.active;
    }
    g_.turn.notify_one();
  }
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

 private:
  Gate& g_;
};

// A record of no one's password, with the current parameters: a sign-in
// that finds no record to verify verifies this one, so it takes as long as
// one that does. (Its hash is random bytes; its verdict is never used.)
constexpr std::string_view kNoOnesRecord =
    "$argon2id$v=19$m=65536,t=2,p=1$HjBV+pdbsX2QIYyrt3Ar9A$QcpppO/XuPW4pkmbikYckYd2LxoIMDak9Ml9xLeHyCA";

}  // namespace

GateStats gate_stats() {
  Gate& g = gate();
  std::lock_guard<std::mutex> lock(g.mu);
  return g.stats;
}

void reset_gate_peak() {
  Gate& g = gate();
  std::lock_guard<std::mutex> lock(g.mu);
  g.stats.peak = g.active;
}

void verify_no_ones_record(std::string_view password) {
  (void)verify_password(kNoOnesRecord, password);
}

Verdict verify_password(std::string_view record, std::string_view password) {
  ensure_sodium();
  std::string text;
  bool id = record.starts_with(kArgon2id);
  if ((!id && !record.starts_with(kArgon2i)) || !record_text(record, text)) return Verdict::NotArgon2;
  Turn turn;
  int rc = id ? crypto_pwhash_argon2id_str_verify(text.c_str(), password.data(), password.size())
              : crypto_pwhash_argon2i_str_verify(text.c_str(), password.data(), password.size());
  return rc == 0 ? Verdict::Match : Verdict::NoMatch;
}

bool needs_upgrade(std::string_view record) {
  ensure_sodium();
  std::string text;
  if (!record.starts_with(kArgon2id) || !record_text(record, text)) return true;
  return crypto_pwhash_argon2id_str_needs_rehash(text.c_str(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0;
}

std::string hash_password(std::string_view password) {
  ensure_sodium();
  char out[crypto_pwhash_STRBYTES];
  Turn turn;
  if (crypto_pwhash_argon2id_str(out, password.data(), password.size(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
    throw Error(kErrOutOfMemory, "Memória insuficiente para gerar o registro da senha");
  }
  return out;
}

std::string sign_token(std::string_view key, std::string_view user, std::string_view record) {
  ensure_sodium();
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  static const unsigned char kZero = 0;
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>("v1"), 2);
  crypto_auth_hmacsha256_update(&st, &kZero, 1);
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(user.data()), user.size());
  crypto_auth_hmacsha256_update(&st, &kZero, 1);
  crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(record.data()), record.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&st, mac);
  char b64[sodium_base64_ENCODED_LEN(crypto_auth_hmacsha256_BYTES, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(b64, sizeof b64, mac, sizeof mac, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(&st, sizeof st);
  return std::string("v1.") + b64;
}

bool same_token(std::string_view a, std::string_view b) {
  ensure_sodium();
  // The length of a token is public; its bytes are not.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string token_key() {
  const std::string& file = settings().get("auth.token_key_file");
  auto fail = [&]() -> Error {
    return Error(kErrInvalidCall, "A configuração 'auth.token_key_file' deve nomear um arquivo legível com pelo "
                                  "menos 32 bytes de chave");
  };
  if (file.empty()) throw fail();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw fail();
  std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (key.size() < 32) {
    wipe(key);
    throw fail();
  }
  return key;
}

void wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

}  // namespace lumetra::crypt
