#pragma once
// What a watched recording shows besides its round: a label in the corner saying that it is a
// replay, whose, how fast and whether it is paused, and a last card with the round's result.
#include "recording/RoundReplay.h"

#include <cstdint>

class TAAForm;

namespace recording {

// What the label says besides whose round it is.
struct ReplayLabel {
    int speed = 1;
    bool paused = false;
};

// "WIEDERHOLUNG · Jürgen" in the bottom left corner, then the speed when faster ("· 4×") and
// "· PAUSE" while paused.
void DrawReplayLabel(TAAForm& form, const ReplayLabel& label);

// How long the last card stays: until Space, Enter or Escape is held (or the window closes);
// or, for a round the title plays, until any key or button, at most `longestMs` of rests.
struct EndCardStay {
    bool anyKey = false;
    uint32_t longestMs = 0; // 0: no limit
};

// The round's last frame, dimmed, with the player's name, the round's result and the way on,
// as long as `stay` says; where the form has a clip saver, "Save clip" in its corner. True when a key ended it.
bool ShowReplayEnd(TAAForm& form, const ReplayResult& result, const EndCardStay& stay = {});

} // namespace recording
