// The title pictures' hints of their keys, as the player bound them. The pictures show the
// game's first keys ("Leertaste drücken" on the first; "LEERTASTE, A", "ESC, B" and "D / GAMEPAD
// X" in the second's panel); once the player's keys for going on, quitting or today's round
// differ, that part of the picture is drawn over with the keys bound.
#include "screens/ControlTexts.h"
#include "screens/PictureScreen.h"
#include "shell/MainUnit.h"

#include <cctype>
#include <cstdio>

namespace {

// The first picture's line at its foot, centred; the band drawn over it.
constexpr int32_t kPressLineTop = 452;
constexpr TRect kPressBand{150, 449, 490, 479};
// The second picture's panel: the keys right-aligned left of the middle, where they lead after.
constexpr int32_t kKeysRight = 300;
constexpr int32_t kLeadsLeft = 316;
constexpr TRect kPanel{100, 400, 540, 474};
constexpr TRect kDailyPanel{100, 400, 540, 477};
constexpr int32_t kFirstRowTop = 412, kRowStep = 31;
constexpr int32_t kFirstDailyRowTop = 404, kDailyRowStep = 25;

std::string Capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "LEERTASTE, A": an action's first key and its pad button, as the pictures write them.
std::string KeysOf(const engine::Controls& controls, engine::Action action, TLanguage language) {
    std::string keys;
    for (const int input : {controls[action].inputs[0], controls[action].inputs[engine::kPadSlot]})
        if (input != 0) keys += (keys.empty() ? "" : ", ") + Capitals(InputLabel(input, language));
    return keys;
}

// Whether the picture's own hints still tell the keys: the first key and the pad button of each
// action they show are the game's first ones.
bool AsPictured(const engine::Controls& controls, std::initializer_list<engine::Action> actions) {
    const engine::Controls defaults = engine::DefaultControls();
    for (const engine::Action action : actions)
        if (controls[action].inputs[0] != defaults[action].inputs[0] ||
            controls[action].inputs[engine::kPadSlot] != defaults[action].inputs[engine::kPadSlot])
            return false;
    return true;
}

} // namespace

void TAAForm::DrawTitleKeys(const std::string& Picture) {
    const TControlTexts& texts = ControlTexts(FLanguage);
    TGKSurface& back = GKScreen.BackSurface();
    const uint8_t panel = GKScreen.MatchColor(10, 20, 45);
    using engine::Action;
    if (Picture == "Title1") {
        if (AsPictured(FControls, {Action::GoOn})) return;
        char line[128];
        std::snprintf(line, sizeof line, texts.PressKey,
                      InputLabel(FControls[Action::GoOn].inputs[0], FLanguage).c_str());
        back.FillRect(kPressBand, panel);
        DrawFooterText((FScreenWidth - MeasureFooterText(line).X) / 2, kPressLineTop, line, kWhite);
        return;
    }
    const bool daily = Picture == "Title2Daily";
    if (daily ? AsPictured(FControls, {Action::GoOn, Action::Quit, Action::Daily})
              : AsPictured(FControls, {Action::GoOn, Action::Quit}))
        return;
    struct Row {
        Action action;
        const char* leads;
    };
    std::vector<Row> rows = {{Action::GoOn, texts.TitleStart}, {Action::Quit, texts.TitleQuit}};
    if (daily) rows.insert(rows.begin() + 1, Row{Action::Daily, texts.TitleDaily});
    back.FillRect(daily ? kDailyPanel : kPanel, panel);
    int32_t top = daily ? kFirstDailyRowTop : kFirstRowTop;
    for (const Row& row : rows) {
        const std::string keys = KeysOf(FControls, row.action, FLanguage);
        DrawFooterText(kKeysRight - MeasureFooterText(keys).X, top, keys, kYellow);
        DrawFooterText(kLeadsLeft, top, row.leads, kWhite);
        top += daily ? kDailyRowStep : kRowStep;
    }
}
