#pragma once
// The one narrow seam between the game and the machine. The game's components (TGKScreen,
// TGKInput, TGKAudio, TGKSystem) are built on it; nothing else in the game sees the machine.
// The machines: SdlBackend (platform/, the real game), HeadlessBackend (tests and tools) and
// NullBackend (an undrawn replay). RecordingBackend and PlaybackBackend (recording/) sit
// between the game and one of those, to write a round's answers down and to give them back.
#include "engine/Controls.h"
#include "engine/PaletteTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The loudness of every sound, in steps: 0 is silence, kFullVolume the sounds as they are.
constexpr int kFullVolume = 10;

// How the 640x480 picture fills a larger screen or window, its aspect always kept: by a whole
// number of screen pixels per picture pixel (every pixel equally sharp, a border around), or
// as large as fits.
enum class Scaling { Sharp, Fill };

// Mouse buttons as the display's mouse hook reports them: 1 left, 2 right, 0 any other.
enum class MouseButtonCode : int32_t { Other = 0, Left = 1, Right = 2 };

struct Event {
    // FocusLost also stands for the window being minimised; FocusGained for it being back.
    // KeyDown: a key or a game controller's button was pressed, once per press, never repeated
    // while held (a round takes only those of its own buttons, engine/ControlMapping.h);
    // PadRemoved: a game controller was unplugged; Wheel: the mouse wheel turned by
    // `wheelSteps` notches.
    enum class Type {
        Character,
        MouseDown,
        Quit,
        FocusLost,
        FocusGained,
        KeyDown,
        PadRemoved,
        Wheel
    };
    Type type = Type::Character;
    // Windows-1252; Escape 27, Backspace 8, Enter 13. KeyDown: the key's virtual-key code.
    uint8_t character = 0;
    MouseButtonCode button = MouseButtonCode::Other;
    // Wheel: notches away from the player (up) positive, towards the player negative.
    int32_t wheelSteps = 0;
};

// How the picture is shown: on the whole screen or in a window, and the window's size in
// screen coordinates for when it is not on the whole screen (0 x 0: the backend's own choice).
struct DisplayMode {
    bool fullscreen = true;
    int windowWidth = 0;
    int windowHeight = 0;
    bool operator==(const DisplayMode&) const = default;
};

// One sound as the audio device receives it: its name (for messages), the wave format of the
// sound library and the sound's pan and volume in hundredths of a decibel.
struct SoundData {
    std::string name;
    uint16_t formatTag = 1; // 1 PCM, 3 IEEE float, 6 A-law, 7 mu-law, 2 and 0x11 ADPCM, ...
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 11025;
    uint32_t averageBytesPerSecond = 11025;
    uint16_t blockAlign = 1;
    uint16_t bitsPerSample = 8;
    int32_t pan = 0;    // -10000 (left only) ... 0 ... 10000 (right only)
    int32_t volume = 0; // 0 (full) ... -10000 (silent)
    std::vector<uint8_t> samples;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Video. Shows one 640x480 page of palette indices (rows `pitch` bytes apart) through the
    // palette and returns at the next 60 Hz slot: no faster than 60 presents per second.
    virtual void present(const uint8_t* pixels, int pitch, const TPalette& palette) = 0;

    // Events. pumpEvents refreshes key and pointer state and leaves events queued for a later
    // pollEvent, which is what the blocking screens need: they poll keys while typed
    // characters wait for name entry.
    virtual void pumpEvents() = 0;
    virtual bool pollEvent(Event& event) = 0;
    // True while the key with this Windows virtual-key code is held.
    virtual bool isKeyDown(int virtualKey) = 0;
    // Pointer position in screen pixels, clamped to 0..639 x 0..479.
    virtual TPoint pointer() = 0;
    // Set once the player asked to end the program (window closed, Alt+F4, a signal).
    virtual bool quitRequested() const = 0;

    // Display mode. Alt+Enter switches between the whole screen and a window wherever it is
    // pressed; the backend handles it while pumping events, and the game never sees the keys.
    virtual DisplayMode displayMode() = 0;
    virtual void setDisplayMode(const DisplayMode& mode) = 0;

    // Time. tickMs wraps like the system tick; now is a monotonic date-time in days.
    virtual uint32_t tickMs() = 0;
    virtual double now() = 0;
    virtual void sleepMs(uint32_t milliseconds) = 0;

    // Audio: one buffer per sound, replacing any made before; play(i) cuts sound i if it is
    // still sounding and starts it from its first sample. Never blocks; silent without a device.
    virtual void createSoundBuffers(const std::vector<SoundData>& sounds) = 0;
    virtual void playFromStart(int index) = 0;
    // Silences every sound that is still sounding.
    virtual void stopSounds() = 0;

    // A short vibration of the game controllers that can; nothing where there are none.
    virtual void vibrate(uint32_t milliseconds) { (void)milliseconds; }
    // Whether a game controller is plugged in.
    virtual bool padConnected() { return false; }

    // The player's options. The loudness of every sound, 0 ... kFullVolume: at 0 nothing is
    // played and no sound device is kept open. How the picture fills the screen. How fast the
    // stick and the arrow keys move the pointer, a step of engine/StickResponse.h's AimSpeed.
    virtual void setVolume(int level) { (void)level; }
    virtual void setScaling(Scaling scaling) { (void)scaling; }
    virtual void setAimSpeed(int step) { (void)step; }
    // The player's controls (engine/Controls.h): a machine steers the pointer with the aiming
    // actions' inputs and the stick's dead zone; the control mapping (engine/ControlMapping.h)
    // turns the player's presses in a round into the round's own.
    virtual void setControls(const Controls& controls) { (void)controls; }
    // Whether a round is in play: its presses and questions are the round's (the mapping's).
    virtual void setRoundInPlay(bool inPlay) { (void)inPlay; }
    // Whether the game takes typed text (name entry): where the machine shows a keyboard on the
    // screen or composes text (a web page's text field, for phones and input methods), it does
    // so meanwhile, and the text arrives as typed characters.
    virtual void setTextEntry(bool on) { (void)on; }
};

} // namespace engine
