// zandrel-replay: plays the seeded whole game on the headless backend and prints what it showed,
// played and wrote, as the header that tests/support/WholeGameDigest.h keeps. Builds for other
// CPUs and targets run it to show that they play the same game frame for frame.
//
//   zandrel-replay                      the whole game's record
//   zandrel-replay --kept-round         the result of replaying tests/data/round.zrec, as the
//                                       line tests/data/round.json keeps
//   zandrel-replay --record-round FILE [FRAMES]
//                                       plays the scripted round that round.zrec was made from
//                                       (or one ended with F12 after FRAMES frames of play) and
//                                       writes its recording to FILE
#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "recording/RoundReplay.h"
#include "support/KeptRound.h"
#include "support/RecordedGame.h"
#include "support/WholeGameReplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    using namespace testing_support;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--kept-round") {
        std::string error;
        const auto recording = recording::DecodeRecording(KeptRoundBytes(), kZandrelVersion, error);
        if (!recording) {
            std::fprintf(stderr, "zandrel-replay: %s\n", error.c_str());
            return 1;
        }
        const recording::ReplayResult result = recording::VerifyRound(*recording);
        if (!result.ok()) {
            std::fprintf(stderr, "zandrel-replay: %s\n", result.error.c_str());
            return 1;
        }
        std::printf("%s\n", recording::ResultJson(result, kZandrelVersion).c_str());
        return 0;
    }
    if (mode == "--record-round" && argc > 2) {
        RecordedGame game(kKeptRoundSeed, "Ada", kKeptRoundSeed);
        RoundPlan plan;
        if (argc > 3) plan.endWithF12AtFrame = std::atoi(argv[3]);
        const PlayedRound played = game.playRound(plan);
        std::vector<uint8_t> bytes;
        if (played.recordingPath.empty() || !engine::ReadWholeFile(played.recordingPath, bytes) ||
            engine::WriteFileAtomically(argv[2], bytes.data(), bytes.size()))
            return 1;
        return 0;
    }
    if (!mode.empty()) {
        std::fprintf(stderr, "Usage: zandrel-replay [--kept-round | --record-round FILE]\n");
        return 2;
    }
    GameWorld world(/*activate=*/false, kWholeGameSeed);
    const WholeGameRecord record = PlayWholeGame(world);
    std::fputs(DigestHeader(record).c_str(), stdout);
    return record.reached == WholeGameRecord::Stage::TitleAgain ? 0 : 1;
}
