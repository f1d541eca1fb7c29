#pragma once
// SHA-256 (OpenSSL) and the hex text that names a digest.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scores {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::span<const uint8_t> bytes);
inline Sha256Digest Sha256(const std::string& text) {
    return Sha256({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// Lower-case hex, two digits a byte.
std::string HexText(std::span<const uint8_t> bytes);
// The bytes lower-case hex text stands for; nothing for any other text.
std::optional<std::vector<uint8_t>> HexBytes(const std::string& text);

} // namespace scores
