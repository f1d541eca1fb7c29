/*
 * Builds a round's play key and the bytes kept of it, along two paths that share no state. For the
 * key, the answers are decoded and rewritten one by one, then hashed column by column behind the
 * game's version and the seed. For the kept bytes, a new recording is filled from the round and
 * its replay, then encoded.
 */
#include "server/PlayKey.h"

#include "server/Sha256.h"

#include <algorithm>

namespace scores {
namespace {

// The answers as the game counts them, spelled as the game spells them: the clock and the tick
// counter from their first readings on.
std::optional<recording::RoundAnswers> CountedAnswers(const recording::RoundAnswers& answers) {
    recording::RoundAnswers counted;
    recording::AnswerWriter writer(counted);
    recording::AnswerReader reader(answers);
    std::optional<uint64_t> firstClockMs;
    std::optional<uint32_t> firstTick;
    for (recording::Answer answer; !reader.atEnd();) {
        if (!reader.next(answer)) return std::nullopt;
        if (answer.kind == recording::AnswerKind::Clock) {
            if (!firstClockMs) firstClockMs = answer.clockMs;
            // Readings of 5000, 5016 and 5040 become 0, 16 and 40.
            answer.clockMs -= *firstClockMs;
        }
        if (answer.kind == recording::AnswerKind::Tick) {
            if (!firstTick) firstTick = answer.tick;
            answer.tick -= *firstTick;
        }
        writer.add(answer);
    }
    // Values that no answer used also refuse the round: the rewritten copy would lack them.
    if (!reader.allValuesRead()) return std::nullopt;
    return counted;
}

// Lowest byte first on every machine: 258 in 4 bytes gives 2, 1, 0, 0. A size over 8 would shift
// too far.
void Append(std::vector<uint8_t>& bytes, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length in front keeps neighbours apart: {1},{2,3} and {1,2},{3} would otherwise hash alike.
void AppendColumn(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& column) {
    Append(bytes, column.size(), 8);
    bytes.insert(bytes.end(), column.begin(), column.end());
}

} // namespace

std::optional<std::string> PlayKey(const recording::Recording& round) {
    const std::optional<recording::RoundAnswers> answers = CountedAnswers(round.answers);
    if (!answers) return std::nullopt;
    // Changing this text, a width or the column order changes the keys, so new copies of stored
    // plays would no longer match.
    const std::string label = "zandrel play 1\n" + round.gameVersion + "\n";
    std::vector<uint8_t> play(label.begin(), label.end());
    Append(play, round.randomState, 4);
    for (const std::vector<uint8_t>* column :
         {&answers->kinds, &answers->keys, &answers->events, &answers->pointers, &answers->ticks,
          &answers->clock})
        AppendColumn(play, *column);
    return HexText(Sha256(play));
}

std::vector<uint8_t> KeptRecording(const recording::Recording& round,
                                   const recording::ReplayResult& replayed, int64_t issuedAt,
                                   int64_t arrivedAt) {
    // A field not copied below keeps its default.
    recording::Recording kept;
    kept.gameVersion = round.gameVersion;
    kept.playerName = round.playerName;
    kept.randomState = round.randomState;
    kept.clockOrigin = round.clockOrigin;
    kept.ticket = round.ticket;
    kept.score = replayed.score;
    kept.shots = replayed.shots;
    kept.hits = replayed.hits;
    kept.frames = replayed.frames;
    // Issued at 100 and arrived at 200, an end of 150 stays; 90 or 250 becomes 200.
    kept.endedAt =
        round.endedAt >= issuedAt && round.endedAt <= arrivedAt ? round.endedAt : arrivedAt;
    // A round that verified has answers that read.
    kept.answers = recording::CanonicalAnswers(round.answers).value_or(round.answers);
    return recording::EncodeRecording(kept);
}

} // namespace scores
