// The game inside a web page (Emscripten): the page sizes the canvas and switches to the whole
// screen; rests and frame waits give the browser its thread back (Asyncify); the game's files
// live in a folder kept in IndexedDB; a page that goes away ends the game through its normal
// path, so that the name is saved. The browser's side is platform/web/host.js.
#include "platform/Host.h"
#include "platform/AnimationFrameSlots.h"

#include <SDL_events.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" {
void zandrel_host_rest(uint32_t milliseconds);
double zandrel_host_next_animation_frame();
bool zandrel_host_closing();
void zandrel_host_file_replaced(const char* path);
void zandrel_host_window_closed();
}

namespace platform::host {

namespace {

// The cost of the game's recent frames in milliseconds: from the moment the game resumed after
// presenting a frame until the next page was composed and converted.
class FrameCosts {
  public:
    void resumed() { FResumedMs = emscripten_get_now(); }
    void converted() {
        if (FResumedMs < 0) return;
        FCosts[FCount++ % FCosts.size()] = emscripten_get_now() - FResumedMs;
        FResumedMs = -1;
    }
    void reset() { FCount = 0; }
    // {"frames":N,"meanMs":...,"medianMs":...,"p95Ms":...} over the frames kept.
    std::string report() const {
        std::vector<double> costs(FCosts.begin(), FCosts.begin() + std::min(FCount, FCosts.size()));
        if (costs.empty()) return "{\"frames\":0}";
        std::sort(costs.begin(), costs.end());
        double sum = 0;
        for (double cost : costs) sum += cost;
        char text[160];
        std::snprintf(text, sizeof text,
                      "{\"frames\":%zu,\"meanMs\":%.4f,\"medianMs\":%.4f,\"p95Ms\":%.4f}",
                      costs.size(), sum / costs.size(), costs[costs.size() / 2],
                      costs[costs.size() * 95 / 100]);
        return text;
    }

  private:
    std::array<double, 4096> FCosts{};
    size_t FCount = 0;
    double FResumedMs = -1;
};

FrameCosts gFrameCosts;

} // namespace

const bool kPageOwnsWindow = true;

void Rest(uint32_t milliseconds) {
    zandrel_host_rest(milliseconds);
}

std::function<void()> MakeFramePacing() {
    auto slots = std::make_shared<AnimationFrameSlots>();
    return [slots] {
        while (!zandrel_host_closing() && !slots->due(zandrel_host_next_animation_frame())) {
        }
        gFrameCosts.resumed();
    };
}

void FileReplaced(const std::string& path) {
    zandrel_host_file_replaced(path.c_str());
}

// Keep in step with `folder` in platform/web/host.js, which mounts it.
std::string FilesFolder() {
    return "/zandrel/";
}

void FrameConverted() {
    gFrameCosts.converted();
}

void WindowClosed() {
    zandrel_host_window_closed();
}

} // namespace platform::host

extern "C" {

// The page is going away: the same as a system ending an app, which the backend takes as the
// player's request to quit.
EMSCRIPTEN_KEEPALIVE void zandrel_page_closing() {
    SDL_Event event{};
    event.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&event);
}

// For the page's performance figures (tests/web): forget the frames so far, and report those
// measured since.
EMSCRIPTEN_KEEPALIVE void zandrel_frame_costs_reset() {
    platform::host::gFrameCosts.reset();
}
EMSCRIPTEN_KEEPALIVE const char* zandrel_frame_costs_report() {
    static std::string report;
    report = platform::host::gFrameCosts.report();
    return report.c_str();
}
}
