#pragma once
// Variable-length integers as the recordings store them: seven bits a byte, lowest first, the
// top bit set on every byte but the last (LEB128). Signed values are zigzag-coded first, so
// that small magnitudes of either sign stay short.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace recording {

inline void PutVarUint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

inline void PutVarInt(std::vector<uint8_t>& out, int64_t value) {
    PutVarUint(out, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

// Reads from bytes[at...]; false when the bytes end first or the value needs more than 64 bits.
inline bool GetVarUint(const std::vector<uint8_t>& bytes, size_t& at, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size()) return false;
        const uint8_t byte = bytes[at++];
        const uint64_t bits = byte & 0x7F;
        if (shift == 63 && bits > 1) return false;
        value |= bits << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

inline bool GetVarInt(const std::vector<uint8_t>& bytes, size_t& at, int64_t& value) {
    uint64_t zigzag = 0;
    if (!GetVarUint(bytes, at, zigzag)) return false;
    value = static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
    return true;
}

} // namespace recording
