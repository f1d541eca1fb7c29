#pragma once
// The pointer the game reads, moved by whichever device was used last: the mouse, or a stick
// and arrow keys steering it (engine/StickResponse.h). Neither makes it jump: a mouse that
// moves after the stick moves the pointer by its own movement from where the stick left it,
// and the stick starts from where the mouse left it. While nothing but the mouse is used, the
// pointer is exactly the mouse's place.
#include "engine/PaletteTypes.h"
#include "engine/StickResponse.h"

namespace engine {

class PointerSteering {
  public:
    // The mouse's place in screen pixels, as polled. The first reading puts the pointer there.
    void mouseAt(TPoint mouse);
    // Steers for elapsedMs with this deflection; at the screen's edges the pointer stops.
    void steer(Deflection deflection, uint32_t elapsedMs);
    // The player's aim speed (AimSpeed's steps) for the steering from now on.
    void setAimSpeed(int step) { FSpeedFactor = AimSpeedFactor(step); }
    // Puts the pointer somewhere else without counting as mouse movement (a touch aimed).
    void placeAt(TPoint point);
    // The mouse was put back under the pointer (as far as the system allows) and now is here.
    void mouseMovedTo(TPoint mouse) { FMouse = mouse; }

    TPoint pointer() const;
    // Whether the pointer has left the mouse behind; the backend may then move the mouse to it.
    bool mouseBehind() const { return FHaveMouse && pointer() != FMouse; }

  private:
    // Sub-pixel place, so that slow steering still adds up to whole pixels.
    double FX = 320;
    double FY = 240;
    TPoint FMouse{};
    bool FHaveMouse = false;
    double FSpeedFactor = 1.0;
};

} // namespace engine
