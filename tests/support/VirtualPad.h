#pragma once
// A standard pad that exists only in software: SDL's virtual joystick, which SDL's game
// controller layer takes for a game controller. For the backend's pad tests and the pad-driven
// game of the real-window test.
#include <SDL.h>

namespace testing_support {

// Attaches a virtual pad with every standard button and axis and opens it; null (SDL_GetError
// says why) when SDL cannot.
inline SDL_Joystick* AttachVirtualPad(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

// Closes the pad and unplugs it: SDL reports it removed.
inline void DetachVirtualPad(SDL_Joystick* joystick) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

} // namespace testing_support
