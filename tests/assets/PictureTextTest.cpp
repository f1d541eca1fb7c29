// The texts of the full-screen pictures in every language, drawn by the asset generator: each
// stays inside the frame its layout gives it, and the languages differ only there.
#include "assets/PictureWords.h"
#include "assets/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Pairs a drawing function with the label that failure messages print for it. One call yields both
// the finished image and the list of placed texts, so a test can check the two against each other.
struct PictureCase {
    const char* name;
    DrawnPicture (*draw)(const PictureWords&);
};

// All three tests loop over this array, so a picture added here is checked in every language
// without further code.
const PictureCase kPictures[] = {{"Title1", TitlePicture},
                                 {"Title2", InstructionPicture},
                                 {"Title2Daily", DailyInstructionPicture},
                                 {"Name", NamePicture},
                                 {"HighScore", HighScorePicture}};

std::string Describe(const Box& box) {
    char text[96];
    // The size limit cuts an overlong text and still ends it with a zero byte. A full frame reads
    // "(0.0, 0.0) - (640.0, 480.0)".
    std::snprintf(text, sizeof text, "(%.1f, %.1f) - (%.1f, %.1f)", box.left, box.top, box.right,
                  box.bottom);
    return text;
}

} // namespace

TEST(PictureTexts, EveryTextStaysInsideItsFrameInEveryLanguage) {
    // The innermost loop walks a member of the temporary picture that draw returns; binding the
    // range to it keeps the whole picture alive until that loop ends.
    for (const PictureLanguage& language : PictureLanguages())
        for (const PictureCase& picture : kPictures)
            for (const PlacedText& placed : picture.draw(language.words).texts) {
                const std::string where = std::string(picture.name) + language.suffix + ": \"" +
                                          placed.text + "\" ink " + Describe(placed.ink) +
                                          " frame " + Describe(placed.frame);
                // An empty text would make the frame check below pass without showing anything
                // about the words.
                EXPECT_FALSE(placed.text.empty()) << where;
                EXPECT_TRUE(placed.frame.Contains(placed.ink)) << where;
            }
}

// One layout for every language: the same frames, inside the picture and apart from each other
// so that no text crowds another.
TEST(PictureTexts, FramesAreTheSameInEveryLanguageAndKeepApart) {
    // The first language is the reference for the others, which is why the loops over the rest
    // start at subspan(1).
    const PictureWords& german = PictureLanguages()[0].words;
    for (const PictureCase& picture : kPictures) {
        const std::vector<PlacedText> germanTexts = picture.draw(german).texts;
        for (size_t i = 0; i < germanTexts.size(); ++i) {
            const Box& frame = germanTexts[i].frame;
            EXPECT_TRUE((Box{0, 0, 640, 480}.Contains(frame)))
                << picture.name << " " << Describe(frame);
            // Starting at i + 1 tests each pair once and never a frame against itself: three texts
            // give 0-1, 0-2 and 1-2.
            for (size_t j = i + 1; j < germanTexts.size(); ++j)
                EXPECT_FALSE(frame.Overlaps(germanTexts[j].frame))
                    << picture.name << ": \"" << germanTexts[i].text << "\" and \""
                    << germanTexts[j].text << "\"";
        }
        for (const PictureLanguage& language : PictureLanguages().subspan(1)) {
            const std::vector<PlacedText> texts = picture.draw(language.words).texts;
            // This has to stop the test: the loop below uses the same index for both lists and
            // would run past the end of a shorter German one.
            ASSERT_EQ(texts.size(), germanTexts.size()) << picture.name << language.suffix;
            for (size_t i = 0; i < texts.size(); ++i) {
                const Box& a = texts[i].frame;
                const Box& b = germanTexts[i].frame;
                // The edges are compared exactly, with no tolerance, because the layout must not
                // shift at all with the words.
                EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right &&
                            a.bottom == b.bottom)
                    << picture.name << language.suffix << ": \"" << texts[i].text << "\"";
            }
        }
    }
}

// Everything but the words is the same picture: a pixel that differs from the German picture
// lies in the frame of a text.
TEST(PictureTexts, LanguagesDifferOnlyInsideTheTextFrames) {
    const PictureWords& german = PictureLanguages()[0].words;
    for (const PictureCase& picture : kPictures) {
        // Kept whole because both its pixels and its frames are needed. The German frames can
        // stand for every language since the test above holds them equal.
        const DrawnPicture germanPicture = picture.draw(german);
        for (const PictureLanguage& language : PictureLanguages().subspan(1)) {
            const RgbaImage image = picture.draw(language.words).image;
            int outside = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    // Compares the four bytes of a pixel, so a difference in alpha alone counts
                    // too.
                    if (std::equal(image.At(x, y), image.At(x, y) + 4,
                                   germanPicture.image.At(x, y)))
                        continue;
                    // A pixel is treated as a unit square: x 10, y 20 covers (10, 20) to (11, 21).
                    // Adding 0.0 makes the values floating point, as the braces allow no narrowing
                    // from int.
                    const Box pixel{x + 0.0, y + 0.0, x + 1.0, y + 1.0};
                    const bool inFrame = std::any_of(
                        germanPicture.texts.begin(), germanPicture.texts.end(),
                        [&](const PlacedText& text) { return text.frame.Overlaps(pixel); });
                    // The counter goes up only for pixels outside the frames, and the test against
                    // 0 is true just once, so the position kept is the first one in row order.
                    if (!inFrame && outside++ == 0) firstX = x, firstY = y;
                }
            // One check per picture and language keeps a shifted background from printing a
            // failure for thousands of pixels.
            EXPECT_EQ(outside, 0) << picture.name << language.suffix << ", first at (" << firstX
                                  << ", " << firstY << ")";
        }
    }
}
