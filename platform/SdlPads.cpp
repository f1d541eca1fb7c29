/*
 * Merges all open controllers into one state and turns their presses into the game's events. Each
 * call of takeEvents first drains SDL's controller events, which open and close pads and report
 * buttons, and then polls the pads still open. Held buttons and the stick come from that polling,
 * not from the events, and comparing the new state with the last one reveals trigger presses.
 */
#include "platform/SdlPads.h"

#include "platform/SdlKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A trigger pulled this far counts as pressed.
constexpr int kTriggerPressed = SDL_JOYSTICK_AXIS_MAX / 2;

// Gives -1 to 1 without a dead zone, which is left to the reader of the stick. Unclamped, -32768
// would come out slightly below -1.
double AxisDeflection(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // -32768 ... 32767: the negative side is one step longer.
    return std::clamp(SDL_GameControllerGetAxis(pad, axis) / 32767.0, -1.0, 1.0);
}

} // namespace

SdlPads::SdlPads() {
    FStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // The pads plugged in before the start arrive as SDL_CONTROLLERDEVICEADDED events.
}

// The pads are closed while the subsystem that owns them still runs, and it is quit only if its
// start succeeded.
SdlPads::~SdlPads() {
    for (SDL_GameController* pad : FPads) SDL_GameControllerClose(pad);
    if (FStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::takeEvents(std::deque<engine::Event>& events) {
    if (!FStarted) return;
    SDL_Event event;
    // The range takes out controller events that handle ignores too, such as axis motion, so they
    // do not pile up in the queue.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                          SDL_CONTROLLERSENSORUPDATE) > 0)
        handle(event, events);
    // The joystick layer's own events beneath them say nothing more.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
    // Comes after the events, so a pad just opened is already read and one just closed no longer
    // is.
    readState(events);
}

void SdlPads::handle(const SDL_Event& event, std::deque<engine::Event>& events) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad `which` is a device index, for a removed one an instance id. Opening a
        // pad again returns the same pointer with one more reference, which the extra close gives
        // back.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // A pad already open (reported at start and again as plugged in) is opened once.
            if (std::find(FPads.begin(), FPads.end(), pad) == FPads.end())
                FPads.push_back(pad);
            else
                SDL_GameControllerClose(pad);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const auto found = std::find(FPads.begin(), FPads.end(), pad);
        if (pad == nullptr || found == FPads.end()) break;
        SDL_GameControllerClose(pad);
        FPads.erase(found);
        engine::Event removed;
        removed.type = engine::Event::Type::PadRemoved;
        events.push_back(removed);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (const int key = VirtualKeyOfPadButton(event.cbutton.button)) press(key, events);
        break;
    default: break;
    }
}

void SdlPads::press(int padKey, std::deque<engine::Event>& events) {
    engine::Event pressed;
    pressed.type = engine::Event::Type::KeyDown;
    pressed.character = static_cast<uint8_t>(padKey);
    events.push_back(pressed);
}

void SdlPads::readState(std::deque<engine::Event>& events) {
    // Starts empty each time, so a button released, or held on a pad now unplugged, drops out by
    // itself.
    engine::PadState state;
    for (SDL_GameController* pad : FPads) {
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
            if (const int key = VirtualKeyOfPadButton(button);
                key &&
                SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button)))
                state.setButton(key, true);
        if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerPressed)
            state.setButton(vk::PadLeftTrigger, true);
        if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerPressed)
            state.setButton(vk::PadRightTrigger, true);
        // The stick pushed furthest steers.
        const engine::Deflection stick{AxisDeflection(pad, SDL_CONTROLLER_AXIS_LEFTX),
                                       AxisDeflection(pad, SDL_CONTROLLER_AXIS_LEFTY)};
        // Whole deflections are compared, never mixed: (0.3, 0.4) has length 0.5 and beats (0.45,
        // 0). On a tie the pad opened first keeps the stick.
        if (std::hypot(stick.x, stick.y) > std::hypot(state.leftStick.x, state.leftStick.y))
            state.leftStick = stick;
    }
    // Triggers are axes, not buttons: their presses are seen here.
    for (int trigger : {vk::PadLeftTrigger, vk::PadRightTrigger})
        if (state.button(trigger) && !FState.button(trigger)) press(trigger, events);
    // Stored last, because the trigger check needs the previous state. A trigger held over many
    // calls is one press, and a second pad's trigger pulled meanwhile adds none.
    FState = state;
}

// The result is ignored, so a pad that cannot vibrate is passed over.
void SdlPads::rumble(uint32_t milliseconds) {
    for (SDL_GameController* pad : FPads)
        SDL_GameControllerRumble(pad, 0x6000, 0xA000, milliseconds);
}

} // namespace platform
