// zandrel-scores-rounds PORT OUTDIR VALID INVALID [whole]: writes the recordings
// scripts/load-scores sends to the service listening on 127.0.0.1:PORT, each round played
// headless on a ticket of that service, as the game plays one; one process a core plays them.
// valid-NNNN.zrec: VALID distinct rounds that verify, "Load NNNN" each, on tickets of their own:
// in turn a whole round of 40 shots and eight rounds of other shots and lengths; with `whole`,
// every one a whole 90-second round of 40 shots (what a round costs the service). copy-NNNN.zrec:
// copies of every fifth of them (at most INVALID / 2), renamed "Load copy NNNN", claiming
// another score and carrying a section of padding, which the service answers with the first
// entry and never stores. invalid-NNNN.zrec: the rest of INVALID, files the service must refuse:
// in turn tampered, cut short, with a slowed clock, and not recordings at all. hostile.flood
// (named so that the load leaves it out): the first round flooded with 50 MiB of answers, in
// 60 KiB.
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

// The files of worker `worker` of `workers`: the valid rounds i with i % workers == worker, their
// copies, and every workers-th invalid file, made from this worker's rounds.
bool Make(int port, const std::string& folder, int valid, int invalid, bool wholeRoundsOnly,
          int worker, int workers) {
    httplib::Client service("127.0.0.1", port);
    const int copies = std::min((valid + 4) / 5, invalid / 2);
    std::vector<std::vector<uint8_t>> rounds;
    char name[24];
    try {
        for (int i = worker; i < valid; i += workers) {
            std::snprintf(name, sizeof name, "Load %04d", i);
            rounds.push_back(PlayOnTicket(AskTicket(service), name, Plan(i, wholeRoundsOnly)));
            if (!Write(folder, "valid", i, rounds.back())) return false;
            if (i % 5 != 0 || i / 5 >= copies) continue;
            std::snprintf(name, sizeof name, "Load copy %04d", i);
            const std::vector<uint8_t> copy =
                WithExtraSection(ClaimingScore(RenamedRound(rounds.back(), name), 9999), 1024);
            if (!Write(folder, "copy", i / 5, copy)) return false;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-scores-rounds: %s\n", error.what());
        return false;
    }
    for (int i = worker; i < invalid - copies && !rounds.empty(); i += workers) {
        const std::vector<uint8_t>& round = rounds[static_cast<size_t>(i) % rounds.size()];
        std::vector<uint8_t> bytes;
        switch (i % 4) {
        case 0: bytes = TamperedRound(round); break;
        case 1: bytes = TruncatedRound(round); break;
        case 2: bytes = SlowedClockRound(RenamedRound(round, "Bad")); break;
        default:
            bytes = ForeignFile();
            bytes.push_back(static_cast<uint8_t>(i));
            break;
        }
        if (!Write(folder, "invalid", i, bytes)) return false;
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
    if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "whole")) {
        std::fprintf(stderr, "Usage: zandrel-scores-rounds PORT OUTDIR VALID INVALID [whole]\n");
        return 2;
    }
    const bool wholeRoundsOnly = argc == 6;
    const int port = std::atoi(argv[1]), valid = std::atoi(argv[3]), invalid = std::atoi(argv[4]);
    const std::string folder = argv[2];
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<pid_t> others;
    for (int worker = 1; worker < workers; ++worker) {
        const pid_t child = fork();
        if (child == 0)
            _exit(Make(port, folder, valid, invalid, wholeRoundsOnly, worker, workers) ? 0 : 1);
        if (child > 0) others.push_back(child);
    }
    bool made = Make(port, folder, valid, invalid, wholeRoundsOnly, 0, workers);
    for (const pid_t child : others) {
        int status = 0;
        made = waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0 && made;
    }
    if (!made) return 1;
    std::printf("%d rounds played on tickets by %d processes, %d copies, %d invalid files\n", valid,
                workers, std::min((valid + 4) / 5, invalid / 2),
                invalid - std::min((valid + 4) / 5, invalid / 2));
    return 0;
}
