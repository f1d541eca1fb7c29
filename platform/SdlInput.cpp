// The SDL backend's input: SDL's events turned into the game's (typed characters, the round's
// buttons, clicks, the wheel, touches, pads), Alt+Enter kept for the window, keys held by
// virtual-key code, and the pointer from the mouse, a finger, the stick or the arrow keys.
#include "platform/SdlBackend.h"

#include "engine/VirtualKeys.h"
#include "engine/Windows1252.h"
#include "platform/PointerMapping.h"
#include "platform/SdlKeys.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

// Alt+Enter: the window's key for switching between the whole screen and a window.
bool IsDisplayModeKeyPress(const SDL_KeyboardEvent& key) {
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return vk::IsDisplayModeKey(enter ? vk::Return : 0, (key.keysym.mod & KMOD_ALT) != 0);
}

} // namespace

int SdlBackend::WatchEvents(void* self, SDL_Event* event) {
    // Runs as events arrive, also while a screen only pumps: a quit request is seen at once.
    // A system (or a web page) that ends the program asks the same.
    if (event->type == SDL_QUIT || event->type == SDL_APP_TERMINATING)
        static_cast<SdlBackend*>(self)->FQuit = true;
    return 0;
}

void SdlBackend::pumpEvents() {
    SDL_PumpEvents();
    // Window housekeeping happens here so that it also works while a screen only polls keys
    // and its queue fills with key presses it never reads.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
        handleWindowEvent(event);
    // Alt+Enter belongs to the window, not to the game: taken out of the queue wherever it
    // stands (the Alt press itself stands before it), every other event left in its order.
    SDL_FilterEvents(&SdlBackend::TakeDisplayModeKeys, this);
    for (; FDisplayModeToggles > 0; --FDisplayModeToggles) toggleFullscreen();
    // Touches too: the screens that wait for a held key only pump.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION) > 0)
        translate(event);
    // And the game controllers: plugged in, unplugged, buttons pressed.
    FPads->takeEvents(FPending);
    // Text the page's own field took (a phone's keyboard, an input method).
    for (const unsigned char c : engine::Utf8ToWindows1252(FHost.takeTypedText().c_str())) {
        engine::Event typed;
        typed.type = engine::Event::Type::Character;
        typed.character = c;
        FPending.push_back(typed);
    }
}

int SdlBackend::TakeDisplayModeKeys(void* self, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN || !IsDisplayModeKeyPress(event->key)) return 1;
    // Switched after the walk: the switch itself queues window events.
    if (!event->key.repeat) ++static_cast<SdlBackend*>(self)->FDisplayModeToggles;
    return 0;
}

bool SdlBackend::pollEvent(engine::Event& out) {
    pumpEvents();
    SDL_Event event;
    while (FPending.empty() && SDL_PollEvent(&event)) translate(event);
    if (FPending.empty()) return false;
    out = FPending.front();
    FPending.pop_front();
    return true;
}

void SdlBackend::translate(const SDL_Event& event) {
    engine::Event e;
    switch (event.type) {
    case SDL_QUIT:
        FQuit = true;
        e.type = engine::Event::Type::Quit;
        FPending.push_back(e);
        break;
    case SDL_WINDOWEVENT: handleWindowEvent(event); break;
    case SDL_KEYDOWN: {
        const auto key = event.key.keysym.sym;
        if (IsDisplayModeKeyPress(event.key)) {
            if (!event.key.repeat) toggleFullscreen();
            break;
        }
        // These three reach the game as characters, once per press (a held Backspace repeats at
        // the name screen's own pace); everything printable comes as text input.
        uint8_t c = 0;
        if (key == SDLK_ESCAPE) c = 27;
        if (key == SDLK_BACKSPACE) c = 8;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) c = 13;
        if (c != 0 && !event.key.repeat) {
            e.type = engine::Event::Type::Character;
            e.character = c;
            FPending.push_back(e);
        }
        // Every key press, once: the round's controls and the controls page take them.
        if (const int pressed = VirtualKeyOfKeycode(key); pressed != 0 && !event.key.repeat) {
            e.type = engine::Event::Type::KeyDown;
            e.character = static_cast<uint8_t>(pressed);
            FPending.push_back(e);
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (unsigned char c : engine::Utf8ToWindows1252(event.text.text)) {
            e.type = engine::Event::Type::Character;
            e.character = c;
            FPending.push_back(e);
        }
        break;
    case SDL_FINGERDOWN:
        e.type = engine::Event::Type::MouseDown;
        FTouchAims = true;
        SDL_GetMouseState(&FMouseWhenTouched.X, &FMouseWhenTouched.Y);
        e.button =
            FTouch.fingerDown(event.tfinger.fingerId, touchPoint(event.tfinger), SDL_GetTicks());
        FPending.push_back(e);
        break;
    case SDL_FINGERMOTION:
        FTouch.fingerMoved(event.tfinger.fingerId, touchPoint(event.tfinger));
        break;
    case SDL_FINGERUP: FTouch.fingerUp(event.tfinger.fingerId); break;
    case SDL_MOUSEWHEEL:
        e.type = engine::Event::Type::Wheel;
        e.wheelSteps =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (e.wheelSteps != 0) FPending.push_back(e);
        break;
    case SDL_MOUSEBUTTONDOWN:
        e.type = engine::Event::Type::MouseDown;
        e.button = event.button.button == SDL_BUTTON_LEFT    ? engine::MouseButtonCode::Left
                   : event.button.button == SDL_BUTTON_RIGHT ? engine::MouseButtonCode::Right
                                                             : engine::MouseButtonCode::Other;
        FPending.push_back(e);
        break;
    default: break;
    }
}

TPoint SdlBackend::touchPoint(const SDL_TouchFingerEvent& finger) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    return WindowToScreen(static_cast<int>(finger.x * width), static_cast<int>(finger.y * height),
                          pictureInWindow(width, height));
}

bool SdlBackend::isKeyDown(int virtualKey) {
    if (FTouch.holdsKey(virtualKey, SDL_GetTicks())) return true;
    if (vk::IsMouseButton(virtualKey)) {
        const Uint32 mask = virtualKey == vk::LeftButton    ? SDL_BUTTON_LMASK
                            : virtualKey == vk::RightButton ? SDL_BUTTON_RMASK
                                                            : SDL_BUTTON_MMASK;
        return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
    }
    if (engine::PadHoldsKey(FPads->state(), virtualKey)) return true;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    const auto held = [state](int key) {
        for (int scancode : ScancodesForVirtualKey(key))
            if (state[scancode]) return true;
        return false;
    };
    if (vk::IsDisplayModeKey(virtualKey, held(vk::Alt))) return false;
    return held(virtualKey);
}

engine::Deflection SdlBackend::steeringDeflection() {
    // The aiming keys as the player bound them: keys, and the pad's buttons (the D-pad at
    // first); a touch holds no aiming key.
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    const engine::AimKeys aim = engine::AimKeysHeld(FControls, [&](int input) {
        if (vk::IsMouseButton(input))
            return (buttons & SDL_BUTTON(input == vk::LeftButton    ? SDL_BUTTON_LEFT
                                         : input == vk::RightButton ? SDL_BUTTON_RIGHT
                                                                    : SDL_BUTTON_MIDDLE)) != 0;
        if (vk::IsPadKey(input)) return FPads->state().button(input);
        for (int scancode : ScancodesForVirtualKey(input))
            if (state[scancode]) return true;
        return false;
    });
    const engine::Deflection arrows =
        FArrowKeys.read(aim.left, aim.right, aim.up, aim.down, SDL_GetTicks());
    const engine::Deflection stick =
        engine::StickBeyondDeadZone(FPads->state().leftStick, FControls.deadZonePercent / 100.0);
    return {std::clamp(arrows.x + stick.x, -1.0, 1.0), std::clamp(arrows.y + stick.y, -1.0, 1.0)};
}

TPoint SdlBackend::pointer() {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(FWindow, &width, &height);
    // The last touch aims until the mouse moves.
    if (FTouchAims && (x != FMouseWhenTouched.X || y != FMouseWhenTouched.Y)) FTouchAims = false;
    FSteering.mouseAt(WindowToScreen(x, y, pictureInWindow(width, height)));
    // The stick and the arrow keys steer from where the pointer is, by the time since the last
    // reading (once a frame in a round).
    const uint32_t nowMs = SDL_GetTicks();
    const engine::Deflection deflection = steeringDeflection();
    if (engine::IsSteering(deflection)) {
        if (FTouchAims) FSteering.placeAt(FTouch.pointer());
        FTouchAims = false;
        FSteering.steer(deflection, nowMs - FLastSteeredMs);
        FMouseBroughtBack = false;
    } else if (!FMouseBroughtBack && FFocused) {
        bringMouseToPointer(width, height);
    }
    FLastSteeredMs = nowMs;
    TPoint p = FTouchAims ? FTouch.pointer() : FSteering.pointer();
    // Without focus the last position is stale: keep it out of the edge bands so the view
    // does not scroll on by itself behind another window.
    if (!FFocused) p = OutsideScrollBands(p);
    FLastPointer = p;
    return p;
}

void SdlBackend::bringMouseToPointer(int windowWidth, int windowHeight) {
    // Once the steering rests, the mouse goes under the pointer (into the middle of its pixel),
    // so that a mouse moved next moves the pointer from there and confinement stops it at the
    // picture's edges as ever. Where the system does not let the mouse be moved, the mouse
    // moves the pointer by its own movement instead (PointerSteering).
    FMouseBroughtBack = true;
    if (!FSteering.mouseBehind()) return;
    const TRect picture = pictureInWindow(windowWidth, windowHeight);
    const TPoint p = FSteering.pointer();
    const int width = picture.Right - picture.Left, height = picture.Bottom - picture.Top;
    const int x = picture.Left + (2 * p.X + 1) * width / (2 * engine::kScreenWidth);
    const int y = picture.Top + (2 * p.Y + 1) * height / (2 * engine::kScreenHeight);
    // SDL on X11 leaves a mouse that a rectangle confines where it is: the rectangle goes
    // while the mouse is moved.
    SDL_SetWindowMouseRect(FWindow, nullptr);
    SDL_WarpMouseInWindow(FWindow, x, y);
    updatePointerConfinement();
    // Taken as done without waiting for the system to report it: this runs within a frame,
    // between the clock's and the tick's readings, which a recording expects to keep pace.
    FSteering.mouseMovedTo(WindowToScreen(x, y, picture));
}

bool SdlBackend::padConnected() {
    return FPads->connected();
}

void SdlBackend::vibrate(uint32_t milliseconds) {
    FPads->rumble(milliseconds);
}

} // namespace platform
