// The share page's picture made from a stored recording: the kept round's best hit as an
// indexed 1200x630 PNG, the same bytes every time; nothing for bytes that are no recording.
#include "server/SharePicture.h"
#include "support/KeptRound.h"

#include <gtest/gtest.h>
#include <png.h>

TEST(SharePicture, TheKeptRoundsPictureIsAnIndexedPngOfTheShareSize) {
    const std::optional<std::vector<uint8_t>> picture =
        scores::MakeSharePicture(testing_support::KeptRoundBytes());
    ASSERT_TRUE(picture);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, picture->data(), picture->size()));
    EXPECT_EQ(image.width, 1200u);
    EXPECT_EQ(image.height, 630u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    EXPECT_EQ(image.colormap_entries, 256u);
    png_image_free(&image);
    EXPECT_EQ(scores::MakeSharePicture(testing_support::KeptRoundBytes()), picture);
    EXPECT_LT(picture->size(), 300'000u) << "a picture a chat fetches quickly";

    std::vector<uint8_t> damaged = testing_support::KeptRoundBytes();
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_FALSE(scores::MakeSharePicture(damaged));
}
