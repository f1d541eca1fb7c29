// zandrel-scores-rounds OUTDIR VALID INVALID: writes the recordings scripts/load-scores sends.
// valid-NNNN.zrec: the kept round played under VALID different names ("Load NNNN"), each a
// distinct file that verifies; invalid-NNNN.zrec: INVALID files the service must refuse, in
// turn tampered, cut short, with a slowed clock, and not recordings at all.
#include "RoundVariants.h"
#include "platform/AtomicFile.h"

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
        return !platform::WriteFileAtomically(folder + name, bytes.data(), bytes.size());
    };
    char name[21];
    for (int i = 0; i < valid; ++i) {
        std::snprintf(name, sizeof name, "Load %04d", i);
        if (!write("valid", i, RenamedRound(name))) return 1;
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
    return 0;
}
