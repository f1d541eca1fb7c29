#include "engine/StickResponse.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelVelocity SteeringVelocity(Deflection deflection) {
    const double magnitude = std::hypot(deflection.x, deflection.y);
    if (magnitude <= StickResponse::kDeadZone) return {};
    const double t =
        std::min(1.0, (magnitude - StickResponse::kDeadZone) / (1.0 - StickResponse::kDeadZone));
    const double share = StickResponse::kLinearShare;
    const double speed = StickResponse::kFullSpeed * (share * t + (1.0 - share) * t * t * t);
    return {speed * deflection.x / magnitude, speed * deflection.y / magnitude};
}

Deflection StickBeyondDeadZone(Deflection stick, double deadZone) {
    if (deadZone == StickResponse::kDeadZone) return stick;
    const double magnitude = std::hypot(stick.x, stick.y);
    if (magnitude <= deadZone) return {};
    const double own = StickResponse::kDeadZone;
    const double reached =
        own + (std::min(magnitude, 1.0) - deadZone) * (1.0 - own) / (1.0 - deadZone);
    return {stick.x * reached / magnitude, stick.y * reached / magnitude};
}

double AimSpeedFactor(int step) {
    const int clamped = std::clamp(step, AimSpeed::kSlowest, AimSpeed::kFastest);
    return std::pow(2.0, (clamped - AimSpeed::kNormal) / 2.0);
}

bool IsSteering(Deflection deflection) {
    return std::hypot(deflection.x, deflection.y) > StickResponse::kDeadZone;
}

double HeldKeyDeflection(uint32_t heldMs) {
    const double start = StickResponse::kKeyStartDeflection;
    const double ramp = std::min(1.0, static_cast<double>(heldMs) / StickResponse::kKeyRampMs);
    return start + (1.0 - start) * ramp;
}

double ArrowKeyStick::axis(bool negative, bool positive, uint32_t& heldSince, bool& held,
                           uint32_t nowMs) {
    // Both keys of an axis at once cancel, as a stick cannot point both ways.
    const int direction = (positive ? 1 : 0) - (negative ? 1 : 0);
    if (direction == 0) {
        held = false;
        return 0;
    }
    if (!held) heldSince = nowMs;
    held = true;
    return direction * HeldKeyDeflection(nowMs - heldSince);
}

Deflection ArrowKeyStick::read(bool left, bool right, bool up, bool down, uint32_t nowMs) {
    return {axis(left, right, FHorizontalSince, FHorizontalHeld, nowMs),
            axis(up, down, FVerticalSince, FVerticalHeld, nowMs)};
}

} // namespace engine
