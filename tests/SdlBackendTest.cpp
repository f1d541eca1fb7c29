// The real backend under SDL's dummy video and audio drivers (set for every test by CTest).
#include "platform/SdlBackend.h"
#include "platform/VirtualKeys.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
// Sets an environment variable unless the caller already has.
void SetDefaultEnvironment(const char* name, const char* value) {
    if (std::getenv(name)) return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}
} // namespace

TEST(SdlBackend, OpensPresentsPacedAndReportsInputInRange) {
    SetDefaultEnvironment("SDL_VIDEODRIVER", "dummy");
    SetDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    platform::SdlBackend backend({});
    std::vector<uint8_t> page(640 * 480, 1);
    TPalette palette{};
    palette[1] = {10, 200, 30, 0};
    const double start = backend.now();
    for (int i = 0; i < 12; ++i) backend.present(page.data(), 640, palette);
    const double elapsedMs = (backend.now() - start) * 86400000.0;
    // Twelve presents at no more than 60 per second take at least eleven slots.
    EXPECT_GE(elapsedMs, 11 * 1000.0 / 60 - 2);
    backend.pumpEvents();
    const TPoint p = backend.pointer();
    EXPECT_GE(p.X, 0);
    EXPECT_LT(p.X, 640);
    EXPECT_GE(p.Y, 0);
    EXPECT_LT(p.Y, 480);
    EXPECT_FALSE(backend.isKeyDown(32));
    EXPECT_FALSE(backend.quitRequested());
    platform::Event event;
    while (backend.pollEvent(event)) {
    }
    // Sounds: buffers are made and played without blocking, with or without a device.
    platform::SoundData click;
    click.samples.assign(200, 128);
    backend.createSoundBuffers({click, click});
    backend.playFromStart(1);
    backend.playFromStart(1);
    backend.playFromStart(5); // out of range: ignored
}

namespace {

void PushFinger(uint32_t type, int64_t finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

} // namespace

// SDL's touch events reach the game as it knows input (platform/TouchInput.h), and a system or a
// page ending the program is a quit request.
TEST(SdlBackend, TouchesAimFireReloadAndHoldTheKeysAndAnEndingSystemQuits) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SdlBackend backend({});
    platform::Event event;
    while (backend.pollEvent(event)) {
    }
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    ASSERT_TRUE(backend.pollEvent(event));
    EXPECT_EQ(event.type, platform::Event::Type::MouseDown);
    EXPECT_EQ(event.button, platform::MouseButtonCode::Left);
    EXPECT_EQ(backend.pointer(), (TPoint{320, 120}));
    ASSERT_TRUE(backend.pollEvent(event));
    EXPECT_EQ(event.button, platform::MouseButtonCode::Right);
    EXPECT_TRUE(backend.isKeyDown(32));
    EXPECT_TRUE(backend.isKeyDown(13));
    EXPECT_FALSE(backend.isKeyDown(123));
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    EXPECT_FALSE(backend.pollEvent(event)) << "lifting a finger is no event of the game's";

    EXPECT_FALSE(backend.quitRequested());
    SDL_Event ending{};
    ending.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&ending);
    EXPECT_TRUE(backend.quitRequested());
}

TEST(VirtualKeys, TextArrivesAsWindows1252) {
    EXPECT_EQ(platform::Utf8ToWindows1252("Ab"), (std::vector<unsigned char>{'A', 'b'}));
    EXPECT_EQ(platform::Utf8ToWindows1252("\xC2\xA7\xC3\xA4"), (std::vector<unsigned char>{167, 228}));
    EXPECT_EQ(platform::Utf8ToWindows1252("\xE2\x82\xAC"), (std::vector<unsigned char>{0x80}));
    EXPECT_TRUE(platform::Utf8ToWindows1252("\xE4\xB8\xAD").empty()); // not in the code page
    EXPECT_FALSE(platform::ScancodesForVirtualKey(123).empty());
    EXPECT_EQ(platform::ScancodesForVirtualKey(13).size(), 2u);
}
