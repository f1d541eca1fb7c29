// The game as a desktop program: it owns its window, sleeps its thread, and keeps its files
// beside the program (or where the shell chooses).
#include "platform/Host.h"
#include "platform/FramePacer.h"

#include <SDL_timer.h>

#include <chrono>
#include <memory>
#include <thread>

namespace platform::host {

const bool kPageOwnsWindow = false;

void Rest(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}

std::function<void()> MakeFramePacing() {
    auto pacer = std::make_shared<FramePacer>(
        [] {
            return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
        },
        [](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        });
    return [pacer] { pacer->afterPresent(); };
}

void FileReplaced(const std::string&) {}

std::string FilesFolder() {
    return {};
}

void FrameConverted() {}

void WindowClosed() {}

} // namespace platform::host
