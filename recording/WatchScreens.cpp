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
// "Save clip" where the label was, above the card's bottom edge (its second line, where the
// clip went, fits under it).
constexpr int32_t kClipY = 432;

} // namespace

void DrawReplayLabel(TAAForm& form, const ReplayLabel& shown) {
    const TGameTexts& texts = GameTexts(form.FLanguage);
    std::string label = std::string(texts.ReplayLabel) + " \xB7 " + form.FPlayerName;
    if (shown.speed > 1) label += " \xB7 " + std::to_string(shown.speed) + "\xD7";
    if (shown.paused) label += std::string(" \xB7 ") + texts.Paused;
    form.DrawFooterText(kLabelX, kLabelY, label, kWhite);
}

bool ShowReplayEnd(TAAForm& form, const ReplayResult& result, const EndCardStay& stay) {
    const TGameTexts& texts = GameTexts(form.FLanguage);
    const std::string line = RoundResultLine(texts, {result.score, result.shots, result.hits});
    const int32_t middle = form.FScreenWidth / 2;
    const auto showCard = [&] {
        form.DrawRoundStill();
        form.FlipDimmed([&] {
            form.DrawOutlinedText(middle - form.MeasureOutlinedText(form.FPlayerName).X / 2, kNameY,
                                  form.FPlayerName, kYellow);
            form.DrawFooterText(middle - form.MeasureFooterText(line).X / 2, kResultY, line,
                                kWhite);
            form.DrawFooterText(middle - form.MeasureFooterText(texts.GoOnHint).X / 2, kGoOnY,
                                texts.GoOnHint, kWhite);
            form.DrawClipOffer(kLabelX, kClipY);
        });
    };
    showCard();
    std::vector<std::string> clipOnScreen = form.ClipOfferLines();
    TGKInput& input = form.GKInput;
    // The keys, and a pad's A, B and Back, as watching has always taken them: the player's
    // controls are the game's, not the replay's.
    const auto held = [&input] {
        for (const int key : {vk::Space, vk::Return, vk::Escape, vk::PadA, vk::PadB, vk::PadBack})
            if (input.IsKeyDown(key)) return true;
        return false;
    };
    for (uint32_t rested = 0; stay.longestMs == 0 || rested < stay.longestMs;
         rested += kPollSleepMs) {
        form.OfferClip(kLabelX, kClipY);
        if (std::vector<std::string> clip = form.ClipOfferLines(); clip != clipOnScreen) {
            clipOnScreen = std::move(clip);
            showCard();
        }
        form.System.Sleep(kPollSleepMs);
        if (stay.anyKey ? input.AnyKeyDown() : held()) return true;
    }
    return false;
}

} // namespace recording
