#pragma once
// Counts a round's frames, and takes its shots and hits from the game's own count after each
// frame.
#include "shell/MainUnit.h"

#include <cstdint>

namespace recording {

class RoundTally {
  public:
    // The round has been set up: nothing counted yet.
    void start() { *this = {}; }
    void frame(const TAAForm& form) {
        ++frames;
        shots = form.FShotsFired;
        hits = form.FHits;
    }

    uint32_t frames = 0;
    int32_t shots = 0;
    int32_t hits = 0;
};

} // namespace recording
