#pragma once
// How a stick's deflection, or arrow keys held, move the crosshair: a dead zone around the
// centre, then a curve that is gentle near it (pixel-fine aiming) and crosses the 640-pixel
// screen in about half a second at full deflection. Speeds are pixels per second, so the
// distance moved depends on the time held, never on the frame rate.
#include <cstdint>

namespace engine {

// A stick's deflection on each axis, -1 (left, up) ... 1 (right, down).
struct Deflection {
    double x = 0;
    double y = 0;
    bool operator==(const Deflection&) const = default;
};

// A velocity in screen pixels per second.
struct PixelVelocity {
    double x = 0;
    double y = 0;
};

struct StickResponse {
    // Sticks rest a little off centre and drift: this much deflection moves nothing.
    static constexpr double kDeadZone = 0.15;
    static constexpr double kFullSpeed = 1280.0; // pixels per second at full deflection
    // The share of the curve that grows linearly; the rest grows with the cube.
    static constexpr double kLinearShare = 0.1;
    // A held arrow key starts at this deflection and reaches full deflection after kRampMs.
    static constexpr double kKeyStartDeflection = 0.3;
    static constexpr uint32_t kKeyRampMs = 400;
    // Longer gaps between two readings (a stalled frame, a screen without a crosshair) count
    // as this long, so the crosshair never leaps.
    static constexpr uint32_t kLongestStepMs = 100;
};

// The player's choice of how fast the stick and the arrow keys aim: five steps, the middle one
// the response above, each step a factor of the square root of two from the next, so the
// slowest is half and the fastest twice as fast.
struct AimSpeed {
    static constexpr int kSlowest = 1;
    static constexpr int kNormal = 3;
    static constexpr int kFastest = 5;
};

// The factor on the pointer's speed at an aim speed step (clamped to the steps).
double AimSpeedFactor(int step);

// The crosshair's velocity for a deflection. The dead zone is round, so a diagonal moves
// no later than a straight push, and the direction is kept.
PixelVelocity SteeringVelocity(Deflection deflection);

// A stick's deflection with the player's dead zone (0 ... 0.3) in place of the response's own:
// nothing within it, and past it the whole curve, from its gentle start, over the travel left.
// At the response's own dead zone the deflection is left as it is.
Deflection StickBeyondDeadZone(Deflection stick, double deadZone);

// Whether a deflection moves the crosshair at all: outside the dead zone.
bool IsSteering(Deflection deflection);

// The deflection of a direction whose arrow key has been held this long.
double HeldKeyDeflection(uint32_t heldMs);

// The four arrow keys as a stick: each direction's deflection grows while its key is held.
class ArrowKeyStick {
  public:
    // The deflection at this time (the millisecond tick) with these keys held.
    Deflection read(bool left, bool right, bool up, bool down, uint32_t nowMs);

  private:
    double axis(bool negative, bool positive, uint32_t& heldSince, bool& held, uint32_t nowMs);

    uint32_t FHorizontalSince = 0, FVerticalSince = 0;
    bool FHorizontalHeld = false, FVerticalHeld = false;
};

} // namespace engine
