#pragma once
// One seeded whole game on the headless backend, played by a script that decides frame by frame
// from what is shown: a first start without files, the title pictures, the name "Ada", a round
// of aimed shots with an emptied and refilled magazine, F12, the high score table, the title
// again and Escape at its second picture. Everything shown, played and written is folded into
// a digest, so two builds that digest alike showed the player the same game.
#include "support/GameFixture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A 64-bit digest of bytes, the same on every CPU (words are read little-endian).
class Digest {
  public:
    void add(const uint8_t* bytes, size_t size);
    void add(uint64_t value);
    uint64_t value() const { return FValue; }

  private:
    uint64_t FValue = 0x5A414E4452454C00u;
};

struct ShownFrame {
    std::vector<uint8_t> pixels;
    TPalette palette{};
    TPaletteEntry at(int x, int y) const {
        return palette[pixels[static_cast<size_t>(y) * 640 + x]];
    }
};

struct WholeGameRecord {
    enum class Stage { FirstTitle, SecondTitle, Round, HighScores, TitleAgain };
    Stage reached = Stage::FirstTitle;
    int roundFrames = 0, shots = 0, zandrelHits = 0, submarineHits = 0, reloads = 0;
    int32_t roundScore = 0;
    std::optional<ShownFrame> firstRoundFrame, tableFrame;

    // Every presented frame (pixels and palette), a checkpoint after every kCheckpointFrames;
    // every sound played with its time; the two files as the program left them.
    static constexpr uint64_t kCheckpointFrames = 120;
    uint64_t frames = 0;
    std::vector<uint64_t> checkpoints;
    uint64_t framesDigest = 0, soundsDigest = 0, filesDigest = 0;
};

// Plays the game in `world` (made with activate = false) to its end.
WholeGameRecord PlayWholeGame(GameWorld& world);

// The seed the kept digest was recorded with.
constexpr uint32_t kWholeGameSeed = 2026;

// The record's digests as the C++ header that keeps them in the repository.
std::string DigestHeader(const WholeGameRecord& record);

} // namespace testing_support
