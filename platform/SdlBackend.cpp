// The backend's life and its clock: SDL started, the window opened (SdlVideo.cpp), the input
// set up (SdlInput.cpp); the sound device opens with the first sounds (SdlSound.cpp).
#include "platform/SdlBackend.h"

#include "engine/Exception.h"

#include <SDL.h>

#include <chrono>

namespace platform {

namespace {

constexpr double kMsPerDay = 86400000.0;
// Days between the date-time epoch (30 December 1899) and the Unix epoch.
constexpr double kUnixEpochDays = 25569.0;

} // namespace

SdlBackend::SdlBackend(Host& host, Options options) : FHost(host) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        throw Exception(std::string("SDL could not start: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Touches are the game's own gestures (platform/TouchInput.h), not SDL's pretend mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Pads are read while the window is in the background too: a round there is paused, and
    // the screens that wait go on with A as with Space.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    FPads = std::make_unique<SdlPads>();

    openWindow(options);

    SDL_ShowCursor(SDL_DISABLE);
    // Motion events are never read (the pointer is polled); keeping them out of the queue
    // stops them piling up while a screen waits for a key.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    SDL_AddEventWatch(&SdlBackend::WatchEvents, this);
    updatePointerConfinement();

    FStartCounter = SDL_GetPerformanceCounter();
    const auto sinceUnix = std::chrono::duration<double, std::milli>(
        std::chrono::system_clock::now().time_since_epoch());
    FStartDays = kUnixEpochDays + sinceUnix.count() / kMsPerDay;
}

SdlBackend::~SdlBackend() {
    SDL_DelEventWatch(&SdlBackend::WatchEvents, this);
    FPads.reset();
    closeAudio();
    closeWindow();
    SDL_Quit();
    FHost.windowClosed();
}

uint32_t SdlBackend::tickMs() {
    return SDL_GetTicks();
}

double SdlBackend::now() {
    // A monotonic counter from a wall-clock start: the date is real, and the round clock never
    // jumps when the system time is changed.
    const double elapsedMs = static_cast<double>(SDL_GetPerformanceCounter() - FStartCounter) *
                             1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return FStartDays + elapsedMs / kMsPerDay;
}

void SdlBackend::sleepMs(uint32_t milliseconds) {
    FHost.rest(milliseconds);
}

} // namespace platform
