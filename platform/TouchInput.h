#pragma once
// A touch screen (tablet, phone, touch laptop) played the way the game is played with a mouse
// and keys, without the game knowing:
// - a finger that lands aims there and presses the left button (a shot); a finger that lands
//   while another one is down presses the right button, so a two-finger tap reloads;
// - while a finger is down, and at least as long as a short key press, Space and Enter count as
//   held. The title pictures and the high score table wait for Space held and name entry for
//   Enter held, so a tap goes on from each of them; a round polls neither. Held keys type
//   nothing, so no space lands in the name. The mouse's left button counts as held too, so a
//   tap on the title pictures' options label opens the options;
// - the pointer follows the finger that aims; once the fingers are lifted it stays there, moved
//   out of the edge bands, so that the view scrolls only while a finger rests at an edge.
#include "engine/Backend.h"

#include <cstdint>
#include <vector>

namespace platform {

class TouchInput {
  public:
    // Shorter touches still hold the keys this long, so that a screen polling every frame
    // sees them.
    static constexpr uint32_t kShortestPressMs = 100;

    // Positions are screen pixels; times the millisecond tick.
    engine::MouseButtonCode fingerDown(int64_t finger, TPoint at, uint32_t nowMs);
    void fingerMoved(int64_t finger, TPoint at);
    void fingerUp(int64_t finger);

    // Whether a touch holds the key with this virtual-key code down at this time.
    bool holdsKey(int virtualKey, uint32_t nowMs) const;
    TPoint pointer() const { return FPointer; }

  private:
    std::vector<int64_t> FFingers; // down now, the aiming one first
    TPoint FPointer{};
    bool FTouched = false;
    uint32_t FLastDownMs = 0;
};

} // namespace platform
