#pragma once
// Plays a recorded round back: from begin() on, every question the game asks the machine is
// answered from the recording, in order, and must be the question that was asked when the round
// was played; pictures and sounds go to an output backend (a window, or nowhere). Before
// begin(), and for anything that only shows or sounds, the output backend answers.
//
// A replay that asks another question than the recording holds, asks for more answers than it
// holds, or is stopped, sees a quit request: the game then unwinds as it does when the window
// closes, and failure() says why.
#include "engine/ForwardingBackend.h"
#include "recording/RoundAnswers.h"

#include <functional>
#include <string>

namespace recording {

class PlaybackBackend : public engine::ForwardingBackend {
  public:
    PlaybackBackend(engine::Backend& output, const RoundAnswers& answers, double clockOrigin);

    // The round opens: from here on the recording answers.
    void begin() { FPlaying = true; }
    // The round is over: the output answers again (and a skip still on its way ends).
    void end() {
        FPlaying = false;
        FSkipUntil = 0;
    }
    // Whether every answer of the recording has been given.
    bool finished() const { return FReader.atEnd(); }
    // Why the replay went wrong; empty while it goes well.
    const std::string& failure() const { return FFailure; }
    // The clock as the game last read it.
    double clockNow() const { return ClockAnswer(FClockOrigin, FLastClockMs); }
    // Stops the replay (the viewer pressed Escape, or closed the window).
    void stop() { FStopped = true; }
    bool stopped() const { return FStopped; }
    // Shows every n-th frame and rests 1/n of each rest: n times as fast.
    void setSpeed(int speed) { FSpeed = speed < 1 ? 1 : speed; }
    // Frames presented since the round opened.
    uint64_t frames() const { return FFrames; }
    // Plays on to frame `frame` as fast as the machine allows: until then nothing goes to the
    // output, no page, no sound and no rest (also before the round opens, when a replay starts
    // again from its beginning to go back).
    void skipTo(uint64_t frame) { FSkipUntil = frame; }
    bool skipping() const { return FFrames < FSkipUntil; }
    // Whether pages are passed to the output at all.
    bool showsPages = true;

    // Called after each page presented, and each sound played, while the recording answers.
    std::function<void()> onFrame;
    std::function<void(int index)> onSound;
    // Told every event of the viewer's while the recording answers, which never reaches the
    // replayed round (a watcher's press that ends the replay).
    std::function<void(const engine::Event&)> onViewerEvent;
    // Called after every kAnswersBetweenCalls answers given: the one place every part of a
    // replay passes through, frames, pauses and floods of events alike.
    static constexpr uint64_t kAnswersBetweenCalls = 1024;
    std::function<void()> onAnswers;

    // The answers, from the recording while it plays; every other call goes to the output.
    void present(const uint8_t* pixels, int pitch, const TPalette& palette) override;
    bool pollEvent(engine::Event& event) override;
    bool isKeyDown(int virtualKey) override;
    TPoint pointer() override;
    bool quitRequested() const override;
    uint32_t tickMs() override;
    double now() override;
    void sleepMs(uint32_t milliseconds) override;
    void playFromStart(int index) override;

  private:
    // The next answer, which must be of this kind; false (and the replay failing) otherwise.
    bool take(AnswerKind kind, Answer& answer);
    bool take(AnswerKind first, AnswerKind second, Answer& answer);
    void fail(const std::string& why);

    engine::Backend& FOutput; // the backend passed on to: where pictures and sounds go
    AnswerReader FReader;
    double FClockOrigin;
    bool FPlaying = false;
    bool FStopped = false;
    std::string FFailure;
    int FSpeed = 1;
    uint64_t FFrames = 0;
    uint64_t FSkipUntil = 0;
    uint64_t FAnswersGiven = 0;
    uint64_t FLastClockMs = 0;
};

} // namespace recording
