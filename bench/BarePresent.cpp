// The yardstick: an SDL program that does nothing but convert a 640x480 8-bit page through a
// palette and present it, at 60 frames per second, with the game's own backend. Runs for the
// number of seconds given (default 10).
#include "platform/SdlBackend.h"
#include "platform/desktop/DesktopHost.h"

#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {});
    std::vector<uint8_t> page(640 * 480);
    TPalette palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), 64, static_cast<uint8_t>(255 - i), 0};
    const double start = backend.now();
    for (uint32_t frame = 0;
         (backend.now() - start) * 86400.0 < seconds && !backend.quitRequested(); ++frame) {
        for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i + frame);
        backend.present(page.data(), 640, palette);
        engine::Event event;
        while (backend.pollEvent(event)) {
        }
    }
    return 0;
}
