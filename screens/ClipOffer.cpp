// "Save clip" where a screen offers it (the high score screen after a round, a replay's last
// card): a line saying so, then how far the clip has come, then where it went or that it
// failed. C, a controller's X, or a click or tap on the line starts it; the clip is made on a
// thread of its own (shell/ClipSaver.h), so the screen only looks at how it stands.
#include "engine/Windows1252.h"
#include "screens/ClipTexts.h"
#include "screens/PictureScreen.h"
#include "shell/ClipSaver.h"
#include "shell/MainUnit.h"

#include <cstdio>

namespace {

// The offer is drawn and clicked in the footer's letters, with room around it for a finger.
constexpr int32_t kTouchMargin = 8;
// A path too long for the screen loses its start: the folder's end and the name stay.
constexpr int32_t kWidestLine = 616;
constexpr char kEllipsis = '\x85';

} // namespace

std::vector<std::string> TAAForm::ClipOfferLines() {
    if (!ClipSaver || !ClipSaver->Available()) return {};
    const TClipTexts& texts = ClipTexts(FLanguage);
    const TClipState state = ClipSaver->State();
    switch (state.stage) {
    case TClipState::Stage::Offered: return {texts.Offer};
    case TClipState::Stage::Making: {
        char line[64];
        std::snprintf(line, sizeof line, texts.Making, state.percent);
        return {line};
    }
    case TClipState::Stage::Failed: return {texts.Failed};
    case TClipState::Stage::Saved: break;
    }
    const std::vector<uint8_t> bytes = engine::Utf8ToWindows1252(state.path.c_str());
    std::string path(bytes.begin(), bytes.end());
    while (path.size() > 1 && MeasureFooterText(path).X > kWidestLine)
        path = kEllipsis + path.substr(path.size() > 2 && path[0] == kEllipsis ? 2 : 1);
    return {texts.Saved, path};
}

void TAAForm::DrawClipOffer(int32_t X, int32_t Y) {
    for (const std::string& line : ClipOfferLines()) {
        DrawFooterText(X, Y, line, kWhite);
        Y += MeasureFooterText(line).Y;
    }
}

void TAAForm::OfferClip(int32_t X, int32_t Y) {
    if (!ClipSaver || !ClipSaver->Available() ||
        ClipSaver->State().stage != TClipState::Stage::Offered)
        return;
    const bool asked =
        GKInput.IsKeyDown(vk::C) || GKInput.IsKeyDown(vk::PadX) ||
        (GKInput.IsKeyDown(vk::LeftButton) && OnClipOffer(X, Y, System.GetCursorPos()));
    if (asked) ClipSaver->Start();
}

bool TAAForm::OnClipOffer(int32_t X, int32_t Y, TPoint Point) {
    if (!ClipSaver || !ClipSaver->Available()) return false;
    const TPoint size = MeasureFooterText(ClipTexts(FLanguage).Offer);
    return Point.X >= X - kTouchMargin && Point.X < X + size.X + kTouchMargin &&
           Point.Y >= Y - kTouchMargin && Point.Y < Y + size.Y + kTouchMargin;
}
