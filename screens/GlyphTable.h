#pragma once
// The golden bitmap font of the score and the clock: which image of the library shows which
// character. Only capitals are listed; callers capitalise first.
#include <array>
#include <cstdint>

constexpr int kNoGlyph = -1;

// Character code (Windows-1252) -> image index, or kNoGlyph.
inline constexpr std::array<int16_t, 256> GlyphImages = [] {
    std::array<int16_t, 256> table{};
    table.fill(kNoGlyph);
    for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<int16_t>(c - '0' + 282);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<int16_t>(c - 'A' + 292);
    // Punctuation and signs, images 318 ... 341.
    table[':'] = 318;
    table['!'] = 319;
    table['/'] = 320;
    table['}'] = 321;
    table['{'] = 322;
    table['*'] = 323;
    table['?'] = 324;
    table['['] = 325;
    table[']'] = 326;
    table['('] = 327;
    table[')'] = 328;
    table[';'] = 329;
    table['.'] = 330;
    table['\''] = 331;
    table['-'] = 332;
    table['<'] = 333;
    table['>'] = 334;
    table['%'] = 335;
    table['"'] = 336;
    table['\\'] = 337;
    table[167] = 338; // the section sign in Windows-1252
    table['='] = 339;
    table['$'] = 340;
    table['@'] = 341;
    return table;
}();

// The text line the glyphs are centred in.
constexpr int kGlyphLineHeight = 29;
// How far a character without a glyph moves the pen.
constexpr int kMissingGlyphAdvance = 10;
