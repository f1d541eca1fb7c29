#include "platform/SdlBackend.h"

#include "engine/Exception.h"
#include "engine/VirtualKeys.h"
#include "engine/Windows1252.h"
#include "platform/PageConversion.h"
#include "platform/PointerMapping.h"
#include "platform/SdlKeys.h"
#include "platform/WaveFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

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

// Alt+Enter: the window's key for switching between the whole screen and a window.
bool IsDisplayModeKeyPress(const SDL_KeyboardEvent& key) {
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return vk::IsDisplayModeKey(enter ? vk::Return : 0, (key.keysym.mod & KMOD_ALT) != 0);
}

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

    // Vsync only where it paces at about 60 Hz; on faster displays the pacer's timer alone
    // keeps the game at 60 frames per second.
    SDL_DisplayMode mode{};
    const bool haveMode = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    FVsync = haveMode && mode.refresh_rate >= 59 && mode.refresh_rate <= 61;

    if (haveMode && !FHost.pageOwnsWindow()) {
        const int scale = std::max(1, std::min((mode.w - 80) / engine::kScreenWidth,
                                               (mode.h - 80) / engine::kScreenHeight));
        FWindowedWidth *= scale;
        FWindowedHeight *= scale;
    }
    // Hidden until the first present: the display mode may still change before then.
    Uint32 windowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A page's canvas is shown at once and sized by the page, the picture's own size inside.
    if (FHost.pageOwnsWindow()) windowFlags = 0;
    FWindow = SDL_CreateWindow("Zandrel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               FWindowedWidth, FWindowedHeight, windowFlags);
    if (!FWindow) throw Exception(std::string("No window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(FWindow, engine::kScreenWidth / 2, engine::kScreenHeight / 2);

    const Uint32 vsyncFlag = FVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!FRenderer) FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!FRenderer) throw Exception(std::string("No renderer: ") + SDL_GetError());

    uint32_t textureFormat = SDL_GetWindowPixelFormat(FWindow);
    if (!IsPacked32(textureFormat)) textureFormat = SDL_PIXELFORMAT_ARGB8888;
    FTexture = SDL_CreateTexture(FRenderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                 engine::kScreenWidth, engine::kScreenHeight);
    if (!FTexture) {
        textureFormat = SDL_PIXELFORMAT_ARGB8888;
        FTexture = SDL_CreateTexture(FRenderer, textureFormat, SDL_TEXTUREACCESS_STREAMING,
                                     engine::kScreenWidth, engine::kScreenHeight);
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
}

SdlBackend::~SdlBackend() {
    SDL_DelEventWatch(&SdlBackend::WatchEvents, this);
    FPads.reset();
    closeAudio();
    if (FTextureFormat) SDL_FreeFormat(FTextureFormat);
    if (FTexture) SDL_DestroyTexture(FTexture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    if (FWindow) SDL_DestroyWindow(FWindow);
    SDL_Quit();
    FHost.windowClosed();
}

int SdlBackend::WatchEvents(void* self, SDL_Event* event) {
    // Runs as events arrive, also while a screen only pumps: a quit request is seen at once.
    // A system (or a web page) that ends the program asks the same.
    if (event->type == SDL_QUIT || event->type == SDL_APP_TERMINATING)
        static_cast<SdlBackend*>(self)->FQuit = true;
    return 0;
}

void SdlBackend::present(const uint8_t* pixels, int pitch, const TPalette& palette) {
    if (!FShown) {
        SDL_ShowWindow(FWindow);
        FShown = true;
        updatePointerConfinement();
    }
    if (!FLookupValid || palette != FLookupPalette) {
        for (int i = 0; i < 256; ++i)
            FLookup[i] =
                SDL_MapRGB(FTextureFormat, palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
        FLookupPalette = palette;
        FLookupValid = true;
    }
    // Straight into the texture's memory: no intermediate surface, no extra upload copy.
    void* texturePixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(FTexture, nullptr, &texturePixels, &texturePitch) == 0) {
        ConvertPage(pixels, pitch, engine::kScreenWidth, engine::kScreenHeight, FLookup,
                    static_cast<uint32_t*>(texturePixels), texturePitch);
        // The frame's own work ends here; handing the pixels to the display is the renderer's.
        FHost.frameConverted();
        SDL_UnlockTexture(FTexture);
    }
    showTexture();
    FHost.afterPresent();
}

void SdlBackend::showTexture() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(FRenderer, &outputWidth, &outputHeight);
    const TRect picture = PictureRect(outputWidth, outputHeight, FScaling);
    const SDL_Rect target{picture.Left, picture.Top, picture.Right - picture.Left,
                          picture.Bottom - picture.Top};
    // Black bars where the picture leaves some; a page's canvas is the picture itself.
    if (target.w != outputWidth || target.h != outputHeight) {
        SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
        SDL_RenderClear(FRenderer);
    }
    SDL_RenderCopy(FRenderer, FTexture, nullptr, &target);
    SDL_RenderPresent(FRenderer);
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
}

int SdlBackend::TakeDisplayModeKeys(void* self, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN || !IsDisplayModeKeyPress(event->key)) return 1;
    // Switched after the walk: the switch itself queues window events.
    if (!event->key.repeat) ++static_cast<SdlBackend*>(self)->FDisplayModeToggles;
    return 0;
}

void SdlBackend::handleWindowEvent(const SDL_Event& event) {
    engine::Event out;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        FFocused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        updatePointerConfinement();
        out.type = FFocused ? engine::Event::Type::FocusGained : engine::Event::Type::FocusLost;
        FPending.push_back(out);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Uncovered or resized: the last page again, also while the game waits (a pause).
        if (FShown) showTexture();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!fullscreen()) {
            FWindowedWidth = event.window.data1;
            FWindowedHeight = event.window.data2;
        }
        updatePointerConfinement();
        break;
    default: break;
    }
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
        // These three reach the game as characters; everything printable comes as text input.
        uint8_t c = 0;
        if (key == SDLK_ESCAPE) c = 27;
        if (key == SDLK_BACKSPACE) c = 8;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) c = 13;
        if (c != 0) {
            e.type = engine::Event::Type::Character;
            e.character = c;
            FPending.push_back(e);
        }
        // The keys that fire and reload in a round, once per press.
        int button = 0;
        if (key == SDLK_LCTRL || key == SDLK_RCTRL) button = vk::Control;
        if (c == 13) button = vk::Return;
        if (key == SDLK_r) button = vk::R;
        if (button != 0 && !event.key.repeat) {
            e.type = engine::Event::Type::KeyDown;
            e.character = static_cast<uint8_t>(button);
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

TRect SdlBackend::pictureInWindow(int windowWidth, int windowHeight) const {
    // The picture's whole steps are the display's pixels, which a high-density screen has more
    // of than the window has points.
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(FRenderer, &outputWidth, &outputHeight);
    const double pixelsPerUnit =
        windowWidth > 0 && outputWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1.0;
    return PictureRect(windowWidth, windowHeight, FScaling, pixelsPerUnit);
}

bool SdlBackend::isKeyDown(int virtualKey) {
    if (FTouch.holdsKey(virtualKey, SDL_GetTicks())) return true;
    if (virtualKey == vk::LeftButton)
        return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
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
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const engine::Deflection arrows =
        FArrowKeys.read(keys[SDL_SCANCODE_LEFT], keys[SDL_SCANCODE_RIGHT], keys[SDL_SCANCODE_UP],
                        keys[SDL_SCANCODE_DOWN], SDL_GetTicks());
    const engine::Deflection stick = FPads->state().leftStick;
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

void SdlBackend::updatePointerConfinement() {
    int width = 0, height = 0;
    SDL_GetWindowSize(FWindow, &width, &height);
    const TRect picture = pictureInWindow(width, height);
    const SDL_Rect rect{picture.Left, picture.Top, picture.Right - picture.Left,
                        picture.Bottom - picture.Top};
    SDL_SetWindowMouseRect(FWindow, FFocused ? &rect : nullptr);
    SDL_SetWindowMouseGrab(FWindow, FFocused ? SDL_TRUE : SDL_FALSE);
}

bool SdlBackend::fullscreen() const {
    if (FHost.pageOwnsWindow()) return FHost.pageFullscreen();
    return (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::toggleFullscreen() {
    // A page switches to the whole screen by itself, inside the key's own event handler: the
    // only place where browsers allow it.
    if (FHost.pageOwnsWindow()) return;
    SDL_SetWindowFullscreen(FWindow, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updatePointerConfinement();
}

engine::DisplayMode SdlBackend::displayMode() {
    return {fullscreen(), FWindowedWidth, FWindowedHeight};
}

void SdlBackend::setDisplayMode(const engine::DisplayMode& mode) {
    if (FHost.pageOwnsWindow()) {
        // The page sizes the canvas, and goes to the whole screen only at the player's word: a
        // choice made once the game shows its pictures, not the mode remembered from last time.
        if (FShown && mode.fullscreen != fullscreen()) FHost.showPageFullscreen(mode.fullscreen);
        return;
    }
    if (mode.windowWidth > 0 && mode.windowHeight > 0) {
        // A size remembered on a larger screen is cut to this one.
        SDL_Rect usable{0, 0, mode.windowWidth, mode.windowHeight};
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(FWindow)), &usable);
        FWindowedWidth = std::clamp(mode.windowWidth, engine::kScreenWidth / 2,
                                    std::max(engine::kScreenWidth / 2, usable.w));
        FWindowedHeight = std::clamp(mode.windowHeight, engine::kScreenHeight / 2,
                                     std::max(engine::kScreenHeight / 2, usable.h));
    }
    // The size is set while the window is not on the whole screen, so it is the one the window
    // returns to.
    SDL_SetWindowFullscreen(FWindow, 0);
    SDL_SetWindowSize(FWindow, FWindowedWidth, FWindowedHeight);
    SDL_SetWindowPosition(FWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    if (mode.fullscreen) SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    updatePointerConfinement();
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

// Sound is optional: without a device the game runs silently.
void SdlBackend::openAudio() {
    if (FAudioOpen || FVolume == 0 || FSounds.empty()) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    FAudioOpen = true;
    makeChunks();
}

void SdlBackend::closeAudio() {
    if (!FAudioOpen) return;
    freeChunks();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    FAudioOpen = false;
}

// The channels for the sounds; each sound is converted to the device's format when it first
// plays. Converting them all at once (resampled, in stereo) held the first picture back: a
// tenth of a second in a page.
void SdlBackend::makeChunks() {
    Mix_AllocateChannels(static_cast<int>(FSounds.size()));
    Mix_Volume(-1, VolumeStepToMixLevel(FVolume));
    FChunks.assign(FSounds.size(), nullptr);
    FChunkTried.assign(FSounds.size(), false);
    FSoundNamed.resize(FSounds.size(), false);
    FPans.clear();
    for (const engine::SoundData& sound : FSounds) FPans.push_back(PanToLevels(sound.pan));
}

Mix_Chunk* SdlBackend::chunk(size_t index) {
    if (FChunkTried[index]) return FChunks[index];
    FChunkTried[index] = true;
    const engine::SoundData& sound = FSounds[index];
    const std::vector<uint8_t> wav = WaveFile(sound);
    Mix_Chunk* made =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (made)
        Mix_VolumeChunk(made, VolumeToMixLevel(sound.volume));
    else if (!FSoundNamed[index]) // a format the decoder does not know stays silent, not noise
        std::fprintf(stderr,
                     "Zandrel: the sound \"%s\" (format tag 0x%04X) cannot be played: %s\n",
                     sound.name.c_str(), static_cast<unsigned>(sound.formatTag), Mix_GetError());
    FSoundNamed[index] = true; // once for each set of sounds, not again when the device reopens
    FChunks[index] = made;
    return made;
}

void SdlBackend::freeChunks() {
    stopSounds();
    for (Mix_Chunk* made : FChunks)
        if (made) Mix_FreeChunk(made);
    FChunks.clear();
    FChunkTried.clear();
    FPans.clear();
}

void SdlBackend::createSoundBuffers(const std::vector<engine::SoundData>& sounds) {
    FSounds = sounds;
    FSoundNamed.clear();
    if (!FAudioOpen) {
        openAudio();
        return;
    }
    freeChunks();
    makeChunks();
}

void SdlBackend::setVolume(int level) {
    FVolume = std::clamp(level, 0, engine::kFullVolume);
    // Silence closes the device: nothing is mixed, and a device that troubles the machine is
    // left alone.
    if (FVolume == 0) {
        closeAudio();
        return;
    }
    if (FAudioOpen)
        Mix_Volume(-1, VolumeStepToMixLevel(FVolume));
    else
        openAudio();
}

void SdlBackend::setScaling(engine::Scaling scaling) {
    FScaling = scaling;
    FHost.scalePicture(scaling); // a page scales its canvas itself
    updatePointerConfinement();
    if (FShown) showTexture();
}

bool SdlBackend::padConnected() {
    return FPads->connected();
}

void SdlBackend::stopSounds() {
    if (FAudioOpen) Mix_HaltChannel(-1);
}

void SdlBackend::vibrate(uint32_t milliseconds) {
    FPads->rumble(milliseconds);
}

void SdlBackend::playFromStart(int index) {
    if (!FAudioOpen || index < 0 || index >= static_cast<int>(FChunks.size())) return;
    Mix_Chunk* ready = chunk(static_cast<size_t>(index));
    if (!ready) return;
    // Playing on a busy channel halts it and starts again from the first sample. The halt
    // removes the channel's effects, so the panning is set again after every play.
    if (Mix_PlayChannel(index, ready, 0) >= 0)
        Mix_SetPanning(index, FPans[index].left, FPans[index].right);
}

} // namespace platform
