// Damaged and hand-made library streams: every one either loads whole or is refused with the
// game's Exception, leaving the library empty, and none makes the loader ask for a huge block.
// Streams that know their length and streams that do not (a pipe) are both fed.
#include "assets/GKILib.h"
#include "assets/gkslib.h"
#include "engine/Exception.h"
#include "support/AllocationProbe.h"
#include "support/ErrorText.h"
#include "support/SpriteStage.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

using testing_support::AllocationProbe;
using testing_support::GreyRamp;
using testing_support::PatternImage;
using testing_support::SolidImage;

namespace {

// Reads forward only and cannot tell its length, like a pipe.
class OneWayBuffer : public std::streambuf {
  public:
    explicit OneWayBuffer(std::string bytes) : FBytes(std::move(bytes)) {
        setg(FBytes.data(), FBytes.data(), FBytes.data() + FBytes.size());
    }

  private:
    std::string FBytes;
};

enum class Kind { Seekable, OneWay };

// Largest single allocation a load of a small stream may make: the stream's own bytes when
// its length is known, one read chunk (1 MiB) and some bookkeeping when it is not.
size_t AllowedRequest(Kind kind) {
    return kind == Kind::Seekable ? 64 * 1024 : 2 * 1024 * 1024;
}

template <class Library>
std::string Outcome(Library& library, const std::string& bytes, Kind kind) {
    OneWayBuffer oneWay(bytes);
    std::istringstream seekable(bytes);
    std::istream oneWayStream(&oneWay);
    std::istream& in = kind == Kind::Seekable ? static_cast<std::istream&>(seekable) : oneWayStream;
    try {
        library.LoadFromStream(in);
        return "loaded";
    } catch (const Exception&) {
        return library.Count() == 0 ? "refused" : "refused, but entries were kept";
    } catch (const std::exception& error) {
        return std::string("escaped: ") + error.what();
    }
}

std::string ImageStream() {
    TGKImages images;
    images.Palette = GreyRamp(1);
    images.Add(SolidImage(1, 1, 3, "a"));
    images.Add(PatternImage(
        5, 3, [](int x, int y) { return static_cast<uint8_t>(x * y); }, "five"));
    images.Add(SolidImage(0, 0, 0));
    images.Add(SolidImage(2, 2, 9, "elevenchars"));
    std::ostringstream out;
    images.SaveToStream(out);
    return out.str();
}

std::string SoundStream() {
    TGKSounds sounds;
    for (int i = 0; i < 3; ++i) {
        TSoundEntry sound;
        sound.Name = std::string(static_cast<size_t>(3 * i), 'n');
        sound.Data.assign(static_cast<size_t>(i == 1 ? 0 : 5 + i), 128);
        sounds.Add(sound);
    }
    std::ostringstream out;
    sounds.SaveToStream(out);
    return out.str();
}

void Patch32(std::string& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
}

// A loaded image library is whole: every image has exactly its padded rows.
bool Whole(const TGKImages& images) {
    for (int i = 0; i < images.Count(); ++i) {
        const TImgHdr& image = images.GetImageHeader(i);
        if (image.Bits.size() != static_cast<size_t>(RowBytes(image.Width)) * image.Height)
            return false;
    }
    return true;
}
bool Whole(const TGKSounds&) {
    return true;
}

template <class Library> Library Loaded(const std::string& bytes) {
    Library library;
    std::istringstream in(bytes);
    library.LoadFromStream(in);
    return library;
}

template <class Library> void TruncateAtEveryLength(const std::string& valid) {
    for (Kind kind : {Kind::Seekable, Kind::OneWay})
        for (size_t length = 0; length < valid.size(); ++length) {
            Library library = Loaded<Library>(valid);
            AllocationProbe probe;
            ASSERT_EQ(Outcome(library, valid.substr(0, length), kind), "refused")
                << "length " << length;
            ASSERT_LE(probe.largest(), AllowedRequest(kind)) << "length " << length;
        }
}

template <class Library> void FlipBytes(const std::string& valid, uint32_t seed) {
    std::mt19937 random(seed);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = valid;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        const Kind kind = round % 2 == 0 ? Kind::Seekable : Kind::OneWay;
        Library library = Loaded<Library>(valid);
        AllocationProbe probe;
        const std::string outcome = Outcome(library, bytes, kind);
        ASSERT_TRUE(outcome == "loaded" || outcome == "refused")
            << outcome << " in round " << round;
        ASSERT_LE(probe.largest(), AllowedRequest(kind)) << "round " << round;
        ASSERT_TRUE(Whole(library)) << "round " << round;
        (outcome == "loaded" ? loaded : refused)++;
    }
    // Both kinds of damage occur: flips in pixels or samples load, flips in headers do not.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

struct Hostile {
    size_t at;
    int32_t value;
};

template <class Library>
void FeedHostileValues(const std::string& valid, std::initializer_list<Hostile> patches) {
    for (Kind kind : {Kind::Seekable, Kind::OneWay})
        for (const Hostile& patch : patches) {
            std::string bytes = valid;
            Patch32(bytes, patch.at, patch.value);
            Library library = Loaded<Library>(valid);
            AllocationProbe probe;
            EXPECT_EQ(Outcome(library, bytes, kind), "refused") << patch.at << " = " << patch.value;
            EXPECT_LE(probe.largest(), AllowedRequest(kind)) << patch.at << " = " << patch.value;
        }
}

// Offsets in ImageStream() and SoundStream().
constexpr size_t kImageRecords = 1036;
constexpr size_t kSecondImage = kImageRecords + 20 + 4;
constexpr size_t kSoundRecords = 8;

} // namespace

TEST(LibraryRobustness, ImageStreamsCutAtEveryLengthAreRefused) {
    TruncateAtEveryLength<TGKImages>(ImageStream());
}

TEST(LibraryRobustness, SoundStreamsCutAtEveryLengthAreRefused) {
    TruncateAtEveryLength<TGKSounds>(SoundStream());
}

TEST(LibraryRobustness, ImageStreamsWithRandomByteFlipsLoadWholeOrAreRefused) {
    FlipBytes<TGKImages>(ImageStream(), 20240611);
}

TEST(LibraryRobustness, SoundStreamsWithRandomByteFlipsLoadWholeOrAreRefused) {
    FlipBytes<TGKSounds>(SoundStream(), 20240612);
}

TEST(LibraryRobustness, ImageHeadersWithHugeOrNegativeValuesAreRefusedWithoutHugeRequests) {
    FeedHostileValues<TGKImages>(ImageStream(), {
                                                    {4, -1},
                                                    {4, INT32_MIN},
                                                    {4, INT32_MAX},
                                                    {4, 0x7FFFFFF},
                                                    {4, 1 << 20},
                                                    {4, 5},
                                                    {kImageRecords, -1},
                                                    {kImageRecords, INT32_MIN},
                                                    {kImageRecords, INT32_MAX},
                                                    {kImageRecords, 1 << 30},
                                                    {kImageRecords + 4, -1},
                                                    {kImageRecords + 4, INT32_MAX},
                                                    {kImageRecords + 4, 1 << 24},
                                                    {kSecondImage, 65535},
                                                    {kSecondImage + 4, 65535},
                                                    {kSecondImage + 4, 100},
                                                });
    // Both sides large at once: 4 GiB of rows.
    std::string bytes = ImageStream();
    Patch32(bytes, kSecondImage, 65535);
    Patch32(bytes, kSecondImage + 4, 65535);
    TGKImages images;
    AllocationProbe probe;
    EXPECT_EQ(Outcome(images, bytes, Kind::OneWay), "refused");
    EXPECT_LE(probe.largest(), AllowedRequest(Kind::OneWay));
}

TEST(LibraryRobustness, SoundHeadersWithHugeOrNegativeValuesAreRefusedWithoutHugeRequests) {
    FeedHostileValues<TGKSounds>(SoundStream(), {
                                                    {4, -1},
                                                    {4, INT32_MIN},
                                                    {4, INT32_MAX},
                                                    {4, 0x7FFFFFF},
                                                    {4, 1 << 20},
                                                    {4, 4},
                                                    {kSoundRecords + 40, -1},
                                                    {kSoundRecords + 40, INT32_MIN},
                                                    {kSoundRecords + 40, INT32_MAX},
                                                    {kSoundRecords + 40, 1 << 30},
                                                    {kSoundRecords + 40, 1000},
                                                });
}

// --- memory running out ----------------------------------------------------------------------

namespace {

constexpr size_t kFailFrom = 256 * 1024;

// A library whose one block is larger than kFailFrom, or whose table of many empty entries is.
TGKImages BigImageLibrary(bool manyEntries) {
    TGKImages images;
    if (manyEntries)
        for (int i = 0; i < 20000; ++i) images.Add(SolidImage(0, 0, 0));
    else
        images.Add(SolidImage(600, 600, 7, "big"));
    return images;
}

TGKSounds BigSoundLibrary(bool manyEntries) {
    TGKSounds sounds;
    TSoundEntry sound;
    if (!manyEntries) sound.Data.assign(400000, 128);
    for (int i = 0; i < (manyEntries ? 10000 : 1); ++i) sounds.Add(sound);
    return sounds;
}

template <class Library> std::string Streamed(const Library& library) {
    std::ostringstream out;
    library.SaveToStream(out);
    return out.str();
}

// What loading or assigning says when every request from kFailFrom bytes up fails. The library
// starts with `before` in it.
template <class Library>
std::string FailureWhenMemoryRunsOut(Library& target, const Library& before, const Library& source,
                                     bool assign) {
    target.Assign(before);
    std::istringstream in(Streamed(source)); // the stream's own bytes come before the probe
    AllocationProbe probe;
    probe.failRequestsFrom(kFailFrom);
    return testing_support::ErrorText([&] {
        if (assign)
            target.Assign(source);
        else
            target.LoadFromStream(in);
    });
}

} // namespace

TEST(LibraryRobustness, RunningOutOfMemoryRaisesTheLibrarysOwnTextAndLeavesItEmpty) {
    struct Case {
        bool assign, manyEntries;
        const char* imageText;
        const char* soundText;
    };
    const Case cases[] = {
        {false, false, "TGKImage: GemMem Failed for ImgHdr.Bits",
         "TGKSounds: GemMem Failed for Sound.Data"},
        {false, true, "TGKImage: GemMem Failed for FImages",
         "TGKSounds: GemMem Failed for FSounds"},
        {true, false, "TGKImages.AssignTo failed", "TGKSounds.AssignTo failed"},
        {true, true, "TGKImages.AssignTo failed (GetMem): 480000",
         "TGKSounds.AssignTo failed (GetMem): 480000"},
    };
    TGKImages smallImages;
    smallImages.Add(SolidImage(2, 2, 1, "small"));
    TGKSounds smallSounds;
    smallSounds.Add(TSoundEntry{});
    for (const Case& c : cases) {
        const std::string label = std::string(c.assign ? "Assign" : "LoadFromStream") +
                                  (c.manyEntries ? ", many entries" : ", one big block");
        TGKImages images;
        EXPECT_EQ(
            FailureWhenMemoryRunsOut(images, smallImages, BigImageLibrary(c.manyEntries), c.assign),
            c.imageText)
            << label;
        EXPECT_EQ(images.Count(), 0) << label;
        TGKSounds sounds;
        EXPECT_EQ(
            FailureWhenMemoryRunsOut(sounds, smallSounds, BigSoundLibrary(c.manyEntries), c.assign),
            c.soundText)
            << label;
        EXPECT_EQ(sounds.Count(), 0) << label;
    }
}
