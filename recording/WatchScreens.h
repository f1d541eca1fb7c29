#pragma once
// What a watched recording shows besides its round: a label in the corner saying that it is a
// replay, whose and how fast, and a last card with the round's result.
#include "recording/RoundReplay.h"

class TAAForm;

namespace recording {

// "WIEDERHOLUNG · Jürgen" in the bottom left corner, and the speed when faster: "· 4×".
void DrawReplayLabel(TAAForm& form, int speed);

// The round's last frame, dimmed, with the player's name, the round's result and the way on,
// until Space, Enter or Escape is held (or the window closes); where the form has a clip saver,
// "Save clip" in its corner.
void ShowReplayEnd(TAAForm& form, const ReplayResult& result);

} // namespace recording
