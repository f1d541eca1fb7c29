#pragma once
// What the platform answered the game while a round ran, in the order the game asked: the
// whole input of a round, from which the game's own code plays it again. Kept in columns — the
// kind of every answer, then the values of each kind — because each column repeats itself
// and so compresses well. Values are stored as their difference from what the answers before
// them predict: a pointer keeps its speed, a tick keeps pace with the clock.
#include "engine/Backend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace recording {

// One byte each in the kinds column.
enum class AnswerKind : uint8_t {
    NoEvent = 0, // pollEvent: nothing waiting
    Event = 1,   // pollEvent: an event
    KeyUp = 2,   // isKeyDown: not held
    KeyDown = 3, // isKeyDown: held
    Pointer = 4, // pointer
    Tick = 5,    // tickMs
    Clock = 6,   // now, in whole milliseconds since the recording's clock origin
    Frame = 7,   // not an answer: a page was presented here, which the replay must do too
};
constexpr int kAnswerKindCount = 8;

struct RoundAnswers {
    std::vector<uint8_t> kinds;    // an AnswerKind per answer
    std::vector<uint8_t> keys;     // KeyUp/KeyDown: the virtual key asked about
    std::vector<uint8_t> events;   // engine::Event: type, character, button
    std::vector<uint8_t> pointers; // Pointer: x, y as signed varints, less the predicted place
    std::vector<uint8_t> ticks;    // Tick: a signed varint, less the tick the clock predicts
    std::vector<uint8_t> clock;    // Clock: an unsigned varint, ms since the last clock answer

    bool operator==(const RoundAnswers&) const = default;
};

// One answer with its value.
struct Answer {
    AnswerKind kind = AnswerKind::NoEvent;
    engine::Event event;  // Event
    int virtualKey = 0;   // KeyUp, KeyDown
    TPoint point;         // Pointer
    uint32_t tick = 0;    // Tick
    uint64_t clockMs = 0; // Clock
};

// Appends answers to the columns.
class AnswerWriter {
  public:
    explicit AnswerWriter(RoundAnswers& answers) : FAnswers(answers) {}
    void add(const Answer& answer);

  private:
    RoundAnswers& FAnswers;
    TPoint FLastPointer{}, FPointerBefore{};
    uint64_t FLastClockMs = 0;
    uint32_t FLastTick = 0;
    uint64_t FClockAtLastTick = 0;
    bool FHaveTick = false;
};

// Reads the answers back in order, refusing what no backend could have said: an unknown kind,
// an event of an unknown type or with a control character, a pointer off the screen.
class AnswerReader {
  public:
    explicit AnswerReader(const RoundAnswers& answers) : FAnswers(answers) {}
    bool atEnd() const { return FNext >= FAnswers.kinds.size(); }
    size_t position() const { return FNext; }
    // The next answer, or false with error() saying why.
    bool next(Answer& answer);
    // After the last answer: whether every value column was used up exactly.
    bool allValuesRead();
    const std::string& error() const { return FError; }

  private:
    bool fail(const std::string& why);

    const RoundAnswers& FAnswers;
    size_t FNext = 0;
    size_t FKeyAt = 0, FEventAt = 0, FPointerAt = 0, FTickAt = 0, FClockAt = 0;
    TPoint FLastPointer{}, FPointerBefore{};
    uint64_t FLastClockMs = 0;
    uint32_t FLastTick = 0;
    uint64_t FClockAtLastTick = 0;
    bool FHaveTick = false;
    std::string FError;
};

// The same answers written again as the game writes them, every value in its shortest varint:
// what a round says is kept, how it was spelled is not. Nothing when an answer cannot be read
// or a value is left over (rule 6 of RecordingRules.h then says why).
std::optional<RoundAnswers> CanonicalAnswers(const RoundAnswers& answers);

// How long the round ran on its own clock, from its first frame (its clock's first reading) to
// its last, pauses included; nothing when an answer cannot be read.
std::optional<uint64_t> RoundLengthMs(const RoundAnswers& answers);

// The clock's answer for a whole number of milliseconds after the origin (days). Recording
// and replay compute it alike, so the game sees the same value to the last bit.
double ClockAnswer(double originDays, uint64_t milliseconds);

// Whether a key's presses reach a round as KeyDown events: Ctrl, Enter, R and a game
// controller's buttons (engine/ControlMapping.h turns the player's others into these).
bool IsPressReportedKey(int virtualKey);

// Whether a character event could have come from a backend: printable Windows-1252, or
// Backspace, Enter, Escape.
bool IsTypedCharacter(uint8_t character);

} // namespace recording
