#include "platform/PadInput.h"

namespace platform {

namespace {
constexpr int kSpace = 32;
constexpr int kEscape = 27;
} // namespace

bool PadHoldsKey(const PadState& pads, int virtualKey) {
    const Deflection& stick = pads.leftStick;
    switch (virtualKey) {
    case kSpace: return pads.button(kPadA);
    case kEscape: return pads.button(kPadB) || pads.button(kPadBack);
    case kPadLeftStickUp: return stick.y <= -kStickKeyDeflection;
    case kPadLeftStickDown: return stick.y >= kStickKeyDeflection;
    case kPadLeftStickLeft: return stick.x <= -kStickKeyDeflection;
    case kPadLeftStickRight: return stick.x >= kStickKeyDeflection;
    default: return pads.button(virtualKey);
    }
}

} // namespace platform
