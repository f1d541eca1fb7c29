#pragma once
// Library streams as an outside reader sees them: little-endian bytes written by hand, and a
// library's stream saved to or loaded from a string.
#include <cstdint>
#include <sstream>
#include <string>

namespace testing_support {

struct Bytes {
    std::string data;
    Bytes& u8(uint8_t v) {
        data.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& text(const std::string& s) {
        data += s;
        return *this;
    }
    Bytes& zeros(size_t n) {
        data.append(n, '\0');
        return *this;
    }
};

template <class Library> std::string Saved(const Library& library) {
    std::ostringstream out;
    library.SaveToStream(out);
    return out.str();
}

template <class Library> void Load(Library& library, const std::string& bytes) {
    std::istringstream in(bytes);
    library.LoadFromStream(in);
}

inline void Patch32(std::string& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

} // namespace testing_support
