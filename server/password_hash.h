// Password handling of the server: the two login digests the client sends (SHA-512, lower-case hex),
// and the slow salted hash (PBKDF2-HMAC-SHA512) under which the server keeps them. The server never
// stores or logs a plain password or a plain digest.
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

// A slow hash as stored: the salt, the iteration count it was made with, and the 64-byte result.
struct SlowHash {
    std::vector<std::uint8_t> salt;
    int iterations = 0;
    std::vector<std::uint8_t> hash;
};

inline constexpr std::size_t slow_hash_salt_bytes = 16;
inline constexpr std::size_t slow_hash_bytes = 64;

// PBKDF2-HMAC-SHA512 of the secret with a fresh random 16-byte salt; nullopt when the random source or
// the KDF fails, or iterations is below 1.
std::optional<SlowHash> make_slow_hash(std::string_view secret, int iterations);

// Recomputes the hash with the stored salt and iterations and compares in constant time.
bool verify_slow_hash(std::string_view secret, const SlowHash& stored);

// The secret kept behind the slow hash for an account: both digests, so that a login must present both.
std::string login_secret(const LoginDigests& digests);

}  // namespace server
