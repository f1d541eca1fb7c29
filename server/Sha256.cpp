/*
 * Computes SHA-256 digests with OpenSSL's one-shot call and converts bytes to lower-case hex text
 * and back, HexBytes undoing what HexText writes.
 */
#include "server/Sha256.h"

#include <openssl/evp.h>

namespace scores {

Sha256Digest Sha256(std::span<const uint8_t> bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string HexText(std::span<const uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        // The high half comes first: 79 is 0x4f and becomes "4f".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// Upper-case digits are refused, so bytes have a single accepted spelling. Empty text gives an
// empty vector, not nothing.
std::optional<std::vector<uint8_t>> HexBytes(const std::string& text) {
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = digit(text[2 * i]), low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "4f" gives 4 and 15, and 4 << 4 | 15 is 79.
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return bytes;
}

} // namespace scores
