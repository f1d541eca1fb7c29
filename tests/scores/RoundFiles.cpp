// zandrel-scores-rounds PORT OUTDIR VALID INVALID: writes the recordings scripts/load-scores
// sends to the service listening on 127.0.0.1:PORT, each round played headless on a ticket of
// that service, as the game plays one.
// valid-NNNN.zrec: VALID distinct rounds that verify, "Load NNNN" each, on tickets of their own,
// of a few lengths and numbers of shots in turn; copy-NNNN.zrec: copies of every fifth of them,
// renamed "Load copy NNNN", claiming another score and carrying a section of padding, which the
// service answers with the first entry and never stores; invalid-NNNN.zrec: the rest of INVALID
// files the service must refuse, in turn tampered, cut short, with a slowed clock, and not
// recordings at all.
#include "RoundVariants.h"
#include "TicketedRounds.h"
#include "engine/AtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace scores_testing;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "Usage: zandrel-scores-rounds PORT OUTDIR VALID INVALID\n");
        return 2;
    }
    httplib::Client service("127.0.0.1", std::atoi(argv[1]));
    const std::string folder = argv[2];
    const int valid = std::atoi(argv[3]), invalid = std::atoi(argv[4]);
    const auto write = [&](const char* kind, int i, const std::vector<uint8_t>& bytes) {
        char name[32];
        std::snprintf(name, sizeof name, "/%s-%04d.zrec", kind, i);
        return !engine::WriteFileAtomically(folder + name, bytes.data(), bytes.size());
    };
    char name[21];
    int copies = 0;
    std::vector<std::vector<uint8_t>> rounds;
    try {
        for (int i = 0; i < valid; ++i) {
            std::snprintf(name, sizeof name, "Load %04d", i);
            rounds.push_back(PlayOnTicket(AskTicket(service), name, i % 4));
            if (!write("valid", i, rounds.back())) return 1;
            if (i % 5 == 0 && copies < invalid / 2) {
                std::snprintf(name, sizeof name, "Load copy %04d", i);
                const std::vector<uint8_t> copy =
                    WithExtraSection(ClaimingScore(RenamedRound(rounds.back(), name), 9999), 1024);
                if (!write("copy", copies++, copy)) return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-scores-rounds: %s\n", error.what());
        return 1;
    }
    for (int i = 0; i < invalid - copies; ++i) {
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
        if (!write("invalid", i, bytes)) return 1;
    }
    std::printf("%d rounds played on tickets, %d copies, %d invalid files\n", valid, copies,
                invalid - copies);
    return 0;
}
