// The rules of recording/RecordingRules.h are checked in the order they are listed: a file that
// breaks two of them is refused for the earlier one.
#include "recording/RecordingRules.h"
#include "ZandrelVersion.h"
#include "support/KeptRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using recording::Answer;
using recording::AnswerKind;
using recording::Recording;

// One way a file breaks one rule, and the reason it is refused for.
struct Fault {
    std::string reason;
    std::function<void(Recording&)> round;            // applied to the decoded round
    std::function<void(std::vector<uint8_t>&)> bytes; // then to its encoded bytes
    std::chrono::milliseconds cpu{};                  // the checker's CPU limit; zero: any
};

// The answers again, each changed by `change`.
void Rewrite(Recording& round, const std::function<void(Answer&)>& change) {
    recording::RoundAnswers out;
    recording::AnswerWriter writer(out);
    recording::AnswerReader reader(round.answers);
    for (Answer answer; !reader.atEnd() && reader.next(answer);) {
        change(answer);
        writer.add(answer);
    }
    round.answers = out;
}

// The kept round with `faults` applied, as a round sent to the table is checked.
std::string Refusal(const std::vector<const Fault*>& faults) {
    std::string error;
    Recording round =
        recording::DecodeRecording(testing_support::KeptRoundBytes(), kZandrelVersion, error)
            .value();
    recording::CheckLimits limits = recording::kSentRoundLimits;
    for (const Fault* fault : faults) {
        if (fault->round) fault->round(round);
        limits.cpu = std::max(limits.cpu, fault->cpu);
    }
    std::vector<uint8_t> bytes = recording::EncodeRecording(round);
    for (const Fault* fault : faults)
        if (fault->bytes) fault->bytes(bytes);
    return recording::CheckRecording(bytes, limits).error;
}

const Fault kTooLarge{"too large for a recording", {}, [](std::vector<uint8_t>& bytes) {
                          bytes.resize(recording::kLargestRecording + 1, 0x5A);
                      }};
const Fault kBadChecksum{"the recording is damaged: its checksum does not match",
                         {},
                         [](std::vector<uint8_t>& bytes) { bytes.back() ^= 0x01; }};
const Fault kNewerGame{"the recording was made by a newer version of the game (9.0.0",
                       [](Recording& round) { round.gameVersion = "9.0.0"; }};
// 8 MiB more "no event" answers: far more than a round sent to the table may unpack to.
const Fault kFlooded{"the recording's answers unpack to 8.1 MiB, more than the 2.0 MiB taken here",
                     [](Recording& round) {
                         round.answers.kinds.resize(round.answers.kinds.size() + (8u << 20), 0);
                     }};
const Fault kBadName{"the recording's player name breaks the name rules",
                     [](Recording& round) { round.playerName = "<img src=x>"; }};
// A name the table takes only as name entry keeps it: without spaces around it.
const Fault kSpaceAfterName{"the recording's player name breaks the name rules: it begins or ends"
                            " with a space",
                            [](Recording& round) { round.playerName += " "; }};
// The round's very last pointer answer off the screen: an answer no backend gives, found long
// after a slowed clock shows.
const Fault kPointerOffAtTheEnd{
    "the pointer leaves the screen (700, ", [](Recording& round) {
        int pointers = 0, seen = 0;
        Rewrite(round, [&](Answer& a) { pointers += a.kind == AnswerKind::Pointer; });
        Rewrite(round, [&](Answer& a) {
            if (a.kind == AnswerKind::Pointer && ++seen == pointers) a.point.X = 700;
        });
    }};
// The last 40 kinds cut off, their values left over.
const Fault kValuesLeftOver{"the recording holds values that no answer uses", [](Recording& round) {
                                round.answers.kinds.resize(round.answers.kinds.size() - 40);
                            }};
const Fault kHalfSpeedClock{"the clock runs slower than the frames it shows (frame ",
                            [](Recording& round) {
                                Rewrite(round, [](Answer& a) {
                                    if (a.kind == AnswerKind::Clock) a.clockMs /= 2;
                                    if (a.kind == AnswerKind::Tick) a.tick /= 2;
                                });
                            }};
// Every hundredth frame taken out: the replay presents a page the recording does not hold.
const Fault kFramesTakenOut{"the replay parts from the recording", [](Recording& round) {
                                recording::RoundAnswers out;
                                recording::AnswerWriter writer(out);
                                recording::AnswerReader reader(round.answers);
                                int frames = 0;
                                for (Answer a; !reader.atEnd() && reader.next(a);)
                                    if (a.kind != AnswerKind::Frame || ++frames % 100 != 0)
                                        writer.add(a);
                                round.answers = out;
                            }};
// A millisecond of CPU: a replay takes far more.
const Fault kNoTimeToReplay{
    "the replay takes longer than a round may", {}, {}, std::chrono::milliseconds(1)};

TEST(RecordingRules, AFileThatBreaksTwoRulesIsRefusedForTheEarlierOne) {
    const struct {
        const char* what;
        const Fault& earlier;
        const Fault& later;
    } cases[] = {
        {"1 size, 2 structure", kTooLarge, kBadChecksum},
        {"2 structure, 3 version", kBadChecksum, kNewerGame},
        {"3 version, 4 unpacking", kNewerGame, kFlooded},
        {"4 unpacking, 5 name", kFlooded, kBadName},
        {"5 name, 6 answers", kBadName, kPointerOffAtTheEnd},
        {"4 unpacking, 5 name's spaces", kFlooded, kSpaceAfterName},
        {"5 name's spaces, 6 answers", kSpaceAfterName, kPointerOffAtTheEnd},
        {"6 answers, 7 pacing", kPointerOffAtTheEnd, kHalfSpeedClock},
        {"6 every value used, 7 pacing", kValuesLeftOver, kHalfSpeedClock},
        {"7 pacing, 8 replay", kHalfSpeedClock, kFramesTakenOut},
        {"7 pacing, 9 work", kHalfSpeedClock, kNoTimeToReplay},
    };
    for (const auto& c : cases) {
        // The later fault alone is refused for its own reason: the file breaks both rules.
        const std::string later = Refusal({&c.later});
        EXPECT_EQ(later.find(c.later.reason), 0u) << c.what << ": " << later;
        // The later fault goes in first, so that the earlier one is not undone by it (a round's
        // answers rewritten drop values that no answer uses).
        const std::string both = Refusal({&c.later, &c.earlier});
        EXPECT_EQ(both.find(c.earlier.reason), 0u) << c.what << ": " << both;
    }
}

} // namespace
