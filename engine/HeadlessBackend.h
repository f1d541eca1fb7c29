#pragma once
// A backend without a window, for tests and tools. Time is virtual: every present advances
// the clock by 1/60 s and every sleep by its length, so a 90-second round runs in a fraction
// of a second of real time. Input is scripted at virtual times; presented pages and palettes
// and the sounds played are kept for inspection.
#include "engine/Backend.h"
#include "engine/PointerSteering.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class HeadlessBackend : public Backend {
  public:
    struct PresentedFrame {
        uint64_t number = 0;         // 1 for the first present
        double timeMs = 0;           // virtual time at which it was shown
        std::vector<uint8_t> pixels; // 640 x 480, pitch 640
        TPalette palette{};
    };
    struct SoundPlay {
        int index = 0;
        double timeMs = 0;
    };

    HeadlessBackend();

    // Scripted input, applied once the virtual clock reaches the given time. A key going down
    // also queues a key press, as a real keyboard does; the backend's own housekeeping takes
    // Alt+Enter out of that queue while pumping, and pollEvent drops the rest (typed
    // characters come separately).
    void keyDownAt(double timeMs, int virtualKey);
    void keyUpAt(double timeMs, int virtualKey);
    // Holds a key for a while: down at timeMs, up holdMs later.
    void holdKeyAt(double timeMs, int virtualKey, double holdMs);
    void typeAt(double timeMs, uint8_t character);
    void typeTextAt(double timeMs, const std::string& text);
    void movePointerAt(double timeMs, int x, int y);
    void clickAt(double timeMs, MouseButtonCode button);
    void quitAt(double timeMs);
    // The window losing focus (or being minimised) and getting it back.
    void focusLostAt(double timeMs);
    void focusGainedAt(double timeMs);
    // Any event as a real backend sends it: a controller's button (KeyDown), one unplugged.
    void sendAt(double timeMs, const Event& event);

    // Immediate input, for scripts that react to what they see.
    void setKey(int virtualKey, bool down);
    void type(uint8_t character);
    void movePointer(int x, int y);
    // A stick (or arrow keys) held at this deflection until steered otherwise: it moves the
    // pointer by the virtual time between the game's readings, as the real backend does, and
    // once it rests the mouse is put under the pointer.
    void steer(Deflection deflection) { FStick = deflection; }
    void click(MouseButtonCode button);
    void wheel(int steps);
    void requestQuit();
    // A game controller plugged in (or unplugged): padConnected() says so.
    void setPadConnected(bool connected) { FPadConnected = connected; }
    void changeFocus(bool gained);
    void send(const Event& event) { FEvents.push_back(event); }

    // True: a key going down (setKey, keyDownAt) also reaches the game as a press, a KeyDown
    // event (a mouse button's as a click), as the SDL backend reports every key pressed. Off by
    // default: the game's own tests send the presses they mean.
    bool reportsKeyPresses = false;

    // Called after every present, with the frame just shown.
    std::function<void(const PresentedFrame&)> onPresent;
    // False: a present keeps the page's palette, number and time but not its pixels (a frame's
    // pixels are then those of an older page). For games played only for their recordings.
    bool keepsPixels = true;

    // What was shown and played.
    double virtualMs() const { return static_cast<double>(FNowUnits) / kUnitsPerMs; }
    uint64_t presentCount() const { return FPresentCount; }
    const PresentedFrame& lastFrame() const { return FFrames.back(); }
    // Every palette presented, in order (bounded to the most recent kKeptPalettes).
    const std::deque<TPalette>& presentedPalettes() const { return FPalettes; }
    const std::vector<SoundData>& soundBuffers() const { return FSoundBuffers; }
    const std::vector<SoundPlay>& soundsPlayed() const { return FPlays; }
    uint64_t totalSleptMs() const { return FSleptMs; }
    // The virtual times at which every sound was silenced.
    const std::vector<double>& soundStops() const { return FSoundStops; }
    // The virtual times of every vibration asked for.
    const std::vector<double>& vibrations() const { return FVibrations; }
    // How often the display mode was switched by Alt+Enter.
    int displayModeToggles() const { return FDisplayModeToggles; }
    // The player's options as the game last set them: the volume (also every level set, in
    // order), the scaling and the aim speed.
    int volume() const { return FVolume; }
    const std::vector<int>& volumeLevels() const { return FVolumeLevels; }
    Scaling scaling() const { return FScaling; }
    int aimSpeed() const { return FAimSpeed; }
    // The controls as the game last gave them, and whether it takes typed text now.
    const Controls& controls() const { return FControls; }
    bool textEntry() const { return FTextEntry; }

    static constexpr size_t kKeptFrames = 16;
    static constexpr size_t kKeptPalettes = 4096;
    static constexpr double kFrameMs = 1000.0 / 60.0;

    // Backend
    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override;
    void pumpEvents() override;
    bool pollEvent(Event& event) override;
    bool isKeyDown(int virtualKey) override;
    TPoint pointer() override;
    bool quitRequested() const override { return FQuit; }
    DisplayMode displayMode() override { return FDisplayMode; }
    void setDisplayMode(const DisplayMode& mode) override { FDisplayMode = mode; }
    uint32_t tickMs() override;
    double now() override;
    void sleepMs(uint32_t milliseconds) override;
    void createSoundBuffers(const std::vector<SoundData>& sounds) override;
    void playFromStart(int index) override;
    void stopSounds() override { FSoundStops.push_back(virtualMs()); }
    void vibrate(uint32_t) override { FVibrations.push_back(virtualMs()); }
    bool padConnected() override { return FPadConnected; }
    void setVolume(int level) override;
    void setScaling(Scaling scaling) override { FScaling = scaling; }
    void setAimSpeed(int step) override;
    void setControls(const Controls& controls) override { FControls = controls; }
    void setTextEntry(bool on) override { FTextEntry = on; }

  private:
    void advance(uint64_t units);
    void applyDue();
    void schedule(double timeMs, std::function<void()> action);
    void takeDisplayModeKeys();

    // Virtual time in 1/60000 s: a frame is exactly 1000 units and a millisecond 60, so no
    // rounding creeps in however long a test runs.
    static constexpr uint64_t kUnitsPerMs = 60;
    static constexpr uint64_t kUnitsPerFrame = 1000;
    uint64_t FNowUnits = 0;
    uint64_t FPresentCount = 0;
    uint64_t FSleptMs = 0;
    std::multimap<double, std::function<void()>> FScript;
    std::set<int> FKeysDown;
    struct KeyPress {
        int virtualKey;
        bool altHeld;
    };
    std::deque<KeyPress> FKeyPresses;
    std::deque<Event> FEvents;
    DisplayMode FDisplayMode;
    int FDisplayModeToggles = 0;
    std::vector<double> FSoundStops;
    std::vector<double> FVibrations;
    bool FPadConnected = false;
    int FVolume = kFullVolume;
    std::vector<int> FVolumeLevels;
    Scaling FScaling = Scaling::Sharp;
    int FAimSpeed = AimSpeed::kNormal;
    Controls FControls = DefaultControls();
    bool FTextEntry = false;
    TPoint FPointer{320, 240}; // the mouse
    PointerSteering FSteering;
    Deflection FStick;
    uint64_t FLastSteeredMs = 0;
    bool FQuit = false;
    std::deque<PresentedFrame> FFrames;
    std::deque<TPalette> FPalettes;
    std::vector<SoundData> FSoundBuffers;
    std::vector<SoundPlay> FPlays;
};

} // namespace engine
