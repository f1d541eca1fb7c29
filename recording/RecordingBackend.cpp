#include "recording/RecordingBackend.h"

#include <algorithm>
#include <cmath>

namespace recording {

void RecordingBackend::startRound() {
    FAnswers = {};
    FWriter = std::make_unique<AnswerWriter>(FAnswers);
    FRecording = true;
}

RoundAnswers RecordingBackend::finishRound() {
    FRecording = false;
    FWriter.reset();
    return std::move(FAnswers);
}

void RecordingBackend::note(const Answer& answer) {
    if (FRecording) FWriter->add(answer);
}

double RecordingBackend::clockOrigin() {
    if (!FHaveOrigin) now();
    return FOrigin;
}

void RecordingBackend::present(const uint8_t* pixels, int pitch, const TPalette& palette) {
    FInner.present(pixels, pitch, palette);
    Answer frame;
    frame.kind = AnswerKind::Frame;
    note(frame);
    if (FRecording && onFrame) onFrame();
}

bool RecordingBackend::pollEvent(engine::Event& event) {
    const bool got = FInner.pollEvent(event);
    // Control characters come from no keyboard but Backspace, Enter and Escape; a quit ends the
    // program; the wheel only chooses options between rounds; the round takes the presses of
    // its own buttons alone (the control mapping gives it no others). None of the rest is a
    // round's input.
    if (got && event.type == engine::Event::Type::Character && !IsTypedCharacter(event.character))
        return pollEvent(event);
    if (got && FRecording && event.type == engine::Event::Type::KeyDown &&
        !IsPressReportedKey(event.character))
        return pollEvent(event);
    if (got && event.type == engine::Event::Type::Wheel && FRecording) return pollEvent(event);
    Answer answer;
    answer.kind = got ? AnswerKind::Event : AnswerKind::NoEvent;
    if (got) answer.event = event;
    if (!got || event.type != engine::Event::Type::Quit) note(answer);
    return got;
}

bool RecordingBackend::isKeyDown(int virtualKey) {
    const bool down = FInner.isKeyDown(virtualKey);
    Answer answer;
    answer.kind = down ? AnswerKind::KeyDown : AnswerKind::KeyUp;
    answer.virtualKey = virtualKey;
    // Keys beyond the virtual-key codes' byte are never held, and not worth a record.
    if (virtualKey > 0 && virtualKey < 256) note(answer);
    return down;
}

TPoint RecordingBackend::pointer() {
    Answer answer;
    answer.kind = AnswerKind::Pointer;
    answer.point = FInner.pointer();
    answer.point.X = std::clamp(answer.point.X, 0, engine::kScreenWidth - 1);
    answer.point.Y = std::clamp(answer.point.Y, 0, engine::kScreenHeight - 1);
    note(answer);
    return answer.point;
}

uint32_t RecordingBackend::tickMs() {
    Answer answer;
    answer.kind = AnswerKind::Tick;
    answer.tick = FInner.tickMs();
    note(answer);
    return answer.tick;
}

double RecordingBackend::now() {
    const double days = FInner.now();
    if (!FHaveOrigin) {
        FOrigin = days;
        FHaveOrigin = true;
    }
    const double sinceOrigin = std::max(0.0, (days - FOrigin) * 86400000.0);
    FLastClockMs = std::max(FLastClockMs, static_cast<uint64_t>(std::llround(sinceOrigin)));
    Answer answer;
    answer.kind = AnswerKind::Clock;
    answer.clockMs = FLastClockMs;
    note(answer);
    return ClockAnswer(FOrigin, FLastClockMs);
}

} // namespace recording
