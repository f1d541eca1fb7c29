#pragma once
// The operating-system services the game calls directly: the millisecond tick, the date-time
// clock, a sleep and the pointer position.
#include "engine/Backend.h"

class TGKSystem {
  public:
    explicit TGKSystem(engine::Backend& backend) : FBackend(backend) {}

    uint32_t GetTickCount() { return FBackend.tickMs(); }
    // The current date and time in days; never goes back.
    double Now() { return FBackend.now(); }
    // Blocks the thread; a quit request that arrived meanwhile unwinds the caller.
    void Sleep(uint32_t milliseconds);
    // The pointer in screen pixels, 0..639 x 0..479.
    TPoint GetCursorPos() { return FBackend.pointer(); }

  private:
    engine::Backend& FBackend;
};
