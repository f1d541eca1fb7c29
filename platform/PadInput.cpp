/*
 * Answers for one key from the pads' combined state: Space, Escape and the stick's directions have
 * their own rules, other codes go to the button bits.
 */
#include "platform/PadInput.h"

#include "platform/VirtualKeys.h"

namespace platform {

bool PadHoldsKey(const PadState& pads, int virtualKey) {
    const Deflection& stick = pads.leftStick;
    switch (virtualKey) {
    case kVirtualKeySpace: return pads.button(kPadA);
    case kVirtualKeyEscape: return pads.button(kPadB) || pads.button(kPadBack);
    // Up is negative y; a deflection of exactly kStickKeyDeflection counts.
    case kPadLeftStickUp: return stick.y <= -kStickKeyDeflection;
    case kPadLeftStickDown: return stick.y >= kStickKeyDeflection;
    case kPadLeftStickLeft: return stick.x <= -kStickKeyDeflection;
    case kPadLeftStickRight: return stick.x >= kStickKeyDeflection;
    default: return pads.button(virtualKey);
    }
}

} // namespace platform
