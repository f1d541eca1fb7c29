#pragma once
// Writes down every answer a backend gives the game while a round runs, at the one seam where
// the game meets the machine, so that every input device is recorded alike. Everything passes
// through unchanged, except that the clock is read in whole milliseconds: the game sees exactly
// the readings that the recording keeps.
#include "recording/RoundAnswers.h"

#include <functional>
#include <memory>

namespace recording {

class RecordingBackend : public engine::Backend {
  public:
    explicit RecordingBackend(engine::Backend& inner) : FInner(inner) {}

    // Starts a new round's answers (dropping any unfinished ones).
    void startRound();
    // Ends the round and hands over its answers.
    RoundAnswers finishRound();
    bool recording() const { return FRecording; }
    // The clock's answers are this many days plus whole milliseconds.
    double clockOrigin();
    // The clock as the game last read it.
    double clockNow() const { return ClockAnswer(FOrigin, FLastClockMs); }
    // Called after each page presented while a round is recorded.
    std::function<void()> onFrame;

    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override;
    void pumpEvents() override { FInner.pumpEvents(); }
    bool pollEvent(engine::Event& event) override;
    bool isKeyDown(int virtualKey) override;
    TPoint pointer() override;
    bool quitRequested() const override { return FInner.quitRequested(); }
    engine::DisplayMode displayMode() override { return FInner.displayMode(); }
    void setDisplayMode(const engine::DisplayMode& mode) override { FInner.setDisplayMode(mode); }
    uint32_t tickMs() override;
    double now() override;
    void sleepMs(uint32_t milliseconds) override { FInner.sleepMs(milliseconds); }
    void createSoundBuffers(const std::vector<engine::SoundData>& sounds) override {
        FInner.createSoundBuffers(sounds);
    }
    void playFromStart(int index) override { FInner.playFromStart(index); }
    void stopSounds() override { FInner.stopSounds(); }
    void vibrate(uint32_t milliseconds) override { FInner.vibrate(milliseconds); }
    bool padConnected() override { return FInner.padConnected(); }
    void setVolume(int level) override { FInner.setVolume(level); }
    void setScaling(engine::Scaling scaling) override { FInner.setScaling(scaling); }
    void setAimSpeed(int step) override { FInner.setAimSpeed(step); }

  private:
    void note(const Answer& answer);

    engine::Backend& FInner;
    bool FRecording = false;
    RoundAnswers FAnswers;
    std::unique_ptr<AnswerWriter> FWriter;
    bool FHaveOrigin = false;
    double FOrigin = 0;
    uint64_t FLastClockMs = 0;
};

} // namespace recording
