#pragma once
// A backend that passes every call on to another: the base of the backends that stand between
// the game and a machine (recording's RecordingBackend and PlaybackBackend, the tests' wrappers)
// and change only some of its answers, overriding those calls alone.
#include "engine/Backend.h"

namespace engine {

class ForwardingBackend : public Backend {
  public:
    explicit ForwardingBackend(Backend& inner) : FInner(inner) {}

    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override {
        FInner.present(pixels, pitch, palette);
    }
    void pumpEvents() override { FInner.pumpEvents(); }
    bool pollEvent(Event& event) override { return FInner.pollEvent(event); }
    bool isKeyDown(int virtualKey) override { return FInner.isKeyDown(virtualKey); }
    TPoint pointer() override { return FInner.pointer(); }
    bool quitRequested() const override { return FInner.quitRequested(); }
    DisplayMode displayMode() override { return FInner.displayMode(); }
    void setDisplayMode(const DisplayMode& mode) override { FInner.setDisplayMode(mode); }
    uint32_t tickMs() override { return FInner.tickMs(); }
    double now() override { return FInner.now(); }
    void sleepMs(uint32_t milliseconds) override { FInner.sleepMs(milliseconds); }
    void createSoundBuffers(const std::vector<SoundData>& sounds) override {
        FInner.createSoundBuffers(sounds);
    }
    void playFromStart(int index) override { FInner.playFromStart(index); }
    void stopSounds() override { FInner.stopSounds(); }
    void vibrate(uint32_t milliseconds) override { FInner.vibrate(milliseconds); }
    bool padConnected() override { return FInner.padConnected(); }
    void setVolume(int level) override { FInner.setVolume(level); }
    void setScaling(Scaling scaling) override { FInner.setScaling(scaling); }
    void setAimSpeed(int step) override { FInner.setAimSpeed(step); }
    void setControls(const Controls& controls) override { FInner.setControls(controls); }
    void setRoundInPlay(bool inPlay) override { FInner.setRoundInPlay(inPlay); }
    void setTextEntry(bool on) override { FInner.setTextEntry(on); }

  protected:
    Backend& FInner;
};

} // namespace engine
