// Password records of the portal users and the tokens a sign-in hands out,
// over libsodium. A record is the standard Argon2id string of the password
// ("$argon2id$v=19$m=65536,t=2,p=1$salt$hash"); a token is "v1." and the
// unpadded base64url HMAC-SHA-256, under the installation's token key, of
// "v1", the user name and the record, NUL between them. A token therefore
// stays valid until the password, the name or the row changes, and cannot
// be made without the key.
//
// Verifying or writing a record takes the memory its parameters name, so
// at most auth.max_verifications (default: the number of cores) run at
// once; the others wait their turn.
//
// Thread safety: every function may run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumetra::crypt {

enum class Verdict {
  Match,     // an Argon2 record of this password
  NoMatch,   // an Argon2 record of another password
  NotArgon2  // no Argon2 scheme named: never compared, never matches
};

// Checks `password` against `record` (Argon2id, or Argon2i, each with the
// parameters it names).
Verdict verify_password(std::string_view record, std::string_view password);

// Verifies `password` against a fixed record of no one's password with the
// current parameters, for a sign-in that found no record to verify: it then
// takes as long as one that did, and tells nothing of who has an account.
void verify_no_ones_record(std::string_view password);

// Argon2 computations started since the process began, and the most that
// ran at once since reset_gate_peak (which starts it at those running now).
struct GateStats {
  uint64_t runs = 0;
  size_t peak = 0;
};
GateStats gate_stats();
void reset_gate_peak();

// True when a record that verified should be replaced by a current one: an
// Argon2i record, or Argon2id with other parameters than the current ones.
bool needs_upgrade(std::string_view record);

// A new Argon2id record of `password` with the current (interactive)
// parameters and a fresh salt.
std::string hash_password(std::string_view password);

// The token of `user` holding `record`, signed with `key`.
std::string sign_token(std::string_view key, std::string_view user, std::string_view record);

// Compares two tokens in time independent of their content.
bool same_token(std::string_view a, std::string_view b);

// The token key: the bytes of the file the setting auth.token_key_file
// names, at least 32. Raises an error naming the setting when it is unset,
// unreadable or too short.
std::string token_key();

// Overwrites the characters of `s` before it is dropped.
void wipe(std::string& s);

}  // namespace lumetra::crypt
