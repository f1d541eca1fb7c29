#include "engine/PadInput.h"

#include "engine/VirtualKeys.h"

namespace engine {

bool PadHoldsKey(const PadState& pads, int virtualKey) {
    const Deflection& stick = pads.leftStick;
    switch (virtualKey) {
    case vk::PadStickUp: return stick.y <= -kStickKeyDeflection;
    case vk::PadStickDown: return stick.y >= kStickKeyDeflection;
    case vk::PadStickLeft: return stick.x <= -kStickKeyDeflection;
    case vk::PadStickRight: return stick.x >= kStickKeyDeflection;
    default: return pads.button(virtualKey);
    }
}

} // namespace engine
