#include "platform/desktop/DesktopHost.h"

#include <SDL_timer.h>

#include <chrono>
#include <thread>

namespace platform {

DesktopHost::DesktopHost()
    : FPacer(
          [] {
              return static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
          },
          [](double seconds) {
              std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
          }) {}

void DesktopHost::rest(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

} // namespace platform
