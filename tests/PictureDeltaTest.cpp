// Pictures stored as their differences from another picture: the translated full-screen
// pictures.
#include "assets/PictureDelta.h"
#include "assets/Bitmap.h"
#include "engine/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 16 x 8 picture and the same picture with a few pixels changed: at the very start and end,
// in runs broken by gaps of every short length, and in a long run.
struct Pair {
    std::vector<uint8_t> base = std::vector<uint8_t>(128);
    std::vector<uint8_t> changed;
    Pair() {
        for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>(i * 7);
        changed = base;
        for (size_t i : {0, 5, 7, 10, 14, 19, 20, 21, 22, 23, 24, 25, 127}) changed[i] ^= 0xFF;
        for (size_t i = 40; i < 100; ++i) changed[i] = 3;
    }
};

} // namespace

TEST(PictureDelta, RemakesThePictureFromItsBase) {
    const Pair pair;
    const std::vector<std::vector<uint8_t>> targets = {pair.changed, pair.base,
                                                       std::vector<uint8_t>(128, 200)};
    for (const std::vector<uint8_t>& target : targets) {
        const std::vector<uint8_t> delta = EncodePictureDelta("Title1", pair.base, target);
        EXPECT_TRUE(IsPictureDelta(delta));
        EXPECT_EQ(PictureDeltaBase(delta), "Title1");
        std::vector<uint8_t> pixels = pair.base;
        ApplyPictureDelta(delta, pixels);
        EXPECT_EQ(pixels, target);
    }
    // Only what changed is stored: the unchanged picture costs a header and one run.
    EXPECT_LT(EncodePictureDelta("T", pair.base, pair.base).size(), 16u);
}

TEST(PictureDelta, RefusesDamagedDeltasAndOtherSizes) {
    const Pair pair;
    const std::vector<uint8_t> delta = EncodePictureDelta("Title1", pair.base, pair.changed);
    for (size_t length = 0; length < delta.size(); ++length) {
        const std::vector<uint8_t> cut(delta.begin(),
                                       delta.begin() + static_cast<ptrdiff_t>(length));
        std::vector<uint8_t> pixels = pair.base;
        EXPECT_THROW(ApplyPictureDelta(cut, pixels), EInvalidGraphic) << length << " bytes";
    }
    std::vector<uint8_t> longer = delta;
    longer.push_back(0);
    std::vector<uint8_t> pixels = pair.base;
    EXPECT_THROW(ApplyPictureDelta(longer, pixels), EInvalidGraphic);
    std::vector<uint8_t> smaller(64);
    EXPECT_THROW(ApplyPictureDelta(delta, smaller), EInvalidGraphic);
    // A run longer than the picture, and a count of more than 32 bits.
    const size_t runs = 4 + 1 + 6 + 4;
    std::vector<uint8_t> overrun(delta.begin(), delta.begin() + runs);
    overrun.insert(overrun.end(), {0x81, 0x01, 0x00}); // 129 pixels kept of 128
    EXPECT_THROW(ApplyPictureDelta(overrun, pixels), EInvalidGraphic);
    std::vector<uint8_t> huge(delta.begin(), delta.begin() + runs);
    huge.insert(huge.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00});
    EXPECT_THROW(ApplyPictureDelta(huge, pixels), EInvalidGraphic);
    EXPECT_FALSE(IsPictureDelta(std::vector<uint8_t>{'Z', 'D', 'L'}));
    EXPECT_THROW(PictureDeltaBase(std::vector<uint8_t>{'B', 'M', 0, 0}), EInvalidGraphic);
}

// The English pictures of the executable are deltas of the German ones: same size and palette.
TEST(PictureDelta, TranslatedResourcesLoadAsWholePictures) {
    for (const char* name : {"Title1", "Title2", "Name", "HighScore"}) {
        TBitmap german, english;
        german.LoadFromResourceName(name);
        english.LoadFromResourceName(std::string(name) + ".en");
        EXPECT_EQ(english.Width(), 640) << name;
        EXPECT_EQ(english.Height(), 480) << name;
        EXPECT_EQ(english.Palette(), german.Palette()) << name;
        EXPECT_NE(english.Pixels(), german.Pixels()) << name;
    }
}
