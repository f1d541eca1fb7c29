#pragma once
// SHA-256 (OpenSSL) and the hex text that names a digest.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace scores {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(std::span<const uint8_t> bytes);
inline Sha256Digest Sha256(const std::string& text) {
    return Sha256({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// Lower-case hex, two digits a byte.
std::string HexText(std::span<const uint8_t> bytes);

} // namespace scores
