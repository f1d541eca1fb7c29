#include "recording/RoundAnswers.h"

#include "engine/PadInput.h"
#include "engine/VirtualKeys.h"
#include "recording/VarInt.h"

#include <algorithm>

namespace recording {

namespace {

TPoint Predicted(TPoint last, TPoint before) {
    return {last.X + (last.X - before.X), last.Y + (last.Y - before.Y)};
}

uint32_t PredictedTick(uint32_t lastTick, uint64_t clockAtLastTick, uint64_t clockNow) {
    return lastTick + static_cast<uint32_t>(clockNow - clockAtLastTick);
}

bool IsRecordableEventType(uint8_t type) {
    // A quit ends the program, and with it the round, which is then not kept; the wheel is not
    // passed on while a round is recorded.
    switch (static_cast<engine::Event::Type>(type)) {
    case engine::Event::Type::Character:
    case engine::Event::Type::MouseDown:
    case engine::Event::Type::FocusLost:
    case engine::Event::Type::FocusGained:
    case engine::Event::Type::KeyDown:
    case engine::Event::Type::PadRemoved: return true;
    case engine::Event::Type::Quit:
    case engine::Event::Type::Wheel: return false;
    }
    return false;
}

} // namespace

bool IsPressReportedKey(int virtualKey) {
    return virtualKey == vk::Control || virtualKey == vk::Return || virtualKey == vk::R ||
           vk::IsPadKey(virtualKey);
}

bool IsTypedCharacter(uint8_t character) {
    return character >= 0x20 || character == 8 || character == 13 || character == 27;
}

double ClockAnswer(double originDays, uint64_t milliseconds) {
    return originDays + static_cast<double>(milliseconds) / 86400000.0;
}

void AnswerWriter::add(const Answer& answer) {
    FAnswers.kinds.push_back(static_cast<uint8_t>(answer.kind));
    switch (answer.kind) {
    case AnswerKind::NoEvent:
    case AnswerKind::Frame: break;
    case AnswerKind::Event:
        FAnswers.events.push_back(static_cast<uint8_t>(answer.event.type));
        FAnswers.events.push_back(answer.event.character);
        FAnswers.events.push_back(static_cast<uint8_t>(answer.event.button));
        break;
    case AnswerKind::KeyUp:
    case AnswerKind::KeyDown:
        FAnswers.keys.push_back(static_cast<uint8_t>(answer.virtualKey));
        break;
    case AnswerKind::Pointer: {
        const TPoint predicted = Predicted(FLastPointer, FPointerBefore);
        PutVarInt(FAnswers.pointers, answer.point.X - predicted.X);
        PutVarInt(FAnswers.pointers, answer.point.Y - predicted.Y);
        FPointerBefore = FLastPointer;
        FLastPointer = answer.point;
        break;
    }
    case AnswerKind::Tick: {
        const uint32_t predicted =
            FHaveTick ? PredictedTick(FLastTick, FClockAtLastTick, FLastClockMs) : 0;
        PutVarInt(FAnswers.ticks, static_cast<int32_t>(answer.tick - predicted));
        FLastTick = answer.tick;
        FClockAtLastTick = FLastClockMs;
        FHaveTick = true;
        break;
    }
    case AnswerKind::Clock:
        // The clock never goes back: the recorder gives no earlier reading than the last.
        PutVarUint(FAnswers.clock, answer.clockMs - FLastClockMs);
        FLastClockMs = answer.clockMs;
        break;
    }
}

bool AnswerReader::fail(const std::string& why) {
    if (FError.empty()) FError = why;
    return false;
}

bool AnswerReader::next(Answer& answer) {
    if (!FError.empty()) return false;
    if (atEnd()) return fail("the answers end before the round does");
    const uint8_t kind = FAnswers.kinds[FNext];
    if (kind >= kAnswerKindCount)
        return fail("answer " + std::to_string(FNext) + " is of an unknown kind");
    ++FNext;
    answer = Answer{};
    answer.kind = static_cast<AnswerKind>(kind);
    // A string only once it fails: this runs for every answer.
    const char* const truncated = "the recording's values end early";
    switch (answer.kind) {
    case AnswerKind::NoEvent:
    case AnswerKind::Frame: break;
    case AnswerKind::Event: {
        if (FEventAt + 3 > FAnswers.events.size()) return fail(truncated);
        const uint8_t type = FAnswers.events[FEventAt];
        const uint8_t character = FAnswers.events[FEventAt + 1];
        const uint8_t button = FAnswers.events[FEventAt + 2];
        FEventAt += 3;
        if (!IsRecordableEventType(type))
            return fail("an event of type " + std::to_string(type) + " that no backend sends");
        answer.event.type = static_cast<engine::Event::Type>(type);
        const bool typed = answer.event.type == engine::Event::Type::Character;
        const bool pressed = answer.event.type == engine::Event::Type::MouseDown;
        if (answer.event.type == engine::Event::Type::KeyDown) {
            if (!IsPressReportedKey(character))
                return fail("a key press " + std::to_string(character) +
                            " that no backend reports");
        } else if (typed ? !IsTypedCharacter(character) : character != 0) {
            return fail("a typed character " + std::to_string(character) +
                        " that no keyboard sends");
        }
        if (pressed ? button > 2 : button != 0)
            return fail("a mouse button " + std::to_string(button) + " that no backend reports");
        answer.event.character = character;
        answer.event.button = static_cast<engine::MouseButtonCode>(button);
        break;
    }
    case AnswerKind::KeyUp:
    case AnswerKind::KeyDown:
        if (FKeyAt >= FAnswers.keys.size()) return fail(truncated);
        answer.virtualKey = FAnswers.keys[FKeyAt++];
        if (answer.virtualKey == 0) return fail("a key question about virtual key 0");
        break;
    case AnswerKind::Pointer: {
        int64_t dx = 0, dy = 0;
        if (!GetVarInt(FAnswers.pointers, FPointerAt, dx) ||
            !GetVarInt(FAnswers.pointers, FPointerAt, dy))
            return fail(truncated);
        // Any step from one place on the screen to another is far smaller than this.
        constexpr int64_t kFarthest = 1 << 20;
        if (dx < -kFarthest || dx > kFarthest || dy < -kFarthest || dy > kFarthest)
            return fail("the pointer leaves the screen");
        const TPoint predicted = Predicted(FLastPointer, FPointerBefore);
        const int64_t x = predicted.X + dx, y = predicted.Y + dy;
        if (x < 0 || x >= engine::kScreenWidth || y < 0 || y >= engine::kScreenHeight)
            return fail("the pointer leaves the screen (" + std::to_string(x) + ", " +
                        std::to_string(y) + ")");
        answer.point = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
        FPointerBefore = FLastPointer;
        FLastPointer = answer.point;
        break;
    }
    case AnswerKind::Tick: {
        int64_t difference = 0;
        if (!GetVarInt(FAnswers.ticks, FTickAt, difference)) return fail(truncated);
        if (difference < INT32_MIN || difference > INT32_MAX) return fail("a tick out of range");
        const uint32_t predicted =
            FHaveTick ? PredictedTick(FLastTick, FClockAtLastTick, FLastClockMs) : 0;
        answer.tick = predicted + static_cast<uint32_t>(static_cast<int32_t>(difference));
        FLastTick = answer.tick;
        FClockAtLastTick = FLastClockMs;
        FHaveTick = true;
        break;
    }
    case AnswerKind::Clock: {
        uint64_t step = 0;
        if (!GetVarUint(FAnswers.clock, FClockAt, step)) return fail(truncated);
        // A round lasts minutes; a clock beyond a year is damage, not play.
        constexpr uint64_t kYearMs = 366ull * 86400000ull;
        if (step > kYearMs || FLastClockMs + step > 100 * kYearMs)
            return fail("a clock out of range");
        FLastClockMs += step;
        answer.clockMs = FLastClockMs;
        break;
    }
    }
    return true;
}

bool AnswerReader::allValuesRead() {
    if (!FError.empty()) return false;
    if (FKeyAt != FAnswers.keys.size() || FEventAt != FAnswers.events.size() ||
        FPointerAt != FAnswers.pointers.size() || FTickAt != FAnswers.ticks.size() ||
        FClockAt != FAnswers.clock.size())
        return fail("the recording holds values that no answer uses");
    return true;
}

std::optional<RoundAnswers> CanonicalAnswers(const RoundAnswers& answers) {
    RoundAnswers canonical;
    AnswerWriter writer(canonical);
    AnswerReader reader(answers);
    for (Answer answer; !reader.atEnd();) {
        if (!reader.next(answer)) return std::nullopt;
        writer.add(answer);
    }
    if (!reader.allValuesRead()) return std::nullopt;
    return canonical;
}

std::optional<uint64_t> RoundLengthMs(const RoundAnswers& answers) {
    // The clock counts from its origin, which lies before the round: the round's time runs from
    // its first reading, a frame's work after its first frame at most.
    AnswerReader reader(answers);
    std::optional<uint64_t> firstReadingMs;
    uint64_t clockMs = 0, lastFrameMs = 0;
    for (Answer answer; !reader.atEnd();) {
        if (!reader.next(answer)) return std::nullopt;
        if (answer.kind == AnswerKind::Clock) {
            clockMs = answer.clockMs;
            if (!firstReadingMs) firstReadingMs = clockMs;
        }
        if (answer.kind == AnswerKind::Frame && firstReadingMs) lastFrameMs = clockMs;
    }
    return firstReadingMs ? lastFrameMs - std::min(lastFrameMs, *firstReadingMs) : 0;
}

} // namespace recording
