#pragma once
// Writes down every answer a backend gives the game while a round runs, at the one seam where
// the game meets the machine, so that every input device is recorded alike. Everything passes
// through unchanged, except that the clock is read in whole milliseconds: the game sees exactly
// the readings that the recording keeps.
#include "engine/ForwardingBackend.h"
#include "recording/RoundAnswers.h"

#include <functional>
#include <memory>

namespace recording {

class RecordingBackend : public engine::ForwardingBackend {
  public:
    explicit RecordingBackend(engine::Backend& inner) : ForwardingBackend(inner) {}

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

    // The answers, written down; every other call passes through.
    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override;
    bool pollEvent(engine::Event& event) override;
    bool isKeyDown(int virtualKey) override;
    TPoint pointer() override;
    uint32_t tickMs() override;
    double now() override;

  private:
    void note(const Answer& answer);

    bool FRecording = false;
    RoundAnswers FAnswers;
    std::unique_ptr<AnswerWriter> FWriter;
    bool FHaveOrigin = false;
    double FOrigin = 0;
    uint64_t FLastClockMs = 0;
};

} // namespace recording
