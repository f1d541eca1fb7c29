#pragma once
// The game controllers SDL knows (its mapping database covers the common pads), through its
// game controller API: opened when plugged in, before or while the game runs, closed when
// unplugged; any number at once, any of them plays (engine/PadInput.h).
#include "engine/Backend.h"
#include "engine/PadInput.h"

#include <deque>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class SdlPads {
  public:
    // Starts SDL's game controller support; without it there are simply no pads.
    SdlPads();
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Takes the controllers' events out of SDL's queue (the screens that wait for a held key
    // only pump) and adds what they mean for the game to `events`.
    void takeEvents(std::deque<engine::Event>& events);
    // Every pad taken together, as last pumped.
    const engine::PadState& state() const { return FState; }
    // A short vibration on every pad that can.
    void rumble(uint32_t milliseconds);
    bool connected() const { return !FPads.empty(); }

  private:
    void handle(const SDL_Event& event, std::deque<engine::Event>& events);
    void press(int padKey, std::deque<engine::Event>& events);
    void readState(std::deque<engine::Event>& events);

    bool FStarted = false;
    std::vector<_SDL_GameController*> FPads;
    engine::PadState FState;
};

} // namespace platform
