// SHA-512 login digests and PBKDF2-HMAC-SHA512 on libcrypto; Argon2id on libargon2 in memory that
// each thread keeps, in libsodium's string form (libsodium parses it and supplies the salt).
#include "server/password_hash.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sodium.h>

#include <charconv>
#include <memory>
#include <new>

namespace server {

namespace {

// Checked before any hashing; it also keeps the later casts of the secret's size to int and
// uint32_t exact.
constexpr std::size_t kMaxSecretBytes = 1u << 20;
constexpr std::size_t kArgonSaltBytes = 16;   // as libsodium's crypto_pwhash_argon2id_str
constexpr std::size_t kArgonHashBytes = 32;
constexpr std::size_t kMaxArgonPartBytes = 64;   // salts and results read back from a record
constexpr std::size_t kMinArgonHashBytes = 16;

// Each thread hashes in the memory of its previous hash. Mapping and unmapping 19 MiB for every
// hash (libsodium's way) makes the hash threads of one process queue for the kernel's address-space
// lock and TLB shootdowns: eight threads hashed at a third of the rate of eight processes. libargon2
// wipes the memory before it hands it back here.
struct ThreadArena {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};
thread_local ThreadArena arena;

int arena_allocate(std::uint8_t** memory, std::size_t bytes) {
    // The block grows but does not shrink, so a cheaper hash reuses a larger one. The old block is
    // freed before the new one is requested, so the two are not held together, and size 0 makes
    // the next call try again after a failed allocation.
    if (arena.size < bytes) {
        arena.bytes.reset();
        arena.size = 0;
        arena.bytes.reset(new (std::nothrow) std::uint8_t[bytes]);
        if (!arena.bytes) return ARGON2_MEMORY_ALLOCATION_ERROR;
        arena.size = bytes;
    }
    *memory = arena.bytes.get();
    return ARGON2_OK;
}
// Does nothing on purpose: the block belongs to the thread's arena and waits there for the next
// hash.
void arena_release(std::uint8_t*, std::size_t) {}

// Argon2id (version 19, one lane) of the secret into out.
bool argon2id(std::string_view secret, const std::vector<std::uint8_t>& salt, const HashCost& cost,
              std::vector<std::uint8_t>& out) {
    argon2_context c{};
    c.out = out.data();
    // The caller sizes out beforehand. Argon2 mixes the output length into the result, so a check
    // must ask for the length of the stored hash, not a longer one cut short.
    c.outlen = static_cast<std::uint32_t>(out.size());
    // The C struct has no const pointers. The default flags do not ask libargon2 to clear the
    // password, so the caller's bytes stay as they are.
    c.pwd = reinterpret_cast<std::uint8_t*>(const_cast<char*>(secret.data()));
    c.pwdlen = static_cast<std::uint32_t>(secret.size());
    c.salt = const_cast<std::uint8_t*>(salt.data());
    c.saltlen = static_cast<std::uint32_t>(salt.size());
    c.t_cost = cost.passes;
    c.m_cost = cost.memory_kib;
    c.lanes = 1;
    c.threads = 1;
    c.version = ARGON2_VERSION_13;
    c.allocate_cbk = arena_allocate;
    c.free_cbk = arena_release;
    c.flags = ARGON2_DEFAULT_FLAGS;
    return argon2_ctx(&c, Argon2_id) == ARGON2_OK;
}

std::string base64(const std::vector<std::uint8_t>& bytes) {
    // The macro counts the terminating zero: 16 bytes give 22 characters and a length of 23, cut
    // back to 22 below.
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    out.resize(out.size() - 1);   // the terminator
    return out;
}

bool unbase64(std::string_view text, std::vector<std::uint8_t>& out) {
    // The fixed buffer is also the upper limit: a part that decodes to more than
    // kMaxArgonPartBytes fails.
    out.assign(kMaxArgonPartBytes, 0);
    std::size_t n = 0;
    const char* end = nullptr;
    // With an end pointer given, libsodium stops at the first character outside the alphabet and
    // still reports success, so end has to be compared with the end of the text.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &n, &end,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        end != text.data() + text.size())
        return false;
    out.resize(n);
    return true;
}

// Reads "<digits>" up to the next character and moves past it; false unless that character follows.
bool read_number(std::string_view& text, char next, std::uint32_t& value) {
    // For an unsigned value from_chars takes no sign and no leading space, and reports a number
    // beyond 32 bits as an error.
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || p == text.data() || p == text.data() + text.size() || *p != next) return false;
    // The extra 1 drops the separator: from "19456,t=2" six characters go and "t=2" is left.
    text.remove_prefix(static_cast<std::size_t>(p - text.data()) + 1);
    return true;
}

// "$argon2id$v=19$m=<kib>,t=<passes>,p=1$<salt>$<hash>" with Base64 parts without padding.
struct ArgonRecord {
    HashCost cost;
    std::vector<std::uint8_t> salt, hash;
};
bool parse_argon_record(std::string_view text, ArgonRecord& r) {
    constexpr std::string_view head = "$argon2id$v=19$m=";
    if (!text.starts_with(head)) return false;
    text.remove_prefix(head.size());
    std::uint32_t lanes = 0;
    if (!read_number(text, ',', r.cost.memory_kib) || !text.starts_with("t=")) return false;
    text.remove_prefix(2);
    if (!read_number(text, ',', r.cost.passes) || !text.starts_with("p=")) return false;
    text.remove_prefix(2);
    // argon2id computes with one lane, so a record with another count could not be reproduced. The
    // cost is checked here, before a record's numbers decide how much memory is allocated.
    if (!read_number(text, '$', lanes) || lanes != 1 || !valid_hash_cost(r.cost)) return false;
    // The hash runs to the end of the text; a further '$' in it is not Base64 and makes unbase64
    // fail.
    const std::size_t dollar = text.find('$');
    if (dollar == std::string_view::npos || !unbase64(text.substr(0, dollar), r.salt) ||
        !unbase64(text.substr(dollar + 1), r.hash))
        return false;
    return r.salt.size() >= ARGON2_MIN_SALT_LENGTH && r.hash.size() >= kMinArgonHashBytes;
}

// Widened before multiplying: 4194304 KiB is 2^32 bytes, which would wrap to 0 in 32 bits.
unsigned long long memory_bytes(const HashCost& cost) { return static_cast<unsigned long long>(cost.memory_kib) * 1024; }

bool sodium_ready() {
    // sodium_init answers 1 when it had already run, so only a negative result is a failure; that
    // result is kept for the life of the process.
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
        // High half first: byte 0xa3 becomes "a3".
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

// The order of the parts must stay the same as in the client, or its digests no longer match. The
// user name in the second digest makes it differ between users with the same password.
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
    std::vector<std::uint8_t> salt(kArgonSaltBytes), hash(kArgonHashBytes);
    randombytes_buf(salt.data(), salt.size());
    if (!argon2id(secret, salt, cost, hash)) return std::nullopt;
    SlowHash h;
    // parse_argon_record expects just this order and these separators; change both together.
    h.encoded = "$argon2id$v=19$m=" + std::to_string(cost.memory_kib) + ",t=" + std::to_string(cost.passes) + ",p=1$" +
                base64(salt) + "$" + base64(hash);
    return h;
}

std::optional<SlowHash> make_pbkdf2_hash(std::string_view secret, int iterations) {
    if (iterations < 1 || secret.size() > kMaxSecretBytes) return std::nullopt;
    SlowHash h;
    // encoded stays empty, which is what marks the record as PBKDF2.
    h.iterations = iterations;
    h.salt.assign(slow_hash_salt_bytes, 0);
    if (RAND_bytes(h.salt.data(), static_cast<int>(h.salt.size())) != 1) return std::nullopt;
    if (!pbkdf2(secret, h.salt, iterations, h.hash)) return std::nullopt;
    return h;
}

bool verify_slow_hash(std::string_view secret, const SlowHash& stored) {
    if (secret.size() > kMaxSecretBytes) return false;
    if (!stored.is_pbkdf2()) {
        ArgonRecord r;
        // STRBYTES includes the terminator, so a string of that length is already too long.
        if (stored.encoded.size() >= crypto_pwhash_argon2id_STRBYTES || !sodium_ready() ||
            !parse_argon_record(stored.encoded, r))
            return false;
        std::vector<std::uint8_t> computed(r.hash.size());
        // The comparison runs only after a successful hash, and its time does not depend on where
        // the bytes differ.
        return argon2id(secret, r.salt, r.cost, computed) &&
               CRYPTO_memcmp(computed.data(), r.hash.data(), computed.size()) == 0;
    }
    // The length test must come before the comparison below, which reads slow_hash_bytes from the
    // stored hash.
    if (stored.iterations < 1 || stored.hash.size() != slow_hash_bytes || stored.salt.empty()) return false;
    std::vector<std::uint8_t> computed;
    if (!pbkdf2(secret, stored.salt, stored.iterations, computed)) return false;
    return CRYPTO_memcmp(computed.data(), stored.hash.data(), slow_hash_bytes) == 0;
}

bool needs_rehash(const SlowHash& stored, const HashCost& cost) {
    if (stored.is_pbkdf2()) return true;
    if (!sodium_ready()) return false;
    // libsodium answers 1 for another cost and -1 for a string it cannot read; both count as
    // needing a new hash.
    return crypto_pwhash_argon2id_str_needs_rehash(stored.encoded.c_str(), cost.passes,
                                                   static_cast<std::size_t>(memory_bytes(cost))) != 0;
}

// Existing hashes were made over this form, so another order or separator would stop them from
// verifying.
std::string login_secret(const LoginDigests& digests) {
    // A separator that never occurs in hex keeps ("ab","c") and ("a","bc") apart.
    return digests.first + '\n' + digests.second;
}

}  // namespace server
