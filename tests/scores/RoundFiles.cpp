// zandrel-scores-rounds DEALER EARLY OUTDIR VALID INVALID [whole]: writes the recordings
// scripts/load-scores sends to the service, each round played headless on a ticket of a process
// sharing its database, as the game plays one; one process a core plays them. DEALER (a port
// on 127.0.0.1) deals tickets as if two minutes ago, time enough for every round to arrive after
// its length (server/Tickets.h, T8); EARLY deals them as if twenty minutes ahead, so that a
// round on one arrives too soon however long the load takes. Each ticket goes to a player of its
// own, an address of its own (127.1.x.y), as the service deals one seed at a time a client.
// valid-NNNN.zrec: VALID distinct rounds that verify, "Load NNNN" each, on tickets of their own:
// in turn a whole round of 40 shots and eight rounds of other shots and lengths; the first of
// them today's daily round; with `whole`, every one a whole 90-second round of 40 shots (what a
// round costs the service). copy-NNNN.zrec: copies of every fifth of them (at most INVALID / 2),
// renamed "Load copy NNNN", claiming another score and carrying a section of padding, and of
// the daily round on fresh daily tickets of their own, renamed and their varints written long,
// all of which the service answers with the first entry and never stores. invalid-NNNN.zrec: the
// rest of INVALID, files the service must refuse: in turn tampered, cut short, with a slowed
// clock, not recordings at all, and played on a ticket too lately issued. hostile.flood (named
// so that the load leaves it out): the first round flooded with 50 MiB of answers, in 60 KiB.
#include "RoundVariants.h"
#include "TicketedRounds.h"
#include "engine/AtomicFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace scores_testing;

namespace {

testing_support::RoundPlan Plan(int valid, bool wholeRoundsOnly) {
    const int k = valid % 9;
    if (k == 0 || wholeRoundsOnly) return {.shots = 40};
    return {.shots = 10 + 5 * k, .endWithF12AtFrame = k % 2 == 0 ? 0 : 1200 + 400 * k};
}

bool Write(const std::string& folder, const char* kind, int i, const std::vector<uint8_t>& bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "/%s-%04d.zrec", kind, i);
    return !engine::WriteFileAtomically(folder + name, bytes.data(), bytes.size());
}

// Where the tickets come from, and who asks.
struct Dealers {
    int inTime = 0; // DEALER
    int early = 0;  // EARLY
};

// Copies of the valid rounds on their own tickets, and of the daily round on fresh daily
// tickets: at most half of the invalid files.
int Copies(int valid, int invalid) {
    return std::min((valid + 4) / 5, invalid / 2);
}
int DailyCopies(int valid, int invalid) {
    return valid > 0 ? std::min(8, invalid / 2 - Copies(valid, invalid)) : 0;
}

// The files of worker `worker` of `workers`: the valid rounds i with i % workers == worker, their
// copies, and every workers-th invalid file, made from this worker's rounds.
bool Make(const Dealers& dealers, const std::string& folder, int valid, int invalid,
          bool wholeRoundsOnly, int worker, int workers) {
    const int copies = Copies(valid, invalid), dailyCopies = DailyCopies(valid, invalid);
    std::vector<std::vector<uint8_t>> rounds;
    char name[32];
    try {
        for (int i = worker; i < valid; i += workers) {
            std::snprintf(name, sizeof name, "Load %04d", i);
            const bool daily = i == 0;
            rounds.push_back(PlayOnTicket(PlayersTicket(dealers.inTime, i, daily), name,
                                          Plan(i, wholeRoundsOnly)));
            if (!Write(folder, "valid", i, rounds.back())) return false;
            if (daily) {
                // Copied onto daily tickets of others: the same play, however it is spelled.
                for (int k = 0; k < dailyCopies; ++k) {
                    const IssuedTicket fresh = PlayersTicket(dealers.inTime, valid + k, true);
                    std::snprintf(name, sizeof name, "Load daily copy %02d", k);
                    const std::vector<uint8_t> copy = PaddedVarintsRound(
                        RenamedRound(WithTicket(rounds.back(), fresh.text), name));
                    if (!Write(folder, "copy", copies + k, copy)) return false;
                }
            }
            if (i % 5 != 0 || i / 5 >= copies) continue;
            std::snprintf(name, sizeof name, "Load copy %04d", i);
            const std::vector<uint8_t> copy =
                WithExtraSection(ClaimingScore(RenamedRound(rounds.back(), name), 9999), 1024);
            if (!Write(folder, "copy", i / 5, copy)) return false;
        }
        for (int i = worker; i < invalid - copies - dailyCopies && !rounds.empty(); i += workers) {
            const std::vector<uint8_t>& round = rounds[static_cast<size_t>(i) % rounds.size()];
            std::vector<uint8_t> bytes;
            switch (i % 5) {
            case 0: bytes = TamperedRound(round); break;
            case 1: bytes = TruncatedRound(round); break;
            case 2: bytes = SlowedClockRound(RenamedRound(round, "Bad")); break;
            case 3:
                bytes = ForeignFile();
                bytes.push_back(static_cast<uint8_t>(i));
                break;
            default:
                bytes = PlayOnTicket(PlayersTicket(dealers.early, valid + dailyCopies + i), "Early",
                                     Plan(i, false));
                break;
            }
            if (!Write(folder, "invalid", i, bytes)) return false;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-scores-rounds: %s\n", error.what());
        return false;
    }
    if (worker == 0 && !rounds.empty()) {
        const std::vector<uint8_t> hostile =
            FloodedRound(RenamedRound(rounds.front(), "Hostile"), 50);
        if (engine::WriteFileAtomically(folder + "/hostile.flood", hostile.data(), hostile.size()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6 && !(argc == 7 && std::string(argv[6]) == "whole")) {
        std::fprintf(stderr,
                     "Usage: zandrel-scores-rounds DEALER EARLY OUTDIR VALID INVALID [whole]\n");
        return 2;
    }
    const bool wholeRoundsOnly = argc == 7;
    const Dealers dealers{std::atoi(argv[1]), std::atoi(argv[2])};
    const int valid = std::atoi(argv[4]), invalid = std::atoi(argv[5]);
    const std::string folder = argv[3];
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<pid_t> others;
    for (int worker = 1; worker < workers; ++worker) {
        const pid_t child = fork();
        if (child == 0)
            _exit(Make(dealers, folder, valid, invalid, wholeRoundsOnly, worker, workers) ? 0 : 1);
        if (child > 0) others.push_back(child);
    }
    bool made = Make(dealers, folder, valid, invalid, wholeRoundsOnly, 0, workers);
    for (const pid_t child : others) {
        int status = 0;
        made = waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0 && made;
    }
    if (!made) return 1;
    const int copies = Copies(valid, invalid), dailyCopies = DailyCopies(valid, invalid);
    std::printf("%d rounds played on tickets by %d processes, %d copies (%d of the daily round on"
                " tickets of their own), %d invalid files\n",
                valid, workers, copies + dailyCopies, dailyCopies, invalid - copies - dailyCopies);
    return 0;
}
