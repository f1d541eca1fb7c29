#include "assets/Lz4Block.h"

#include <algorithm>
#include <cstring>

namespace lz4_block {

namespace {

constexpr size_t kMinMatch = 4;
constexpr size_t kMaxOffset = 65535;
// The format's end rules: the last match starts 12 bytes before the end at the latest, and
// the last 5 bytes are literals.
constexpr size_t kMatchStartLimit = 12;
constexpr size_t kLastLiterals = 5;
constexpr int kHashBits = 16;
constexpr int kSearchDepth = 256;
// A match this long is taken without looking further.
constexpr size_t kGoodEnough = 1024;

uint32_t Hash(const uint8_t* at) {
    uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return (word * 2654435761u) >> (32 - kHashBits);
}

// A length beyond what the token's four bits hold: 255s, then the rest.
void PutLengthTail(std::vector<uint8_t>& out, size_t rest) {
    for (; rest >= 255; rest -= 255) out.push_back(255);
    out.push_back(static_cast<uint8_t>(rest));
}

void PutSequence(std::vector<uint8_t>& out, std::span<const uint8_t> literals, size_t offset,
                 size_t matchLength) {
    const size_t literalCode = std::min<size_t>(literals.size(), 15);
    const size_t matchCode = offset ? std::min<size_t>(matchLength - kMinMatch, 15) : 0;
    out.push_back(static_cast<uint8_t>(literalCode << 4 | matchCode));
    if (literalCode == 15) PutLengthTail(out, literals.size() - 15);
    out.insert(out.end(), literals.begin(), literals.end());
    if (!offset) return;
    out.push_back(static_cast<uint8_t>(offset));
    out.push_back(static_cast<uint8_t>(offset >> 8));
    if (matchCode == 15) PutLengthTail(out, matchLength - kMinMatch - 15);
}

// Reads a length tail; false where the block ends inside it.
bool TakeLengthTail(std::span<const uint8_t> block, size_t& at, size_t& length) {
    for (;;) {
        if (at >= block.size()) return false;
        const uint8_t part = block[at++];
        length += part;
        if (part != 255) return true;
    }
}

} // namespace

std::vector<uint8_t> Pack(std::span<const uint8_t> bytes) {
    const size_t size = bytes.size();
    std::vector<uint8_t> out;
    out.reserve(size / 2 + 16);
    // Earlier positions by the hash of their first four bytes: the newest in `head`, each one's
    // predecessor in `previous`.
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    std::vector<int64_t> previous(size, -1);
    size_t hashedUpTo = 0;
    const auto hashUpTo = [&](size_t end) {
        for (; hashedUpTo < end && hashedUpTo + kMinMatch <= size; ++hashedUpTo) {
            const uint32_t hash = Hash(&bytes[hashedUpTo]);
            previous[hashedUpTo] = head[hash];
            head[hash] = static_cast<int64_t>(hashedUpTo);
        }
    };
    // The longest earlier match for the bytes at `at` that ends before the last literals.
    const auto longest = [&](size_t at, size_t& offset) -> size_t {
        hashUpTo(at);
        const size_t limit = size - kLastLiterals - at;
        size_t best = 0;
        int64_t candidate = head[Hash(&bytes[at])];
        for (int depth = 0; depth < kSearchDepth && candidate >= 0; ++depth) {
            const size_t from = static_cast<size_t>(candidate);
            if (at - from > kMaxOffset) break;
            size_t length = 0;
            while (length < limit && bytes[from + length] == bytes[at + length]) ++length;
            if (length > best) {
                best = length;
                offset = at - from;
                if (best >= kGoodEnough || best == limit) break;
            }
            candidate = previous[from];
        }
        return best >= kMinMatch ? best : 0;
    };

    size_t literalsFrom = 0;
    for (size_t at = 0; at + kMatchStartLimit <= size;) {
        size_t offset = 0;
        size_t length = longest(at, offset);
        if (!length) {
            ++at;
            continue;
        }
        // One step of lazy matching: a longer match one byte on wins.
        size_t laterOffset = 0;
        if (length < kGoodEnough && at + 1 + kMatchStartLimit <= size) {
            const size_t later = longest(at + 1, laterOffset);
            if (later > length + 1) {
                ++at;
                length = later;
                offset = laterOffset;
            }
        }
        PutSequence(out, bytes.subspan(literalsFrom, at - literalsFrom), offset, length);
        at = literalsFrom = at + length;
    }
    PutSequence(out, bytes.subspan(literalsFrom), 0, 0);
    return out;
}

bool Unpack(std::span<const uint8_t> block, std::span<uint8_t> out) {
    size_t in = 0, written = 0;
    while (in < block.size()) {
        const uint8_t token = block[in++];
        size_t literals = token >> 4;
        if (literals == 15 && !TakeLengthTail(block, in, literals)) return false;
        if (literals > block.size() - in || literals > out.size() - written) return false;
        // (An empty output has no address to copy nothing to.)
        if (literals) std::memcpy(out.data() + written, block.data() + in, literals);
        in += literals;
        written += literals;
        // The last sequence ends with its literals.
        if (in == block.size()) break;
        if (block.size() - in < 2) return false;
        const size_t offset = block[in] | size_t{block[in + 1]} << 8;
        in += 2;
        size_t length = (token & 15) + kMinMatch;
        if ((token & 15) == 15 && !TakeLengthTail(block, in, length)) return false;
        if (offset == 0 || offset > written || length > out.size() - written) return false;
        uint8_t* to = out.data() + written;
        const uint8_t* from = to - offset;
        if (offset >= length) {
            std::memcpy(to, from, length);
        } else {
            // The match overlaps what it writes: a repeating pattern, copied byte by byte.
            for (size_t i = 0; i < length; ++i) to[i] = from[i];
        }
        written += length;
    }
    return written == out.size();
}

} // namespace lz4_block
