// The real backend under SDL's dummy video and audio drivers (set for every test by CTest),
// and the WAV files its sounds are decoded from.
#include "platform/SdlBackend.h"
#include "engine/VirtualKeys.h"
#include "platform/SdlKeys.h"
#include "platform/WaveFile.h"
#include "platform/desktop/DesktopHost.h"
#include "shell/MainUnit.h"
#include "support/GameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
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
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {});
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
    engine::Event event;
    while (backend.pollEvent(event)) {
    }
    // Sounds: buffers are made and played without blocking, with or without a device.
    engine::SoundData click;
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
    SetDefaultEnvironment("SDL_VIDEODRIVER", "dummy");
    SetDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {});
    engine::Event event;
    while (backend.pollEvent(event)) {
    }
    // The dummy driver's whole screen is 1024x768: the picture fills it, or stands in its
    // middle at its own size when scaled by whole steps.
    backend.setScaling(engine::Scaling::Fill);
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    ASSERT_TRUE(backend.pollEvent(event));
    EXPECT_EQ(event.type, engine::Event::Type::MouseDown);
    EXPECT_EQ(event.button, engine::MouseButtonCode::Left);
    EXPECT_EQ(backend.pointer(), (TPoint{320, 120}));
    EXPECT_TRUE(backend.isKeyDown(vk::LeftButton)) << "a finger holds the left button";
    ASSERT_TRUE(backend.pollEvent(event));
    EXPECT_EQ(event.button, engine::MouseButtonCode::Right);
    EXPECT_TRUE(backend.isKeyDown(32));
    EXPECT_TRUE(backend.isKeyDown(13));
    EXPECT_FALSE(backend.isKeyDown(123));
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    EXPECT_FALSE(backend.pollEvent(event)) << "lifting a finger is no event of the game's";
    backend.setScaling(engine::Scaling::Sharp);
    PushFinger(SDL_FINGERDOWN, 9, 0.5f, 0.25f);
    ASSERT_TRUE(backend.pollEvent(event));
    EXPECT_EQ(backend.pointer(), (TPoint{320, 48}));
    PushFinger(SDL_FINGERUP, 9, 0.5f, 0.25f);

    EXPECT_FALSE(backend.quitRequested());
    SDL_Event ending{};
    ending.type = SDL_APP_TERMINATING;
    SDL_PushEvent(&ending);
    EXPECT_TRUE(backend.quitRequested());
}

TEST(VirtualKeys, KeysHaveTheirScancodes) {
    EXPECT_FALSE(platform::ScancodesForVirtualKey(123).empty());
    EXPECT_EQ(platform::ScancodesForVirtualKey(13).size(), 2u);
}

// --- the parts that need SDL itself -------------------------------------------------------

namespace {

SDL_Event KeyDown(SDL_Keycode key, SDL_Scancode scancode, Uint16 modifiers) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    return event;
}

// The sound as SDL's WAV decoder reads it: the decoded sample format and bytes, or nothing.
struct Decoded {
    SDL_AudioFormat format = 0;
    std::vector<uint8_t> bytes;
};
std::optional<Decoded> Decode(const engine::SoundData& sound) {
    const std::vector<uint8_t> wav = platform::WaveFile(sound);
    SDL_AudioSpec decodedFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1,
                        &decodedFormat, &buffer, &length))
        return std::nullopt;
    Decoded decoded{decodedFormat.format, std::vector<uint8_t>(buffer, buffer + length)};
    SDL_FreeWAV(buffer);
    return decoded;
}

engine::SoundData Sound(uint16_t tag, uint16_t bits, std::vector<uint8_t> samples) {
    engine::SoundData sound;
    sound.name = "test";
    sound.formatTag = tag;
    sound.bitsPerSample = bits;
    sound.samplesPerSecond = 8000;
    sound.averageBytesPerSecond = 0; // what the library says of the rate and block is not needed
    sound.blockAlign = 0;
    sound.samples = std::move(samples);
    return sound;
}

std::vector<int16_t> As16(const Decoded& decoded) {
    std::vector<int16_t> samples(decoded.bytes.size() / 2);
    std::memcpy(samples.data(), decoded.bytes.data(), samples.size() * 2);
    return samples;
}

} // namespace

TEST(SdlBackend, AltEnterSwitchesWhereverItStandsInTheQueue) {
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {});
    backend.setDisplayMode({true, 800, 600});
    // As on a polling screen: the Alt press waits in the queue in front of Alt+Enter.
    SDL_Event alt = KeyDown(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    SDL_Event space = KeyDown(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT);
    SDL_Event enter = KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
    SDL_PushEvent(&alt);
    SDL_PushEvent(&space);
    SDL_PushEvent(&enter);
    backend.pumpEvents();
    EXPECT_FALSE(backend.displayMode().fullscreen);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 2)
        << "the other key presses stay queued for the game";
    SDL_PushEvent(&enter);
    engine::Event event;
    while (backend.pollEvent(event)) EXPECT_NE(event.character, 13) << "that Enter is the window's";
    EXPECT_TRUE(backend.displayMode().fullscreen);
    EXPECT_EQ(backend.displayMode().windowWidth, 800);
}

namespace {

// A page's host, counting what the backend asks of it.
class FakePageHost : public platform::Host {
  public:
    bool pageOwnsWindow() const override { return true; }
    void rest(uint32_t milliseconds) override { rested += milliseconds; }
    void afterPresent() override { ++presents; }
    void frameConverted() override { ++conversions; }
    void windowClosed() override { ++closings; }

    uint32_t rested = 0;
    int presents = 0, conversions = 0, closings = 0;
};

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    event.window.windowID = 1;
    return event;
}

} // namespace

// In a page the canvas is the window: the page sizes it and switches to the whole screen, so the
// backend never changes its mode; resting, frame pacing and the end go through the host.
TEST(SdlBackend, APageOwnsTheWindowItsSizeItsModeItsRestsAndItsFrames) {
    SetDefaultEnvironment("SDL_VIDEODRIVER", "dummy");
    SetDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    FakePageHost host;
    {
        platform::SdlBackend backend(host, {true});
        const engine::DisplayMode picture{false, 640, 480};
        EXPECT_EQ(backend.displayMode(), picture) << "the picture's own size, never full screen";
        backend.setDisplayMode({true, 800, 600});
        EXPECT_EQ(backend.displayMode(), picture);
        SDL_Event enter = KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
        SDL_PushEvent(&enter);
        backend.pumpEvents();
        EXPECT_EQ(backend.displayMode(), picture) << "Alt+Enter is the page's";

        std::vector<uint8_t> page(640 * 480, 0);
        backend.present(page.data(), 640, TPalette{});
        backend.present(page.data(), 640, TPalette{});
        EXPECT_EQ(host.presents, 2);
        EXPECT_EQ(host.conversions, 2);
        backend.sleepMs(7);
        backend.sleepMs(3);
        EXPECT_EQ(host.rested, 10u);
        EXPECT_EQ(host.closings, 0);
    }
    EXPECT_EQ(host.closings, 1);
}

// The window's focus events, as the system sends them, pause a round and resume it.
TEST(SdlBackend, FocusLostAndMinimisedPauseARoundAndFocusGainedResumesIt) {
    SetDefaultEnvironment("SDL_VIDEODRIVER", "dummy");
    SetDefaultEnvironment("SDL_AUDIODRIVER", "dummy");
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {false});
    TApplication application(backend);
    testing_support::TempDir folder;
    TAAForm form(application, folder.programDir());
    form.RandomGenerator().Seed(7);
    form.FormShow();
    form.GKScreen.Initialize();
    form.StartRound();
    form.FPhase = phPlaying;
    for (int i = 0; i < 3; ++i) application.RunOnce();
    ASSERT_FALSE(form.RoundPaused());

    for (const SDL_WindowEventID away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SDL_Event lost = WindowEvent(away);
        SDL_PushEvent(&lost);
        application.RunOnce();
        EXPECT_TRUE(form.RoundPaused()) << "window event " << away;
        SDL_Event back = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_PushEvent(&back);
        application.RunOnce();
        EXPECT_FALSE(form.RoundPaused()) << "after window event " << away;
    }
    form.FPhase = phAborted;
}

TEST(WaveFile, SoundsDecodeByTheirOwnWaveFormat) {
    // 8-bit PCM passes as it is.
    auto pcm = Decode(Sound(platform::kWavePcm, 8, {128, 255, 0}));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format, AUDIO_U8);
    EXPECT_EQ(pcm->bytes, (std::vector<uint8_t>{128, 255, 0}));

    // Companded: silence, the loudest positive and the loudest negative sample. Silence is
    // 0xFF in mu-law and 0xD5 in A-law, not near full scale as unsigned 8-bit PCM would be.
    const std::pair<uint16_t, std::vector<uint8_t>> companded[] = {
        {platform::kWaveMuLaw, {0xFF, 0x80, 0x00}},
        {platform::kWaveALaw, {0xD5, 0xAA, 0x2A}},
    };
    for (const auto& [tag, bytes] : companded) {
        const auto decoded = Decode(Sound(tag, 8, bytes));
        ASSERT_TRUE(decoded) << tag;
        const auto levels = As16(*decoded);
        ASSERT_EQ(levels.size(), 3u) << tag;
        EXPECT_LT(std::abs(levels[0]), 16) << tag;
        EXPECT_GT(levels[1], 30000) << tag;
        EXPECT_LT(levels[2], -30000) << tag;
    }

    // IEEE float keeps its level.
    const float levels[] = {0.0f, 0.5f, -0.25f};
    std::vector<uint8_t> floatBytes(sizeof levels);
    std::memcpy(floatBytes.data(), levels, sizeof levels);
    auto ieee = Decode(Sound(platform::kWaveIeeeFloat, 32, floatBytes));
    ASSERT_TRUE(ieee);
    EXPECT_EQ(ieee->format, AUDIO_F32LSB);
    EXPECT_EQ(ieee->bytes, floatBytes);

    // What cannot be decoded is refused, never passed on as noise: MP3, MS ADPCM without its
    // coefficient table (the library keeps no extra format bytes), 12-bit PCM.
    EXPECT_FALSE(Decode(Sound(0x55, 0, std::vector<uint8_t>(64, 0x33))));
    EXPECT_FALSE(Decode(Sound(2, 4, std::vector<uint8_t>(64, 0x33))));
    EXPECT_FALSE(Decode(Sound(platform::kWavePcm, 12, std::vector<uint8_t>(64, 0x33))));
}

TEST(SdlBackend, ASoundThatCannotBePlayedStaysSilentAndIsNamedOnce) {
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {});
    EXPECT_FALSE(backend.audioAvailable()) << "the device waits for the sounds";
    engine::SoundData good = Sound(platform::kWavePcm, 8, std::vector<uint8_t>(200, 128));
    good.name = "plain";
    engine::SoundData bad = Sound(0x55, 0, std::vector<uint8_t>(200, 0x33));
    bad.name = "squeak";
    testing::internal::CaptureStderr();
    backend.createSoundBuffers({good, bad, good});
    const bool opened = backend.audioAvailable();
    // Each sound is made for the mixer when it first plays: the bad one is named then.
    backend.playFromStart(1);
    backend.playFromStart(1);
    // Silence closes the device; a volume again opens it and makes the sounds anew.
    backend.setVolume(0);
    const bool openWhenSilent = backend.audioAvailable();
    backend.playFromStart(0);
    backend.setVolume(4);
    backend.playFromStart(0);
    backend.playFromStart(1); // made anew, silent, and not named again
    const std::string messages = testing::internal::GetCapturedStderr();
    if (!opened) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    EXPECT_FALSE(openWhenSilent);
    EXPECT_TRUE(backend.audioAvailable());
    EXPECT_NE(messages.find("\"squeak\""), std::string::npos) << messages;
    EXPECT_EQ(messages.find("plain"), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    backend.playFromStart(2);
}

TEST(SdlBackend, AVolumeOfNothingNeverOpensTheDevice) {
    platform::DesktopHost host;
    platform::SdlBackend backend(host, {});
    backend.setVolume(0);
    engine::SoundData click = Sound(platform::kWavePcm, 8, std::vector<uint8_t>(200, 128));
    backend.createSoundBuffers({click});
    backend.playFromStart(0);
    EXPECT_FALSE(backend.audioAvailable());
}
