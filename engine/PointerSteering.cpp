#include "engine/PointerSteering.h"

#include "engine/Backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Just short of the last pixel, so that rounding down stays on the screen.
constexpr double kLastX = kScreenWidth - 1e-6;
constexpr double kLastY = kScreenHeight - 1e-6;

} // namespace

void PointerSteering::mouseAt(TPoint mouse) {
    if (FHaveMouse && mouse == FMouse) return; // a still mouse leaves the steered place alone
    if (!FHaveMouse || pointer() == FMouse) {
        // The pointer is where the mouse is: it simply follows, exactly.
        FX = mouse.X;
        FY = mouse.Y;
    } else {
        FX = std::clamp(FX + (mouse.X - FMouse.X), 0.0, kLastX);
        FY = std::clamp(FY + (mouse.Y - FMouse.Y), 0.0, kLastY);
    }
    FMouse = mouse;
    FHaveMouse = true;
}

void PointerSteering::steer(Deflection deflection, uint32_t elapsedMs) {
    const PixelVelocity velocity = SteeringVelocity(deflection);
    const double seconds =
        FSpeedFactor * std::min(elapsedMs, StickResponse::kLongestStepMs) / 1000.0;
    FX = std::clamp(FX + velocity.x * seconds, 0.0, kLastX);
    FY = std::clamp(FY + velocity.y * seconds, 0.0, kLastY);
}

void PointerSteering::placeAt(TPoint point) {
    FX = point.X;
    FY = point.Y;
}

TPoint PointerSteering::pointer() const {
    return {static_cast<int32_t>(std::floor(FX)), static_cast<int32_t>(std::floor(FY))};
}

} // namespace engine
