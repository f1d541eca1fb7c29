#include "recording/PlaybackBackend.h"

namespace recording {

namespace {

const char* KindName(AnswerKind kind) {
    switch (kind) {
    case AnswerKind::NoEvent:
    case AnswerKind::Event: return "an event";
    case AnswerKind::KeyUp:
    case AnswerKind::KeyDown: return "a key";
    case AnswerKind::Pointer: return "the pointer";
    case AnswerKind::Tick: return "the tick";
    case AnswerKind::Clock: return "the clock";
    case AnswerKind::Frame: return "a frame";
    }
    return "something unknown";
}

} // namespace

PlaybackBackend::PlaybackBackend(engine::Backend& output, const RoundAnswers& answers,
                                 double clockOrigin)
    : ForwardingBackend(output), FOutput(output), FReader(answers), FClockOrigin(clockOrigin) {}

void PlaybackBackend::fail(const std::string& why) {
    if (FFailure.empty()) FFailure = why;
}

bool PlaybackBackend::take(AnswerKind kind, Answer& answer) {
    return take(kind, kind, answer);
}

bool PlaybackBackend::take(AnswerKind first, AnswerKind second, Answer& answer) {
    if (!FFailure.empty() || FStopped) return false;
    const size_t position = FReader.position();
    if (!FReader.next(answer)) {
        fail(FReader.error());
        return false;
    }
    if (onAnswers && ++FAnswersGiven % kAnswersBetweenCalls == 0) onAnswers();
    if (answer.kind != first && answer.kind != second) {
        fail("the replay parts from the recording at answer " + std::to_string(position) +
             ": the game asks for " + KindName(first) + ", the recording holds " +
             KindName(answer.kind));
        return false;
    }
    return true;
}

bool PlaybackBackend::quitRequested() const {
    if (FPlaying && (!FFailure.empty() || FStopped)) return true;
    return FOutput.quitRequested();
}

void PlaybackBackend::present(const uint8_t* pixels, int pitch, const TPalette& palette) {
    if (!FPlaying) {
        if (!skipping()) FOutput.present(pixels, pitch, palette);
        return;
    }
    Answer answer;
    if (!take(AnswerKind::Frame, answer)) return;
    const uint64_t frame = FFrames++;
    if (showsPages && frame >= FSkipUntil && frame % static_cast<uint64_t>(FSpeed) == 0)
        FOutput.present(pixels, pitch, palette);
    if (onFrame) onFrame();
}

bool PlaybackBackend::pollEvent(engine::Event& event) {
    if (!FPlaying) return FOutput.pollEvent(event);
    // The viewer's own input never reaches the replayed round; a closing window stops it.
    engine::Event viewer;
    while (FOutput.pollEvent(viewer)) {
        if (viewer.type == engine::Event::Type::Quit) stop();
        if (onViewerEvent) onViewerEvent(viewer);
    }
    Answer answer;
    if (!take(AnswerKind::NoEvent, AnswerKind::Event, answer)) return false;
    if (answer.kind == AnswerKind::NoEvent) return false;
    event = answer.event;
    return true;
}

bool PlaybackBackend::isKeyDown(int virtualKey) {
    if (!FPlaying) return FOutput.isKeyDown(virtualKey);
    if (virtualKey <= 0 || virtualKey >= 256) return false; // never recorded
    Answer answer;
    if (!take(AnswerKind::KeyUp, AnswerKind::KeyDown, answer)) return false;
    if (answer.virtualKey != virtualKey) {
        fail("the replay parts from the recording: the game asks for key " +
             std::to_string(virtualKey) + ", the recording holds key " +
             std::to_string(answer.virtualKey));
        return false;
    }
    return answer.kind == AnswerKind::KeyDown;
}

TPoint PlaybackBackend::pointer() {
    if (!FPlaying) return FOutput.pointer();
    Answer answer;
    if (!take(AnswerKind::Pointer, answer))
        return {engine::kScreenWidth / 2, engine::kScreenHeight / 2};
    return answer.point;
}

uint32_t PlaybackBackend::tickMs() {
    if (!FPlaying) return FOutput.tickMs();
    Answer answer;
    if (!take(AnswerKind::Tick, answer)) return 0;
    return answer.tick;
}

double PlaybackBackend::now() {
    if (!FPlaying) return FOutput.now();
    Answer answer;
    if (take(AnswerKind::Clock, answer)) FLastClockMs = answer.clockMs;
    return ClockAnswer(FClockOrigin, FLastClockMs);
}

void PlaybackBackend::sleepMs(uint32_t milliseconds) {
    if (skipping()) return;
    FOutput.sleepMs(FPlaying ? milliseconds / static_cast<uint32_t>(FSpeed) : milliseconds);
}

void PlaybackBackend::playFromStart(int index) {
    if (!skipping()) FOutput.playFromStart(index);
    if (FPlaying && onSound) onSound(index);
}

} // namespace recording
