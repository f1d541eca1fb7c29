#include "platform/SdlBackend.h"

#include "platform/Exception.h"
#include "platform/Host.h"
#include "platform/PageConversion.h"
#include "platform/PointerMapping.h"
#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

constexpr double kMsPerDay = 86400000.0;
// Days between the date-time epoch (30 December 1899) and the Unix epoch.
constexpr double kUnixEpochDays = 25569.0;

bool IsPacked32(uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888 ||
           format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888 ||
           format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888;
}

// The sound's bytes behind a canonical 44-byte WAV header, so that SDL_mixer converts rate and
// sample format for the device.
std::vector<uint8_t> WrapAsWav(const SoundData& sound) {
    const uint32_t dataSize = static_cast<uint32_t>(sound.samples.size());
    const uint16_t blockAlign = static_cast<uint16_t>(sound.channels * sound.bitsPerSample / 8);
    std::vector<uint8_t> wav(44 + dataSize);
    auto put16 = [&](size_t at, uint16_t v) { wav[at] = v & 0xFF; wav[at + 1] = v >> 8; };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) wav[at + i] = (v >> (8 * i)) & 0xFF;
    };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, 36 + dataSize);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, sound.channels);
    put32(24, sound.samplesPerSecond);
    put32(28, sound.samplesPerSecond * blockAlign);
    put16(32, blockAlign);
    put16(34, sound.bitsPerSample);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataSize);
    std::copy(sound.samples.begin(), sound.samples.end(), wav.begin() + 44);
    return wav;
}

} // namespace

SdlBackend::SdlBackend(Options options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
        throw Exception(std::string("SDL could not start: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Touches are the game's own gestures (platform/TouchInput.h), not SDL's pretend mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    // Vsync only where it paces at about 60 Hz; on faster displays the pacer's timer alone
    // keeps the game at 60 frames per second.
    SDL_DisplayMode mode{};
    const bool haveMode = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    FVsync = haveMode && mode.refresh_rate >= 59 && mode.refresh_rate <= 61;

    int windowWidth = kScreenWidth, windowHeight = kScreenHeight;
    if (haveMode) {
        const int scale = std::max(1, std::min((mode.w - 80) / kScreenWidth, (mode.h - 80) / kScreenHeight));
        windowWidth *= scale;
        windowHeight *= scale;
    }
    Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (host::kPageOwnsWindow) {
        windowFlags = 0;
        windowWidth = kScreenWidth;
        windowHeight = kScreenHeight;
    }
    FWindow = SDL_CreateWindow("Zandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowWidth, windowHeight, windowFlags);
    if (!FWindow) throw Exception(std::string("No window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(FWindow, kScreenWidth / 2, kScreenHeight / 2);

    const Uint32 vsyncFlag = FVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!FRenderer) throw Exception(std::string("No renderer: ") + SDL_GetError());

    uint32_t textureFormat = SDL_GetWindowPixelFormat(FWindow);
    if (!IsPacked32(textureFormat)) textureFormat = SDL_PIXELFORMAT_ARGB8888;
    FTexture = SDL_CreateTexture(FRenderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (!FTexture) {
        textureFormat = SDL_PIXELFORMAT_ARGB8888;
        FTexture = SDL_CreateTexture(FRenderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenWidth, kScreenHeight);
    }
    if (!FTexture) throw Exception(std::string("No texture: ") + SDL_GetError());
    FTextureFormat = SDL_AllocFormat(textureFormat);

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
    FFramePacing = host::MakeFramePacing();

    // Sound is optional: without a device the game runs silently.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0)
        FAudioOpen = true;
}

SdlBackend::~SdlBackend() {
    SDL_DelEventWatch(&SdlBackend::WatchEvents, this);
    freeChunks();
    if (FAudioOpen) Mix_CloseAudio();
    if (FTextureFormat) SDL_FreeFormat(FTextureFormat);
    if (FTexture) SDL_DestroyTexture(FTexture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    if (FWindow) SDL_DestroyWindow(FWindow);
    SDL_Quit();
    host::WindowClosed();
}

int SdlBackend::WatchEvents(void* self, SDL_Event* event) {
    // Runs as events arrive, also while a screen only pumps: a quit request is seen at once.
    // A system (or a web page) that ends the program asks the same.
    if (event->type == SDL_QUIT || event->type == SDL_APP_TERMINATING)
        static_cast<SdlBackend*>(self)->FQuit = true;
    return 0;
}

void SdlBackend::present(const uint8_t* pixels, int pitch, const TPalette& palette) {
    if (!FLookupValid || palette != FLookupPalette) {
        for (int i = 0; i < 256; ++i)
            FLookup[i] = SDL_MapRGB(FTextureFormat, palette[i].peRed, palette[i].peGreen,
                                    palette[i].peBlue);
        FLookupPalette = palette;
        FLookupValid = true;
    }
    // Straight into the texture's memory: no intermediate surface, no extra upload copy.
    void* texturePixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(FTexture, nullptr, &texturePixels, &texturePitch) == 0) {
        ConvertPage(pixels, pitch, kScreenWidth, kScreenHeight, FLookup,
                    static_cast<uint32_t*>(texturePixels), texturePitch);
        // The frame's own work ends here; handing the pixels to the display is the renderer's.
        host::FrameConverted();
        SDL_UnlockTexture(FTexture);
    }
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(FRenderer, &outputWidth, &outputHeight);
    const TRect picture = PictureRect(outputWidth, outputHeight);
    const SDL_Rect target{picture.Left, picture.Top, picture.Right - picture.Left,
                          picture.Bottom - picture.Top};
    // Black bars where the picture leaves some; a page's canvas is the picture itself.
    if (target.w != outputWidth || target.h != outputHeight) {
        SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
        SDL_RenderClear(FRenderer);
    }
    SDL_RenderCopy(FRenderer, FTexture, nullptr, &target);
    SDL_RenderPresent(FRenderer);
    FFramePacing();
}

void SdlBackend::pumpEvents() {
    SDL_PumpEvents();
    // Window housekeeping happens here so that it also works while a screen only polls keys.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: FFocused = true; updatePointerConfinement(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: FFocused = false; updatePointerConfinement(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: updatePointerConfinement(); break;
        default: break;
        }
    }
    // Touches too: the screens that wait for a held key only pump.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION) > 0)
        translate(event);
    // Alt+Enter belongs to the window, not to the game: handle and drop it here.
    while (true) {
        const int n = SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
        if (n <= 0) break;
        const bool altEnter = (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                              (event.key.keysym.mod & KMOD_ALT);
        if (!altEnter) break; // leave ordinary keys queued for pollEvent
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
        if (!event.key.repeat) toggleFullscreen();
    }
}

bool SdlBackend::pollEvent(Event& out) {
    pumpEvents();
    SDL_Event event;
    while (FPending.empty() && SDL_PollEvent(&event)) translate(event);
    if (FPending.empty()) return false;
    out = FPending.front();
    FPending.pop_front();
    return true;
}

void SdlBackend::translate(const SDL_Event& event) {
    Event e;
    switch (event.type) {
    case SDL_QUIT:
        FQuit = true;
        e.type = Event::Type::Quit;
        FPending.push_back(e);
        break;
    case SDL_KEYDOWN: {
        const auto key = event.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)) {
            if (!event.key.repeat) toggleFullscreen();
            break;
        }
        // These three reach the game as characters; everything printable comes as text input.
        uint8_t c = 0;
        if (key == SDLK_ESCAPE) c = 27;
        if (key == SDLK_BACKSPACE) c = 8;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) c = 13;
        if (c != 0) {
            e.type = Event::Type::Character;
            e.character = c;
            FPending.push_back(e);
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (unsigned char c : Utf8ToWindows1252(event.text.text)) {
            e.type = Event::Type::Character;
            e.character = c;
            FPending.push_back(e);
        }
        break;
    case SDL_FINGERDOWN:
        e.type = Event::Type::MouseDown;
        FTouchAims = true;
        SDL_GetMouseState(&FMouseWhenTouched.X, &FMouseWhenTouched.Y);
        e.button = FTouch.fingerDown(event.tfinger.fingerId, touchPoint(event.tfinger), SDL_GetTicks());
        FPending.push_back(e);
        break;
    case SDL_FINGERMOTION: FTouch.fingerMoved(event.tfinger.fingerId, touchPoint(event.tfinger)); break;
    case SDL_FINGERUP: FTouch.fingerUp(event.tfinger.fingerId); break;
    case SDL_MOUSEBUTTONDOWN:
        e.type = Event::Type::MouseDown;
        e.button = event.button.button == SDL_BUTTON_LEFT    ? MouseButtonCode::Left
                   : event.button.button == SDL_BUTTON_RIGHT ? MouseButtonCode::Right
                                                             : MouseButtonCode::Other;
        FPending.push_back(e);
        break;
    default: break;
    }
}

TPoint SdlBackend::touchPoint(const SDL_TouchFingerEvent& finger) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    return WindowToScreen(static_cast<int>(finger.x * width), static_cast<int>(finger.y * height),
                          width, height);
}

bool SdlBackend::isKeyDown(int virtualKey) {
    if (FTouch.holdsKey(virtualKey, SDL_GetTicks())) return true;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (int scancode : ScancodesForVirtualKey(virtualKey))
        if (state[scancode]) return true;
    return false;
}

TPoint SdlBackend::pointer() {
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(FWindow, &width, &height);
    // The last touch aims until the mouse moves.
    if (FTouchAims && (x != FMouseWhenTouched.X || y != FMouseWhenTouched.Y)) FTouchAims = false;
    TPoint p = FTouchAims ? FTouch.pointer() : WindowToScreen(x, y, width, height);
    // Without focus the last position is stale: keep it out of the edge bands so the view
    // does not scroll on by itself behind another window.
    if (!FFocused) p = OutsideScrollBands(p);
    FLastPointer = p;
    return p;
}

void SdlBackend::updatePointerConfinement() {
    int width = 0, height = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    const TRect picture = PictureRect(width, height);
    const SDL_Rect rect{picture.Left, picture.Top, picture.Right - picture.Left,
                        picture.Bottom - picture.Top};
    SDL_SetWindowMouseRect(FWindow, FFocused ? &rect : nullptr);
    SDL_SetWindowMouseGrab(FWindow, FFocused ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::toggleFullscreen() {
    // A page switches to the whole screen by itself, inside the key's own event handler: the
    // only place where browsers allow it.
    if (host::kPageOwnsWindow) return;
    const bool fullscreen = (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(FWindow, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updatePointerConfinement();
}

uint32_t SdlBackend::tickMs() { return SDL_GetTicks(); }

double SdlBackend::now() {
    // A monotonic counter from a wall-clock start: the date is real, and the round clock never
    // jumps when the system time is changed.
    const double elapsedMs = static_cast<double>(SDL_GetPerformanceCounter() - FStartCounter) *
                             1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    return FStartDays + elapsedMs / kMsPerDay;
}

void SdlBackend::sleepMs(uint32_t milliseconds) { host::Rest(milliseconds); }

void SdlBackend::freeChunks() {
    if (FAudioOpen) Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : FChunks) Mix_FreeChunk(chunk);
    FChunks.clear();
    FPans.clear();
}

void SdlBackend::createSoundBuffers(const std::vector<SoundData>& sounds) {
    if (!FAudioOpen) return;
    freeChunks();
    Mix_AllocateChannels(static_cast<int>(sounds.size()));
    for (const SoundData& sound : sounds) {
        const std::vector<uint8_t> wav = WrapAsWav(sound);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk) Mix_VolumeChunk(chunk, VolumeToMixLevel(sound.volume));
        FChunks.push_back(chunk);
        FPans.push_back(PanToLevels(sound.pan));
    }
}

void SdlBackend::playFromStart(int index) {
    if (!FAudioOpen || index < 0 || index >= static_cast<int>(FChunks.size()) || !FChunks[index]) return;
    // Playing on a busy channel halts it and starts again from the first sample. The halt
    // removes the channel's effects, so the panning is set again after every play.
    if (Mix_PlayChannel(index, FChunks[index], 0) >= 0)
        Mix_SetPanning(index, FPans[index].left, FPans[index].right);
}

} // namespace platform
