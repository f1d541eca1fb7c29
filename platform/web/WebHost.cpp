#include "platform/web/WebHost.h"

#include <SDL_events.h>
#include <SDL_hints.h>
#include <emscripten.h>

#include <string>

extern "C" {
void zandrel_host_rest(uint32_t milliseconds);
double zandrel_host_next_animation_frame();
bool zandrel_host_closing();
void zandrel_host_file_replaced(const char* path);
void zandrel_host_file_removed(const char* path);
void zandrel_host_window_closed();
bool zandrel_host_fullscreen();
void zandrel_host_show_fullscreen(bool fullscreen);
void zandrel_host_scale_picture(bool fill);
void zandrel_host_text_entry(bool on);
int zandrel_host_take_text(char* text, int size);
}

namespace platform {

namespace {
WebHost* gRunning = nullptr;
} // namespace

WebHost::WebHost() {
    gRunning = this;
    // The host hands the browser its thread at every frame itself (afterPresent). SDL would
    // also suspend the game inside each present, and the build counts on it never suspending
    // (cmake/AsyncifyRemoveList.cmake).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

WebHost::~WebHost() {
    if (gRunning == this) gRunning = nullptr;
}

WebHost* WebHost::Running() {
    return gRunning;
}

void WebHost::rest(uint32_t milliseconds) {
    zandrel_host_rest(milliseconds);
}

void WebHost::afterPresent() {
    while (!zandrel_host_closing() && !FSlots.due(zandrel_host_next_animation_frame())) {
    }
    FFrameCosts.resumed(emscripten_get_now());
}

void WebHost::frameConverted() {
    FFrameCosts.converted(emscripten_get_now());
}

void WebHost::fileReplaced(const std::string& path) {
    zandrel_host_file_replaced(path.c_str());
}

void WebHost::fileRemoved(const std::string& path) {
    zandrel_host_file_removed(path.c_str());
}

// Keep in step with `folder` in platform/web/host.js, which mounts it.
std::string WebHost::storageFolder() const {
    return "/zandrel/";
}

void WebHost::windowClosed() {
    zandrel_host_window_closed();
}

bool WebHost::pageFullscreen() const {
    return zandrel_host_fullscreen();
}

void WebHost::showPageFullscreen(bool fullscreen) {
    zandrel_host_show_fullscreen(fullscreen);
}

void WebHost::scalePicture(engine::Scaling scaling) {
    zandrel_host_scale_picture(scaling == engine::Scaling::Fill);
}

void WebHost::textEntry(bool on) {
    zandrel_host_text_entry(on);
}

std::string WebHost::takeTypedText() {
    // In pieces as large as a buffer takes; a piece ends at a character's end.
    std::string text;
    char piece[256];
    while (const int taken = zandrel_host_take_text(piece, sizeof piece)) text.append(piece, taken);
    return text;
}

} // namespace platform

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
    if (platform::WebHost* host = platform::WebHost::Running()) host->frameCosts().reset();
}
EMSCRIPTEN_KEEPALIVE const char* zandrel_frame_costs_report() {
    static std::string report;
    platform::WebHost* host = platform::WebHost::Running();
    report = host ? host->frameCosts().report() : "{\"frames\":0}";
    return report.c_str();
}
}
