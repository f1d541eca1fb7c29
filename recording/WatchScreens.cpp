#include "recording/WatchScreens.h"

#include "screens/GameTexts.h"
#include "screens/PictureScreen.h"
#include "screens/RoundResult.h"
#include "shell/MainUnit.h"

namespace recording {

namespace {

// The label, clear of the magazine in the bottom right corner.
constexpr int32_t kLabelX = 8;
constexpr int32_t kLabelY = 454;
// The card's lines, centred: the name, the result, the way on.
constexpr int32_t kNameY = 176;
constexpr int32_t kResultY = 220;
constexpr int32_t kGoOnY = 256;

} // namespace

void DrawReplayLabel(TAAForm& form, int speed) {
    std::string label =
        std::string(GameTexts(form.FLanguage).ReplayLabel) + " \xB7 " + form.FPlayerName;
    if (speed > 1) label += " \xB7 " + std::to_string(speed) + "\xD7";
    form.DrawFooterText(kLabelX, kLabelY, label, kWhite);
}

void ShowReplayEnd(TAAForm& form, const ReplayResult& result) {
    const TGameTexts& texts = GameTexts(form.FLanguage);
    const std::string line = RoundResultLine(texts, {result.score, result.shots, result.hits});
    const int32_t middle = form.FScreenWidth / 2;
    form.DrawRoundStill();
    form.FlipDimmed([&] {
        form.DrawOutlinedText(middle - form.MeasureOutlinedText(form.FPlayerName).X / 2, kNameY,
                              form.FPlayerName, kYellow);
        form.DrawFooterText(middle - form.MeasureFooterText(line).X / 2, kResultY, line, kWhite);
        form.DrawFooterText(middle - form.MeasureFooterText(texts.GoOnHint).X / 2, kGoOnY,
                            texts.GoOnHint, kWhite);
    });
    // The keys, and a pad's A, B and Back, as watching has always taken them: the player's
    // controls are the game's, not the replay's.
    const auto held = [&form] {
        for (const int key : {vk::Space, vk::Return, vk::Escape, vk::PadA, vk::PadB, vk::PadBack})
            if (form.GKInput.IsKeyDown(key)) return true;
        return false;
    };
    do {
        form.System.Sleep(kPollSleepMs);
    } while (!held());
}

} // namespace recording
