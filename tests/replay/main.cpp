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
//   zandrel-replay --table-picture TABLE LANGUAGE RECORDING OUT [--clip-offered]
//                                       draws the high score screen as the game shows it after
//                                       the round of RECORDING, with the table file TABLE
//                                       (Highscore.dat) in LANGUAGE (its code: de, en), and
//                                       writes it to OUT as a PPM picture: what the real-window
//                                       and browser tests compare their screenshots with; with
//                                       the offer of the round's clip, as a game that makes clips
//                                       shows it
#include "ZandrelVersion.h"
#include "engine/AtomicFile.h"
#include "highscore/ZandrelHighScore.h"
#include "recording/RecordingRules.h"
#include "recording/RoundReplay.h"
#include "shell/Language.h"
#include "shell/ClipSaver.h"
#include "support/KeptRound.h"
#include "support/RecordedGame.h"
#include "support/WholeGameReplay.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A clip offered and not asked for, as the game's screen shows it first.
class OfferedClip : public TClipSaver {
  public:
    bool Available() const override { return true; }
    void Start() override {}
    TClipState State() const override { return {}; }
};

int TablePicture(const std::string& table, const std::string& language,
                 const std::string& recordingPath, const std::string& out, bool clipOffered) {
    std::vector<uint8_t> bytes;
    if (!engine::ReadWholeFile(recordingPath, bytes, recording::kLargestRecording)) return 1;
    const recording::Verdict round = recording::CheckRecording(bytes);
    if (!round.ok()) {
        std::fprintf(stderr, "zandrel-replay: %s: %s\n", recordingPath.c_str(),
                     round.error.c_str());
        return 1;
    }
    const std::optional<TLanguage> spoken = LanguageFromCode(language);
    if (!spoken) {
        std::fprintf(stderr, "zandrel-replay: the game speaks no language \"%s\"\n",
                     language.c_str());
        return 1;
    }
    testing_support::GameWorld world(true, 1);
    TAAForm& form = *world.form;
    form.FLanguage = *spoken;
    OfferedClip clip;
    if (clipOffered) form.ClipSaver = &clip;
    TZandrelHighScore scores(5);
    try {
        scores.Load(table);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-replay: %s: %s\n", table.c_str(), error.what());
        return 1;
    }
    int32_t place = -1;
    for (int32_t i = 1; i <= scores.Count(); ++i) {
        THighScoreEntry entry;
        scores.GetEntry(i, entry);
        if (entry.Name == round.result.playerName && entry.Score == round.result.score) place = i;
    }
    form.FScore = round.result.score;
    form.FShotsFired = round.result.shots;
    form.FHits = round.result.hits;
    form.ShowHighScores(scores, place);

    const auto& shown = world.backend.lastFrame();
    std::string picture = "P6 640 480 255\n";
    for (const uint8_t pixel : shown.pixels) {
        const TPaletteEntry& colour = shown.palette[pixel];
        picture += {static_cast<char>(colour.peRed), static_cast<char>(colour.peGreen),
                    static_cast<char>(colour.peBlue)};
    }
    return engine::WriteFileAtomically(out, picture.data(), picture.size()) ? 1 : 0;
}

} // namespace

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
    if (mode == "--table-picture" &&
        (argc == 6 || (argc == 7 && std::string(argv[6]) == "--clip-offered")))
        return TablePicture(argv[2], argv[3], argv[4], argv[5], argc == 7);
    if (!mode.empty()) {
        std::fprintf(stderr, "Usage: zandrel-replay [--kept-round | --record-round FILE | "
                             "--table-picture TABLE LANGUAGE RECORDING OUT [--clip-offered]]\n");
        return 2;
    }
    GameWorld world(/*activate=*/false, kWholeGameSeed);
    const WholeGameRecord record = PlayWholeGame(world);
    std::fputs(DigestHeader(record).c_str(), stdout);
    return record.reached == WholeGameRecord::Stage::TitleAgain ? 0 : 1;
}
