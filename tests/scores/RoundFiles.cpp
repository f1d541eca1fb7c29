// zandrel-scores-rounds OUTDIR VALID INVALID: writes the recordings scripts/load-scores sends.
// valid-NNNN.zrec: VALID distinct files that verify, "Load NNNN" each: the kept round and eight
// rounds played here on the headless backend (other seeds, shots and lengths), in turn, each
// under a name of its own; invalid-NNNN.zrec: INVALID files the service must refuse, in turn
// tampered, cut short, with a slowed clock, and not recordings at all; hostile.flood (named so
// that the load leaves it out): the kept round flooded with 50 MiB of answers, in 60 KiB.
#include "RoundVariants.h"
#include "engine/AtomicFile.h"
#include "support/KeptRound.h"
#include "support/RecordedGame.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace scores_testing;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Usage: zandrel-scores-rounds OUTDIR VALID INVALID\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int valid = std::atoi(argv[2]), invalid = std::atoi(argv[3]);
    const auto write = [&](const char* kind, int i, const std::vector<uint8_t>& bytes) {
        char name[32];
        std::snprintf(name, sizeof name, "/%s-%04d.zrec", kind, i);
        return !engine::WriteFileAtomically(folder + name, bytes.data(), bytes.size());
    };
    std::vector<std::vector<uint8_t>> rounds = {testing_support::KeptRoundBytes()};
    for (uint32_t k = 1; k <= 8 && static_cast<int>(rounds.size()) < valid; ++k) {
        testing_support::RecordedGame game(100 + k, "Load", 100 + k);
        const testing_support::PlayedRound played = game.playRound(
            {.shots = static_cast<int>(10 + 5 * k),
             .endWithF12AtFrame = k % 2 == 0 ? 0 : static_cast<int>(1200 + 400 * k)});
        std::vector<uint8_t> bytes;
        if (played.recordingPath.empty() || !engine::ReadWholeFile(played.recordingPath, bytes))
            return 1;
        rounds.push_back(bytes);
    }
    char name[21];
    for (int i = 0; i < valid; ++i) {
        std::snprintf(name, sizeof name, "Load %04d", i);
        if (!write("valid", i, RenamedRound(rounds[i % rounds.size()], name))) return 1;
    }
    for (int i = 0; i < invalid; ++i) {
        std::snprintf(name, sizeof name, "Bad %04d", i);
        std::vector<uint8_t> bytes;
        switch (i % 4) {
        case 0: bytes = TamperedRound(name); break;
        case 1: bytes = TruncatedRound(name); break;
        case 2: bytes = SlowedClockRound(name); break;
        default:
            bytes = ForeignFile();
            bytes.push_back(static_cast<uint8_t>(i));
            break;
        }
        if (!write("invalid", i, bytes)) return 1;
    }
    const std::vector<uint8_t> hostile = FloodedRound("Hostile", 50);
    return engine::WriteFileAtomically(folder + "/hostile.flood", hostile.data(), hostile.size())
               ? 1
               : 0;
}
