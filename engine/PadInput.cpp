#include "engine/PadInput.h"

#include "engine/VirtualKeys.h"

namespace engine {

bool PadHoldsKey(const PadState& pads, int virtualKey) {
    const Deflection& stick = pads.leftStick;
    switch (virtualKey) {
    case vk::Space: return pads.button(vk::PadA);
    case vk::Escape: return pads.button(vk::PadB) || pads.button(vk::PadBack);
    case vk::PadStickUp: return stick.y <= -kStickKeyDeflection;
    case vk::PadStickDown: return stick.y >= kStickKeyDeflection;
    case vk::PadStickLeft: return stick.x <= -kStickKeyDeflection;
    case vk::PadStickRight: return stick.x >= kStickKeyDeflection;
    default: return pads.button(virtualKey);
    }
}

} // namespace engine
