// The LZ4 blocks the embedded resources are kept in: every kind of content comes back as it
// went in, and a damaged block is refused without reading or writing outside its buffers.
#include "assets/Lz4Block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Noise that no match shortens, from a fixed seed.
std::vector<uint8_t> Noise(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

} // namespace

TEST(Lz4Block, EveryKindOfContentComesBackAsItWentIn) {
    std::vector<uint8_t> picture;
    // Rows of flat colour with a repeating pattern inside, like the layers.
    for (int row = 0; row < 300; ++row)
        for (int x = 0; x < 640; ++x)
            picture.push_back(static_cast<uint8_t>(x < 200 ? row / 30 : x % 7));
    std::vector<uint8_t> farRepeat = Noise(70000);
    farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.begin() + 5000);
    const std::pair<const char*, std::vector<uint8_t>> kCases[] = {
        {"empty", {}},
        {"shorter than a match may start", Bytes("zandrel")},
        {"one long run", std::vector<uint8_t>(100000, 7)},
        {"a short pattern repeated (matches overlapping what they copy)",
         Bytes(std::string(4000, 'a') + "bcabcabcabcabcabcabcabc" + std::string(300, 'a'))},
        {"noise", Noise(20000)},
        {"a repeat beyond the window", farRepeat},
        {"a picture", picture},
    };
    for (const auto& [what, bytes] : kCases) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t> packed = lz4_block::Pack(bytes);
        std::vector<uint8_t> back(bytes.size(), 0xEE);
        ASSERT_TRUE(lz4_block::Unpack(packed, back));
        EXPECT_EQ(back, bytes);
    }
    EXPECT_LT(lz4_block::Pack(picture).size(), picture.size() / 20);
}

TEST(Lz4Block, DamagedBlocksAreRefused) {
    const std::vector<uint8_t> bytes = Bytes(std::string(200, 'x') + "the end of it all");
    const std::vector<uint8_t> packed = lz4_block::Pack(bytes);
    std::vector<uint8_t> cutShort(packed.begin(), packed.end() - 3);
    std::vector<uint8_t> cutInOffset(packed.begin(), packed.begin() + 3);
    const std::pair<const char*, std::vector<uint8_t>> kBlocks[] = {
        {"cut short in its last literals", cutShort},
        {"cut short inside a match's offset", cutInOffset},
        {"a match before the first byte", {0x14, 'a', 0x02, 0x00}},
        {"a match at offset zero", {0x14, 'a', 0x00, 0x00}},
        {"a length that runs past the block", {0xF0, 255, 255}},
        {"literals past the block", {0x50, 'a', 'b'}},
        {"a match past the output", {0x1F, 'a', 0x01, 0x00, 255, 255, 255, 255, 10}},
    };
    for (const auto& [what, block] : kBlocks) {
        std::vector<uint8_t> out(bytes.size());
        EXPECT_FALSE(lz4_block::Unpack(block, out)) << what;
    }
    std::vector<uint8_t> larger(bytes.size() + 1), smaller(bytes.size() - 1);
    EXPECT_FALSE(lz4_block::Unpack(packed, larger)) << "fewer bytes than the output holds";
    EXPECT_FALSE(lz4_block::Unpack(packed, smaller)) << "more bytes than the output holds";
}
