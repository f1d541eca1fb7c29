#pragma once
// The outline font as the game embeds it: a TrueType font with the outlines of only those
// characters the game can draw. The game sets each character's glyph by its advance, without
// kerning or shaping (engine/GKFont.cpp), so the tables for those (GPOS, GSUB, GDEF, kern) and
// the glyph names go too. Everything else stays byte for byte, the hinting included, and glyphs
// keep their numbers: a glyph that stays renders exactly as in the whole font.
#include <cstdint>
#include <span>
#include <vector>

// The font with the outlines of `codePoints`' glyphs, the glyphs they are composed of and the
// missing-character glyph; every other glyph empty. Raises std::runtime_error for a file that
// is not a TrueType font this understands.
std::vector<uint8_t> SubsetTrueTypeFont(std::span<const uint8_t> font,
                                        std::span<const char32_t> codePoints);
