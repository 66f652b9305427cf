// Password handling of the server: the two login digests the client sends (SHA-512, lower-case hex),
// and the slow salted hash under which the server keeps them: Argon2id in the self-describing string
// that libsodium's crypto_pwhash_str writes and reads, for every hash made now; PBKDF2-HMAC-SHA512 records of earlier servers are
// still verified and replaced at their next login. The server never stores or logs a plain password
// or a plain digest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The two salts shared with the client: `first` already decoded from its Base64 form, `second` as is.
struct LoginSalts {
    std::string first;
    std::string second;
};

struct LoginDigests {
    std::string first;   // sha512(password + first salt), 128 lower-case hex digits
    std::string second;  // sha512(password + user name + second salt)
};

// SHA-512 of the bytes, as 128 lower-case hex digits.
std::string sha512_hex(std::string_view bytes);

// The digests a client computes for this password and user name (over the UTF-8 bytes).
LoginDigests login_digests(std::string_view password, std::string_view user_name, const LoginSalts& salts);

// The cost of a new Argon2id hash: memory in KiB and passes over it (one lane). The default is the
// usual 19 MiB and 2 passes; tests use the least libsodium allows.
struct HashCost {
    std::uint32_t memory_kib = 19 * 1024;
    std::uint32_t passes = 2;
};
inline constexpr HashCost cheapest_hash_cost{8, 1};
bool valid_hash_cost(const HashCost& cost);

// A slow hash as stored. Argon2id: `encoded` holds the whole record ("$argon2id$v=19$m=...,t=...,p=1$
// salt$hash"). A PBKDF2 record of an earlier server has `encoded` empty and its salt, rounds and
// 64-byte result.
struct SlowHash {
    std::string encoded;
    std::vector<std::uint8_t> salt;
    int iterations = 0;
    std::vector<std::uint8_t> hash;

    bool is_pbkdf2() const { return encoded.empty(); }
};

inline constexpr std::size_t slow_hash_salt_bytes = 16;
inline constexpr std::size_t slow_hash_bytes = 64;

// Argon2id of the secret with a fresh random 16-byte salt and a 32-byte result; nullopt when the cost
// is out of range or the memory cannot be had.
std::optional<SlowHash> make_slow_hash(std::string_view secret, const HashCost& cost);

// PBKDF2-HMAC-SHA512 as earlier servers stored it, with a fresh random 16-byte salt; for tests and
// benchmarks of old records. nullopt when iterations is below 1 or the KDF fails.
std::optional<SlowHash> make_pbkdf2_hash(std::string_view secret, int iterations);

// Recomputes the hash of either kind from what is stored and compares in constant time.
bool verify_slow_hash(std::string_view secret, const SlowHash& stored);

// Whether a stored hash should be made again at cost once its secret is known: every PBKDF2 record,
// and Argon2id records of another cost.
bool needs_rehash(const SlowHash& stored, const HashCost& cost);

// The secret kept behind the slow hash for an account: both digests, so that a login must present both.
std::string login_secret(const LoginDigests& digests);

}  // namespace server
