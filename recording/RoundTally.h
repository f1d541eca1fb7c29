#pragma once
// Counts a round's frames, shots and hits from the game's state after each frame. A frame acts
// on at most one mouse press, so a magazine one cartridge shorter is a shot and a score that
// changed is a hit (the submarine's costs points).
#include "shell/MainUnit.h"

#include <cstdint>

namespace recording {

class RoundTally {
  public:
    void start(const TAAForm& form) {
        *this = {};
        FShotsLeft = form.FShotsLeft;
        FScore = form.FScore;
    }
    void frame(const TAAForm& form) {
        ++frames;
        if (form.FShotsLeft < FShotsLeft) ++shots;
        if (form.FScore != FScore) ++hits;
        FShotsLeft = form.FShotsLeft;
        FScore = form.FScore;
    }

    uint32_t frames = 0;
    int32_t shots = 0;
    int32_t hits = 0;

  private:
    int32_t FShotsLeft = 0;
    int32_t FScore = 0;
};

} // namespace recording
