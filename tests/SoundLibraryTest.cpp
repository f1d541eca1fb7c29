// The sound library: its "SL10" stream, the library component and the game's embedded library.
#include "assets/Resources.h"
#include "assets/StreamIO.h"
#include "assets/gkslib.h"
#include "support/ByteStreams.h"
#include "support/ErrorText.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace testing_support;

namespace {

// The tests build a small library of two sounds, save it to a string, damage or extend that string
// at known offsets, and load it again to compare the sounds or the error text. A stream is a
// 4-byte magic and a 4-byte count, followed by one record per sound: a 44-byte header and then the
// samples. The later tests put the same stream behind a file and its reload, and finally load the
// game's embedded library and save it back unchanged. Tests of failing loads start from a filled
// object where they must prove that old sounds are dropped.
TSoundEntry Sound(uint32_t rate, const std::string& name, int32_t pan, int32_t volume,
                  std::vector<uint8_t> samples) {
    TSoundEntry sound;
    sound.Format.nSamplesPerSec = rate;
    // Bytes per second equal the sample rate because the sounds are mono with 8 bits, so one
    // sample is one byte.
    sound.Format.nAvgBytesPerSec = rate;
    sound.Name = name;
    sound.Pan = pan;
    sound.Volume = volume;
    sound.Data = std::move(samples);
    return sound;
}

// The two names cover both ends of the name field: "shot4" leaves 6 of its 11 bytes unused, while
// "elevenchars" fills it. The sample counts differ too, 3 and 2, so a wrong record length shows up
// in the second sound.
TGKSounds TwoSounds() {
    TGKSounds sounds;
    sounds.Add(Sound(11025, "shot4", -300, -500, {128, 130, 126}));
    sounds.Add(Sound(22000, "elevenchars", 10000, 0, {0, 255}));
    return sounds;
}

// The first record follows the magic (4 bytes) and the count (4 bytes).
constexpr size_t kFirstRecord = 8;
// 8 + 44 header bytes + 3 samples = 55. This holds only while the first sound of TwoSounds has
// three samples.
constexpr size_t kSecondRecord = kFirstRecord + 44 + 3;

void ExpectSameSounds(const TGKSounds& a, const TGKSounds& b) {
    // A differing count leaves this helper at once, so the loop cannot index past the shorter
    // list. The calling test still goes on.
    ASSERT_EQ(a.Count(), b.Count());
    for (int i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.GetSound(i).Format, b.GetSound(i).Format) << i;
        EXPECT_EQ(a.GetSound(i).Name, b.GetSound(i).Name) << i;
        EXPECT_EQ(a.GetSound(i).Pan, b.GetSound(i).Pan) << i;
        EXPECT_EQ(a.GetSound(i).Volume, b.GetSound(i).Volume) << i;
        EXPECT_EQ(a.GetSound(i).Data, b.GetSound(i).Data) << i;
    }
}

} // namespace

TEST(SoundStream, SaveWritesTheFormatByteForByte) {
    Bytes expected;
    expected.text("SL10").i32(2);
    // The format takes 18 bytes and is padded to 20, which puts the name's length byte at offset
    // 20 of the record.
    expected.u16(1).u16(1).i32(11025).i32(11025).u16(1).u16(8).u16(0).zeros(2);
    // The name field is a length byte and 11 characters, so pan lies at offset 32, volume at 36,
    // the sample size at 40 and the samples at 44.
    expected.u8(5).text("shot4").zeros(6).i32(-300).i32(-500).i32(3).u8(128).u8(130).u8(126);
    expected.u16(1).u16(1).i32(22000).i32(22000).u16(1).u16(8).u16(0).zeros(2);
    expected.u8(11).text("elevenchars").i32(10000).i32(0).i32(2).u8(0).u8(255);
    EXPECT_EQ(Saved(TwoSounds()), expected.data);
}

TEST(SoundStream, ReadingBackGivesIdenticalFormatsNamesPanVolumeAndSamples) {
    const TGKSounds original = TwoSounds();
    const std::string bytes = Saved(original);
    // The extra "tail" shows that loading stops right behind the last sample, here at 8 + 47 + 46
    // = 101 bytes, and leaves what follows to the next reader.
    std::istringstream in(bytes + "tail");
    TGKSounds copy;
    copy.LoadFromStream(in);
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), static_cast<std::streamoff>(bytes.size()));
    ExpectSameSounds(copy, original);
}

TEST(SoundStream, TheMagicIgnoresLetterCase) {
    std::string bytes = Saved(TwoSounds());
    std::memcpy(bytes.data(), "sl10", 4);
    TGKSounds sounds;
    Load(sounds, bytes);
    EXPECT_EQ(sounds.Count(), 2);
    // The magic is now "sl11". Case is ignored but the digits must match, and the refused load
    // also drops the two sounds loaded before.
    bytes[3] = '1';
    EXPECT_EQ(ErrorText([&] { Load(sounds, bytes); }), "Not a valid Sound Library File");
    EXPECT_EQ(sounds.Count(), 0);
}

TEST(SoundStream, UnusedBytesAndNameTailsAreIgnoredAndWrittenAsZeros) {
    std::string bytes = Saved(TwoSounds());
    // Offsets 18 and 19 are the padding behind the format.
    bytes[kFirstRecord + 18] = '\x5A';
    bytes[kFirstRecord + 19] = '\xA5';
    // 21 is where the name's characters start; the 6 bytes after "shot4" fill the field exactly up
    // to pan.
    std::memcpy(&bytes[kFirstRecord + 21 + 5], "garbag", 6); // after "shot4"
    TGKSounds sounds;
    Load(sounds, bytes);
    ExpectSameSounds(sounds, TwoSounds());
    EXPECT_EQ(Saved(sounds), Saved(TwoSounds()));
}

TEST(SoundStream, AStreamThatEndsEarlyRaisesTheReadErrorAndLeavesNoSounds) {
    const std::string bytes = Saved(TwoSounds());
    // The cuts fall in turn before the magic, inside the count, one byte before the first header
    // ends, after one of three samples, right after the second header, and one byte before the
    // end. In the last two the first sound is already complete, yet it must not remain.
    for (size_t length : {size_t{0}, size_t{7}, kFirstRecord + 43, kFirstRecord + 45,
                          kSecondRecord + 44, bytes.size() - 1}) {
        TGKSounds sounds = TwoSounds();
        EXPECT_EQ(ErrorText([&] { Load(sounds, bytes.substr(0, length)); }), "Stream read error")
            << length;
        EXPECT_EQ(sounds.Count(), 0) << length;
    }
}

TEST(SoundStream, DamagedHeadersAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        size_t at;
        int32_t value;
        const char* message;
    };
    // Offset 4 holds the count and offset 40 of a record its sample size. Negative values get the
    // memory message, as does the largest count. A count of 3, or a size larger than the data
    // left, is accepted as a number and fails when the stream runs out.
    const Case cases[] = {
        {4, -1, "TGKSounds: GemMem Failed for FSounds"},
        {4, INT32_MAX, "TGKSounds: GemMem Failed for FSounds"},
        {4, 3, "Stream read error"},
        {kFirstRecord + 40, -1, "TGKSounds: GemMem Failed for Sound.Data"},
        {kFirstRecord + 40, INT32_MIN, "TGKSounds: GemMem Failed for Sound.Data"},
        {kFirstRecord + 40, INT32_MAX, "Stream read error"},
        {kSecondRecord + 40, 3, "Stream read error"},
    };
    for (const Case& c : cases) {
        std::string bytes = Saved(TwoSounds());
        Patch32(bytes, c.at, c.value);
        TGKSounds sounds = TwoSounds();
        EXPECT_EQ(ErrorText([&] { Load(sounds, bytes); }), c.message) << c.at << " = " << c.value;
        EXPECT_EQ(sounds.Count(), 0);
    }
}

TEST(SoundStream, AssignCopiesEverySound) {
    TGKSounds copy;
    // The source is a temporary that is gone after this statement, so the copy must own its
    // samples.
    copy.Assign(TwoSounds());
    ExpectSameSounds(copy, TwoSounds());
    // Clearing the target before copying would empty the source here.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 2) << "assigning to itself keeps the sounds";
}

TEST(SoundLibrary, LoadFromFileKeepsTheFileNameForReload) {
    testing_support::TempDir folder;
    const std::string file = (folder.path() / "lib.sl10").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(file, std::ios::binary) << Saved(TwoSounds());
    TGKSoundLib library;
    EXPECT_EQ(ErrorText([&] { library.Reload(); }), "LoadFromFile must be called first");
    library.LoadFromFile(file);
    EXPECT_EQ(library.FileName(), file);
    // With the list emptied, the two sounds counted below can only come from the file.
    library.Sounds().Clear();
    library.Reload();
    EXPECT_EQ(library.Count(), 2);
    const engine::SoundData data = library.BufferData(1);
    EXPECT_EQ(data.samplesPerSecond, 22000u);
    EXPECT_EQ(data.pan, 10000);
    EXPECT_EQ(data.samples, (std::vector<uint8_t>{0, 255}));

    // A path that cannot be opened fails before anything is cleared.
    EXPECT_EQ(ErrorText([&] { library.LoadFromFile(file + ".missing"); }),
              "Cannot open file \"" + file + ".missing\"");
    EXPECT_EQ(library.FileName(), "") << "cleared before the load";
    EXPECT_EQ(library.Count(), 2) << "the sounds loaded before stay";
    TGKSounds sounds;
    sounds.Assign(TwoSounds());
    // A folder cannot be loaded as a library. Only the presence of an error is checked, not its
    // text, and the sounds already held must stay.
    EXPECT_NE(ErrorText([&] { sounds.LoadFromFile(folder.path().string()); }), "no error");
    ExpectSameSounds(sounds, TwoSounds());
}

TEST(GameSoundLibrary, HoldsTenSoundsInExactlyItsStreamLength) {
    const auto resource = FindResource(resource_names::kSoundLibrary);
    EXPECT_EQ(resource.size(), 102571u);
    TMemoryInputStream in(resource);
    TGKSounds sounds;
    sounds.LoadFromStream(in);
    EXPECT_EQ(static_cast<std::streamoff>(in.tellg()), std::streamoff{102571});
    ASSERT_EQ(sounds.Count(), 10);
    struct Row {
        const char* name;
        uint32_t rate;
        size_t bytes;
        int32_t volume;
    };
    // The sizes add up to 102123 bytes; with 10 headers of 44 bytes and the 8 bytes in front, that
    // gives the stream length of 102571. Names are compared with their letter case.
    const Row rows[] = {
        {"nachlade", 11025, 5197, 0},    {"schrei1", 11025, 2921, -1000},
        {"schrei2", 11025, 3049, -950},  {"schrei3", 11025, 3184, -1050},
        {"schrei4", 11025, 5456, -1050}, {"schrei5", 11025, 1167, -1250},
        {"Uboot1", 11025, 11044, -900},  {"UBoot2", 11025, 8830, -1300},
        {"shot4", 22000, 14656, -500},   {"underwat", 11025, 46619, -2250},
    };
    for (int i = 0; i < 10; ++i) {
        const TSoundEntry& sound = sounds.GetSound(i);
        EXPECT_EQ(sound.Name, rows[i].name) << i;
        EXPECT_EQ(sound.Format.nSamplesPerSec, rows[i].rate) << i;
        EXPECT_EQ(sound.Data.size(), rows[i].bytes) << i;
        EXPECT_EQ(sound.Volume, rows[i].volume) << i;
        EXPECT_EQ(sound.Pan, 0) << i;
        EXPECT_EQ(sound.Format.wFormatTag, 1) << i;
        EXPECT_EQ(sound.Format.nChannels, 1) << i;
        EXPECT_EQ(sound.Format.wBitsPerSample, 8) << i;
    }
    // Saving writes unused bytes as zeros, so equality also means the resource holds zeros there.
    EXPECT_EQ(Saved(sounds),
              std::string(reinterpret_cast<const char*>(resource.data()), resource.size()));
}
