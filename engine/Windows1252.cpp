#include "engine/Windows1252.h"

#include <array>

namespace engine {

namespace {

// Code points of Windows-1252 0x80 ... 0x9F.
constexpr std::array<char16_t, 32> kHighCodePoints = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

char32_t Windows1252CodePoint(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighCodePoints[byte - 0x80] : byte;
}

uint8_t CodePointToWindows1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<uint8_t>(codePoint);
    // The C1 code points of the unassigned bytes are controls, not characters.
    if (codePoint < 0xA0) return 0;
    for (size_t i = 0; i < kHighCodePoints.size(); ++i)
        if (kHighCodePoints[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    return 0;
}

std::vector<uint8_t> Utf8ToWindows1252(const char* utf8) {
    std::vector<uint8_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t cp;
        int extra;
        if (*p < 0x80) {
            cp = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p; // a stray continuation byte
            continue;
        }
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (!valid) continue;
        if (const uint8_t c = CodePointToWindows1252(cp); c != 0) out.push_back(c);
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) continue;
        int extra = 0;
        char32_t cp = 0, lowest = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, lowest = 0x10000;
        } else {
            return false; // a continuation byte without its lead, or no lead at all
        }
        if (end - p < extra) return false;
        for (int i = 0; i < extra; ++i, ++p) {
            if ((*p & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (*p & 0x3F);
        }
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

std::string Utf8OrWindows1252ToWindows1252(std::string_view text) {
    if (!IsUtf8(text)) return std::string(text);
    const std::vector<uint8_t> bytes = Utf8ToWindows1252(std::string(text).c_str());
    return std::string(bytes.begin(), bytes.end());
}

std::string Windows1252ToUtf8(const std::string& windows1252) {
    std::string utf8;
    for (const char byte : windows1252)
        AppendUtf8(utf8, Windows1252CodePoint(static_cast<uint8_t>(byte)));
    return utf8;
}

} // namespace engine
