// SHA-512 login digests and PBKDF2-HMAC-SHA512 on libcrypto; Argon2id hashes on libsodium.
#include "server/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sodium.h>

namespace server {

namespace {

constexpr std::size_t kMaxSecretBytes = 1u << 20;

unsigned long long memory_bytes(const HashCost& cost) { return static_cast<unsigned long long>(cost.memory_kib) * 1024; }

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;   // thread-safe, and cheap once done
    return ready;
}

bool pbkdf2(std::string_view secret, const std::vector<std::uint8_t>& salt, int iterations,
            std::vector<std::uint8_t>& out) {
    out.assign(slow_hash_bytes, 0);
    return PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha512(),
                             static_cast<int>(out.size()), out.data()) == 1;
}

}  // namespace

std::string sha512_hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha512(), nullptr) != 1) return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

LoginDigests login_digests(std::string_view password, std::string_view user_name, const LoginSalts& salts) {
    std::string first(password);
    first += salts.first;
    std::string second(password);
    second += user_name;
    second += salts.second;
    return {sha512_hex(first), sha512_hex(second)};
}

bool valid_hash_cost(const HashCost& cost) {
    return memory_bytes(cost) >= crypto_pwhash_argon2id_MEMLIMIT_MIN &&
           memory_bytes(cost) <= 4ull << 30 && cost.passes >= crypto_pwhash_argon2id_OPSLIMIT_MIN &&
           cost.passes <= 100;
}

std::optional<SlowHash> make_slow_hash(std::string_view secret, const HashCost& cost) {
    if (!valid_hash_cost(cost) || secret.size() > kMaxSecretBytes || !sodium_ready()) return std::nullopt;
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, secret.data(), secret.size(), cost.passes,
                                   static_cast<std::size_t>(memory_bytes(cost))) != 0)
        return std::nullopt;
    SlowHash h;
    h.encoded = out;
    return h;
}

std::optional<SlowHash> make_pbkdf2_hash(std::string_view secret, int iterations) {
    if (iterations < 1 || secret.size() > kMaxSecretBytes) return std::nullopt;
    SlowHash h;
    h.iterations = iterations;
    h.salt.assign(slow_hash_salt_bytes, 0);
    if (RAND_bytes(h.salt.data(), static_cast<int>(h.salt.size())) != 1) return std::nullopt;
    if (!pbkdf2(secret, h.salt, iterations, h.hash)) return std::nullopt;
    return h;
}

bool verify_slow_hash(std::string_view secret, const SlowHash& stored) {
    if (secret.size() > kMaxSecretBytes) return false;
    if (!stored.is_pbkdf2()) {
        if (stored.encoded.size() >= crypto_pwhash_argon2id_STRBYTES || !sodium_ready()) return false;
        return crypto_pwhash_argon2id_str_verify(stored.encoded.c_str(), secret.data(), secret.size()) == 0;
    }
    if (stored.iterations < 1 || stored.hash.size() != slow_hash_bytes || stored.salt.empty()) return false;
    std::vector<std::uint8_t> computed;
    if (!pbkdf2(secret, stored.salt, stored.iterations, computed)) return false;
    return CRYPTO_memcmp(computed.data(), stored.hash.data(), slow_hash_bytes) == 0;
}

bool needs_rehash(const SlowHash& stored, const HashCost& cost) {
    if (stored.is_pbkdf2()) return true;
    if (!sodium_ready()) return false;
    return crypto_pwhash_argon2id_str_needs_rehash(stored.encoded.c_str(), cost.passes,
                                                   static_cast<std::size_t>(memory_bytes(cost))) != 0;
}

std::string login_secret(const LoginDigests& digests) {
    // A separator that never occurs in hex keeps ("ab","c") and ("a","bc") apart.
    return digests.first + '\n' + digests.second;
}

}  // namespace server
