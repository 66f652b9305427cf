// runtime/crypto.cpp: Base64 and SHA-512 through OpenSSL's libcrypto, and form encoding.
#include "runtime/platform.h"

#include <openssl/evp.h>

#include <vector>

namespace rt {

// Converts byte strings to text and back: Base64 in both directions, form encoding, and a SHA-512
// digest written as lowercase hex. The functions keep no state between calls and do not call one
// another. Where the library or the input check fails, the result is an empty string.
std::string base64_encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock also writes a NUL: 4
    // bytes need 4 * 2 + 1 = 9. The resize below cuts the NUL off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string base64_decode(std::string_view text) {
    // Blanks and line breaks are allowed between groups; anything else must be the alphabet.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!ok) return {};
        clean.push_back(c);
    }
    if (clean.empty()) return {};
    // Restore missing padding, as many encoders leave it off.
    if (clean.size() % 4 == 1) return {};
    while (clean.size() % 4 != 0) clean.push_back('=');
    // '=' only at the very end, at most two.
    const size_t first_pad = clean.find('=');
    if (first_pad != std::string::npos) {
        if (clean.size() - first_pad > 2) return {};
        for (size_t i = first_pad; i < clean.size(); ++i)
            if (clean[i] != '=') return {};
    }
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return {};
    // "TQ" was padded to "TQ==", which decodes to 3 bytes; taking off its 2 pads leaves the one
    // byte "M".
    size_t len = static_cast<size_t>(n);
    // EVP_DecodeBlock counts padding as zero bytes.
    if (first_pad != std::string::npos) len -= clean.size() - first_pad;
    out.resize(len);
    return out;
}

// Works on bytes, so a two-byte UTF-8 letter becomes two escapes. The loop variable is unsigned to
// keep c >> 4 within 0..15 for bytes above 127.
std::string form_encode(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// The 64 digest bytes give 128 hex digits, for empty input too.
std::string sha512_hex(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha512(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[md[i] >> 4]);
        out.push_back(hex[md[i] & 15]);
    }
    return out;
}

} // namespace rt
