/*
 * Reads the font's table directory, turns the wanted characters into glyph numbers through cmap,
 * and follows composite glyphs until no new component turns up. It then rebuilds glyf and loca
 * from the kept outlines, copies or drops the other tables, and writes a new file with fresh
 * offsets and checksums. Reads of the font go through a bounds-checked reader, so a truncated
 * table raises an exception. Because cmap is copied unchanged, a character left out still maps to
 * its old glyph number, which now has no outline.
 */
#include "assets/FontSubset.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// TrueType's numbers are big-endian.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

    uint16_t U16(size_t at) const {
        Need(at, 2);
        return static_cast<uint16_t>(FBytes[at] << 8 | FBytes[at + 1]);
    }
    uint32_t U32(size_t at) const { return uint32_t{U16(at)} << 16 | U16(at + 2); }
    std::span<const uint8_t> Bytes(size_t at, size_t count) const {
        Need(at, count);
        return FBytes.subspan(at, count);
    }
    size_t Size() const { return FBytes.size(); }

  private:
    void Need(size_t at, size_t count) const {
        // Testing the start first keeps the subtraction from wrapping, and at + count, which could
        // overflow, is never formed. With 12 bytes, 4 at position 10 fail since 4 > 2; zero bytes
        // at position 12 pass, as an empty last glyph needs.
        if (at > FBytes.size() || count > FBytes.size() - at)
            throw std::runtime_error("the font ends inside one of its tables");
    }
    // A view, not a copy: the font's bytes must outlive the reader and the spans it hands out.
    std::span<const uint8_t> FBytes;
};

// Overwrites in place, so the vector must already reach past the two bytes. Bits above the low 16
// are dropped.
void PutU16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value);
}
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    PutU16(out, at, value >> 16);
    PutU16(out, at + 2, value & 0xFFFF);
}

// A table's four letters as the number the directory holds.
constexpr uint32_t Tag(std::string_view name) {
    // Needs four characters: "head" gives 0x68656164. The casts through uint8_t keep a negative
    // char from spreading its sign bits.
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
}

// Adds big-endian words modulo 2^32, with zeros for bytes missing at the end: 00 00 00 01 02 gives
// 1 + 0x02000000 = 0x02000001.
uint32_t Checksum(std::span<const uint8_t> table) {
    uint32_t sum = 0;
    for (size_t i = 0; i < table.size(); i += 4) {
        uint32_t word = 0;
        for (size_t b = 0; b < 4; ++b) word = word << 8 | (i + b < table.size() ? table[i + b] : 0);
        sum += word;
    }
    return sum;
}

// Tables only shaping, kerning between pairs, glyph names or font editors read.
bool Dropped(uint32_t tag) {
    for (const std::string_view name : {"GPOS", "GSUB", "GDEF", "kern", "FFTM", "DSIG"})
        if (tag == Tag(name)) return true;
    return false;
}

// The glyph of a character in a Unicode cmap subtable of format 4 or 12; 0 where it has none.
uint16_t GlyphOf(const Reader& cmap, size_t subtable, char32_t code) {
    const uint16_t format = cmap.U16(subtable);
    if (format == 4) {
        // The table stores twice the segment count. Four parallel arrays follow, with two reserved
        // bytes after the first, hence the extra 2 below.
        const size_t segments = cmap.U16(subtable + 6) / 2;
        const size_t ends = subtable + 14, starts = ends + 2 * segments + 2;
        const size_t deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
        for (size_t i = 0; i < segments; ++i) {
            // Segments are sorted by their last character, so the first one that reaches the code
            // is the only candidate; if it starts later, the character has no glyph.
            if (code > cmap.U16(ends + 2 * i)) continue;
            const uint16_t start = cmap.U16(starts + 2 * i);
            if (code < start) return 0;
            const uint16_t delta = cmap.U16(deltas + 2 * i);
            const uint16_t offset = cmap.U16(offsets + 2 * i);
            // The sum wraps at 16 bits, which is how negative deltas work: 65 + 0xFFE3 gives glyph
            // 36.
            if (offset == 0) return static_cast<uint16_t>(code + delta);
            // The offset counts in bytes from its own slot in the offsets array, so the address
            // starts at that slot.
            const uint16_t glyph = cmap.U16(offsets + 2 * i + offset + 2 * (code - start));
            // Zero means no glyph and must stay zero, so the delta is not added to it.
            return glyph == 0 ? 0 : static_cast<uint16_t>(glyph + delta);
        }
        return 0;
    }
    if (format == 12) {
        const uint32_t groups = cmap.U32(subtable + 12);
        for (uint32_t i = 0; i < groups; ++i) {
            const size_t group = subtable + 16 + 12 * size_t{i};
            const uint32_t first = cmap.U32(group), last = cmap.U32(group + 4);
            if (code >= first && code <= last)
                return static_cast<uint16_t>(cmap.U32(group + 8) + (code - first));
        }
        return 0;
    }
    throw std::runtime_error("the font's character map has format " + std::to_string(format));
}

// The cmap subtable for Unicode: Windows' full or BMP one, else the Unicode platform's.
size_t UnicodeSubtable(const Reader& cmap) {
    std::map<int, size_t> found; // by preference, lowest first
    for (size_t i = 0, count = cmap.U16(2); i < count; ++i) {
        // The records are eight bytes long and start at byte 4: platform, encoding, then the
        // subtable's offset within cmap. If two records share a preference, the later one wins.
        const uint16_t platform = cmap.U16(4 + 8 * i), encoding = cmap.U16(6 + 8 * i);
        const size_t offset = cmap.U32(8 + 8 * i);
        if (platform == 3 && encoding == 10)
            found[0] = offset;
        else if (platform == 3 && encoding == 1)
            found[1] = offset;
        else if (platform == 0)
            found[2] = offset;
    }
    if (found.empty()) throw std::runtime_error("the font has no Unicode character map");
    return found.begin()->second;
}

// The glyphs a composite glyph is made of.
std::vector<uint16_t> Components(std::span<const uint8_t> glyph) {
    const Reader reader(glyph);
    std::vector<uint16_t> parts;
    // A negative contour count marks a composite glyph. Empty and simple glyphs have no
    // components.
    if (glyph.size() < 10 || static_cast<int16_t>(reader.U16(0)) >= 0) return parts;
    constexpr uint16_t kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kTwoScales = 0x0040,
                       kMatrix = 0x0080;
    size_t at = 10;
    // Starting with the "more" flag makes the loop read at least one component; from then on the
    // flags just read decide whether another follows.
    for (uint16_t flags = kMore; flags & kMore;) {
        flags = reader.U16(at);
        parts.push_back(reader.U16(at + 2));
        // Steps over the flags, glyph number and two arguments, then over an optional transform.
        // With word arguments and a single scale that is 4 + 4 + 2 = 10 bytes.
        at += 4 + ((flags & kWords) ? 4 : 2);
        at += (flags & kScale) ? 2 : (flags & kTwoScales) ? 4 : (flags & kMatrix) ? 8 : 0;
    }
    return parts;
}

} // namespace

// The characters may come in any order and repeat; one the font lacks falls back to glyph 0, which
// is kept anyway.
std::vector<uint8_t> SubsetTrueTypeFont(std::span<const uint8_t> font,
                                        std::span<const char32_t> codePoints) {
    const Reader file(font);
    if (file.U32(0) != 0x00010000 && file.U32(0) != Tag("true"))
        throw std::runtime_error("not a TrueType font");
    std::map<uint32_t, std::span<const uint8_t>> tables;
    for (size_t i = 0, count = file.U16(4); i < count; ++i) {
        const size_t record = 12 + 16 * i;
        // A directory record holds the tag, checksum, offset and length. The old checksum is not
        // read, as new ones are computed below.
        tables[file.U32(record)] = file.Bytes(file.U32(record + 8), file.U32(record + 12));
    }
    // Checked before the lookups below, because operator[] would quietly insert an empty table for
    // a missing name.
    for (const std::string_view name : {"head", "maxp", "loca", "glyf", "cmap"})
        if (!tables.contains(Tag(name)))
            throw std::runtime_error("the font has no " + std::string(name) + " table");

    const Reader head(tables[Tag("head")]), maxp(tables[Tag("maxp")]);
    const Reader loca(tables[Tag("loca")]), glyf(tables[Tag("glyf")]), cmap(tables[Tag("cmap")]);
    const size_t glyphCount = maxp.U16(4);
    const bool longOffsets = head.U16(50) != 0;
    const auto glyphAt = [&](size_t glyph) {
        // A glyph ends where the next one starts, so loca has one entry more than there are
        // glyphs. Short entries hold half the offset: 16 means byte 32. Equal start and end mean
        // an empty glyph.
        const size_t start = longOffsets ? loca.U32(4 * glyph) : 2 * size_t{loca.U16(2 * glyph)};
        const size_t end =
            longOffsets ? loca.U32(4 * glyph + 4) : 2 * size_t{loca.U16(2 * glyph + 2)};
        if (end < start) throw std::runtime_error("the font's glyph locations go backwards");
        return glyf.Bytes(start, end - start);
    };

    // The glyphs to keep: the missing-character glyph, the characters' and their components.
    std::set<uint16_t> kept;
    const size_t subtable = UnicodeSubtable(cmap);
    std::vector<uint16_t> pending{0};
    for (const char32_t code : codePoints) pending.push_back(GlyphOf(cmap, subtable, code));
    while (!pending.empty()) {
        const uint16_t glyph = pending.back();
        pending.pop_back();
        if (glyph >= glyphCount) throw std::runtime_error("the font names a glyph it lacks");
        // A glyph already kept is not expanded again, which saves work on shared components and
        // ends the loop even if composites refer to each other.
        if (!kept.insert(glyph).second) continue;
        for (const uint16_t part : Components(glyphAt(glyph))) pending.push_back(part);
    }

    // Glyphs keep their numbers; those not kept are empty.
    std::vector<uint8_t> newGlyf, newLoca((longOffsets ? 4 : 2) * (glyphCount + 1));
    // Runs one past the last glyph to write the closing offset. Skipped glyphs get their offset
    // too, equal to the next one: if glyph 0 takes 36 bytes and glyph 1 is dropped, the entries
    // are 0, 36, 36.
    for (size_t glyph = 0; glyph <= glyphCount; ++glyph) {
        if (longOffsets)
            PutU32(newLoca, 4 * glyph, static_cast<uint32_t>(newGlyf.size()));
        else
            PutU16(newLoca, 2 * glyph, static_cast<uint32_t>(newGlyf.size() / 2));
        if (glyph == glyphCount || !kept.contains(static_cast<uint16_t>(glyph))) continue;
        const std::span<const uint8_t> outline = glyphAt(glyph);
        newGlyf.insert(newGlyf.end(), outline.begin(), outline.end());
        // Rounds up to a multiple of four, 37 to 40. Short entries store half the offset, so it
        // must at least be even.
        newGlyf.resize((newGlyf.size() + 3) & ~size_t{3});
    }
    // Sorted by tag, the order the directory must list its tables in.
    std::map<uint32_t, std::vector<uint8_t>> out;
    for (const auto& [tag, table] : tables)
        if (!Dropped(tag)) out[tag].assign(table.begin(), table.end());
    out[Tag("glyf")] = std::move(newGlyf);
    out[Tag("loca")] = std::move(newLoca);
    // Version 3 of the glyph names table: no names.
    if (auto post = out.find(Tag("post")); post != out.end() && post->second.size() >= 32) {
        // The 32-byte header is all that version 3 has. Its other fields, such as the italic angle
        // and underline, stay.
        post->second.resize(32);
        PutU32(post->second, 0, 0x00030000);
    }
    std::vector<uint8_t>& newHead = out[Tag("head")];
    if (newHead.size() < 54) throw std::runtime_error("the font's head table is too short");
    // Both the table's checksum and the whole file's must be taken with this field at zero.
    PutU32(newHead, 8, 0); // checksumAdjustment, set once the whole file is known

    // The file: the directory, then each table on a four-byte boundary.
    const size_t count = out.size();
    // Ends as the base-2 logarithm of the table count, rounded down. Twelve tables give 3, so the
    // search range is 16 * 8 = 128 and the range shift 192 - 128 = 64.
    int entrySelector = 0;
    while ((size_t{2} << entrySelector) <= count) ++entrySelector;
    // Room for the directory comes first, so the vector's size is the next table's offset: 12 +
    // 192 = 204 for twelve tables.
    std::vector<uint8_t> result(12 + 16 * count);
    PutU32(result, 0, file.U32(0));
    PutU16(result, 4, static_cast<uint32_t>(count));
    PutU16(result, 6, 16u << entrySelector);
    PutU16(result, 8, static_cast<uint32_t>(entrySelector));
    PutU16(result, 10, static_cast<uint32_t>(16 * count - (16u << entrySelector)));
    size_t record = 12, headAt = 0;
    for (const auto& [tag, table] : out) {
        if (tag == Tag("head")) headAt = result.size();
        PutU32(result, record, tag);
        PutU32(result, record + 4, Checksum(table));
        PutU32(result, record + 8, static_cast<uint32_t>(result.size()));
        // The length leaves out the padding added below, though the next table's offset includes
        // it.
        PutU32(result, record + 12, static_cast<uint32_t>(table.size()));
        record += 16;
        result.insert(result.end(), table.begin(), table.end());
        result.resize((result.size() + 3) & ~size_t{3});
    }
    // Must come last, since a later change to any byte would spoil it. The subtraction wraps at 32
    // bits; with the field set, the words of the whole file add up to 0xB1B0AFBA.
    PutU32(result, headAt + 8, 0xB1B0AFBA - Checksum(result));
    return result;
}
