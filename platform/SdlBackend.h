#pragma once
// The real game's backend on SDL2: a window titled "Zandrel", on the whole screen (fullscreen
// desktop) or not, showing the 640x480 page scaled with its aspect kept (nearest neighbour,
// black bars; by whole steps or as large as fits), the pointer hidden and confined to the
// picture while the window has focus, input, time and SDL2_mixer sound. The window appears
// with the first picture presented, so a display mode set before that is never seen changing.
// The sound device is opened with the first sounds and only while the volume is above 0.
// One class, its methods by job: the window and presenting in SdlVideo.cpp, events and input in
// SdlInput.cpp, sound in SdlSound.cpp, its life and clock in SdlBackend.cpp.
#include "engine/Backend.h"
#include "engine/PointerSteering.h"
#include "engine/StickResponse.h"
#include "platform/AudioLevels.h"
#include "platform/Host.h"
#include "platform/PageConversion.h"
#include "platform/SdlPads.h"
#include "platform/TouchInput.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_PixelFormat;
struct Mix_Chunk;
union SDL_Event;
struct SDL_TouchFingerEvent;

namespace platform {

class SdlBackend : public engine::Backend {
  public:
    struct Options {
        bool fullscreen = true; // the mode until setDisplayMode chooses one
    };
    // Raises Exception when no window can be made. A missing sound device only makes the
    // game silent. The host outlives the backend.
    SdlBackend(Host& host, Options options);
    ~SdlBackend() override;

    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override;
    void pumpEvents() override;
    bool pollEvent(engine::Event& event) override;
    bool isKeyDown(int virtualKey) override;
    TPoint pointer() override;
    bool quitRequested() const override { return FQuit; }
    engine::DisplayMode displayMode() override;
    void setDisplayMode(const engine::DisplayMode& mode) override;
    uint32_t tickMs() override;
    double now() override;
    void sleepMs(uint32_t milliseconds) override;
    void createSoundBuffers(const std::vector<engine::SoundData>& sounds) override;
    void playFromStart(int index) override;
    void stopSounds() override;
    void vibrate(uint32_t milliseconds) override;
    bool padConnected() override;
    void setVolume(int level) override;
    void setScaling(engine::Scaling scaling) override;
    void setAimSpeed(int step) override { FSteering.setAimSpeed(step); }
    void setControls(const engine::Controls& controls) override { FControls = controls; }
    void setTextEntry(bool on) override { FHost.textEntry(on); }

    // Whether the sound device is open.
    bool audioAvailable() const { return FAudioOpen; }

  private:
    // --- the window and presenting (SdlVideo.cpp) ---
    // The window, hidden, its renderer and the texture the pages are converted into.
    void openWindow(const Options& options);
    void closeWindow();
    void handleWindowEvent(const SDL_Event& event);
    // The picture's rectangle in the window's own coordinates (points on a high-density screen).
    TRect pictureInWindow(int windowWidth, int windowHeight) const;
    void showTexture();
    bool fullscreen() const;
    void toggleFullscreen();
    void updatePointerConfinement();

    // --- events, keys, the pointer, pads and touch (SdlInput.cpp) ---
    static int WatchEvents(void* self, SDL_Event* event);
    static int TakeDisplayModeKeys(void* self, SDL_Event* event);
    void translate(const SDL_Event& event);
    TPoint touchPoint(const SDL_TouchFingerEvent& finger) const;
    // The left stick (beyond the player's dead zone) and the aiming keys together.
    engine::Deflection steeringDeflection();
    void bringMouseToPointer(int windowWidth, int windowHeight);

    // --- sound (SdlSound.cpp) ---
    void openAudio();
    void closeAudio();
    void makeChunks();
    // The sound converted for the mixer, made when first asked for; null if it cannot play.
    Mix_Chunk* chunk(size_t index);
    void freeChunks();

    Host& FHost;

    SDL_Window* FWindow = nullptr;
    SDL_Renderer* FRenderer = nullptr;
    SDL_Texture* FTexture = nullptr;
    SDL_PixelFormat* FTextureFormat = nullptr;
    PixelLookup FLookup{};
    TPalette FLookupPalette{};
    bool FLookupValid = false;
    bool FVsync = false;
    engine::Scaling FScaling = engine::Scaling::Sharp;
    bool FShown = false;
    bool FFocused = true;
    int FDisplayModeToggles = 0;
    // The window's size when not on the whole screen, kept while it is.
    int FWindowedWidth = engine::kScreenWidth;
    int FWindowedHeight = engine::kScreenHeight;

    bool FQuit = false;
    std::deque<engine::Event> FPending;
    TPoint FLastPointer{320, 240};
    TouchInput FTouch;
    bool FTouchAims = false;
    TPoint FMouseWhenTouched{};
    std::unique_ptr<SdlPads> FPads;
    engine::PointerSteering FSteering;
    engine::ArrowKeyStick FArrowKeys;
    engine::Controls FControls = engine::DefaultControls();
    uint32_t FLastSteeredMs = 0;
    bool FMouseBroughtBack = true;

    // The clock (SdlBackend.cpp).
    uint64_t FStartCounter = 0;
    double FStartDays = 0;

    bool FAudioOpen = false;
    int FVolume = engine::kFullVolume;
    std::vector<engine::SoundData> FSounds; // kept to make the chunks again once reopened
    std::vector<bool> FSoundNamed;          // named as one that cannot be played
    std::vector<Mix_Chunk*> FChunks;
    std::vector<bool> FChunkTried; // converted, or found unplayable
    std::vector<PanLevels> FPans;
};

} // namespace platform
