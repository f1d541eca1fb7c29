#pragma once
// A backend that shows, sounds and waits for nothing, with no input and a clock that stands
// still: what a replay checked without a window runs on, as fast as the machine allows.
#include "engine/Backend.h"

namespace engine {

class NullBackend : public Backend {
  public:
    void present(const uint8_t*, int, const TPalette&) override {}
    void pumpEvents() override {}
    bool pollEvent(Event&) override { return false; }
    bool isKeyDown(int) override { return false; }
    TPoint pointer() override { return {kScreenWidth / 2, kScreenHeight / 2}; }
    bool quitRequested() const override { return false; }
    DisplayMode displayMode() override { return FMode; }
    void setDisplayMode(const DisplayMode& mode) override { FMode = mode; }
    uint32_t tickMs() override { return 0; }
    double now() override { return 0; }
    void sleepMs(uint32_t) override {}
    void createSoundBuffers(const std::vector<SoundData>&) override {}
    void playFromStart(int) override {}
    void stopSounds() override {}

  private:
    DisplayMode FMode;
};

} // namespace engine
