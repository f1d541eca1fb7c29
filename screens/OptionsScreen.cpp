// The options screen: the player's choices of sound, language, display and controls, drawn
// over the dimmed title picture it was opened from. Mouse, keyboard and game controller alike:
// Up and Down move the focus; Left and Right change the value in focus, Enter or A moves it to
// the next one; a click does that to the item clicked, the wheel changes the item under the
// pointer; Escape, B or the Back item return to the picture. The choices take effect at once and
// are written into the settings file when the screen closes.
#include "assets/GameSounds.h"
#include "screens/ControlTexts.h"
#include "screens/Dimming.h"
#include "screens/MenuParts.h"
#include "screens/OptionTexts.h"
#include "screens/OptionsMenu.h"
#include "screens/PictureScreen.h"
#include "screens/PolledInput.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

using menu_parts::AtScopeEnd;
using menu_parts::CursorPixel;
using menu_parts::KeyAsks;
using menu_parts::KeyPoller;

namespace {

// Rumble turned on gives a taste of it.
constexpr uint32_t kRumbleSampleMs = 120;

// The screen: a dark panel with a heading, one row per item and a hint at its foot.
constexpr int32_t kPanelLeft = 24;
constexpr int32_t kPanelRight = 616;
constexpr int32_t kPanelTop = 20;
constexpr int32_t kHeadingY = 28;
constexpr int32_t kFirstRowTop = 72;
constexpr int32_t kRowHeight = 40;
constexpr int32_t kRowInset = 8; // the focus bar within the panel
constexpr int32_t kHintGap = 12;
constexpr int32_t kPanelBottomMargin = 10;
constexpr int32_t kItemX = 48;
constexpr int32_t kValueX = 330;
constexpr int32_t kAddressGap = 12;
constexpr int32_t kTextHeight = 28; // the outline font's cell
// A number's gauge: a cell for each value from 1, those up to the value lit; then the number.
constexpr int32_t kGaugeCellWidth = 11;
constexpr int32_t kGaugeGap = 3;
constexpr int32_t kGaugeHeight = 18;

// The items' rows: the width of the panel.
constexpr menu_parts::RowLayout kRows{kPanelLeft, kPanelRight, kFirstRowTop, kRowHeight};

// "scores.example.org:8080/zandrel" of "https://scores.example.org:8080/zandrel/".
std::string ShortAddress(std::string address) {
    for (std::string_view scheme : {"https://", "http://"})
        if (address.starts_with(scheme)) {
            address.erase(0, scheme.size());
            break;
        }
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// An item's words and its value's, in the screen's language.
struct ItemWords {
    const char* item;
    std::string value;
};

ItemWords WordsOf(TOptionItem item, const TOptionValues& values, const TOptionTexts& texts) {
    switch (item) {
    case TOptionItem::Volume: return {texts.Volume, std::to_string(values.volume)};
    case TOptionItem::Language: return {texts.Language, std::string(LanguageName(values.language))};
    case TOptionItem::Display:
        return {texts.Display, values.fullscreen ? texts.Fullscreen : texts.Window};
    case TOptionItem::Scaling:
        return {texts.Scaling, values.scaling == engine::Scaling::Sharp ? texts.Sharp : texts.Fill};
    case TOptionItem::Rumble: return {texts.Rumble, values.rumble ? texts.On : texts.Off};
    case TOptionItem::TitleRound: {
        const char* const words[] = {texts.On, texts.Silent, texts.Off};
        return {texts.TitleRound, words[static_cast<int>(values.titleRound)]};
    }
    case TOptionItem::Controls: return {ControlTexts(values.language).Heading, {}};
    case TOptionItem::OnlineTable:
        return {texts.OnlineTable, values.onlineEnabled ? texts.On : texts.Off};
    case TOptionItem::Back: return {texts.Back, {}};
    }
    return {"", {}};
}

// What the screen shows, to draw it again only when that changes.
struct Shown {
    TOptionValues values;
    std::vector<TOptionItem> items;
    int focus = -1;
    bool operator==(const Shown&) const = default;
};

} // namespace

TOptionValues TAAForm::CurrentOptions() {
    return {.volume = FVolume,
            .language = FLanguage,
            .fullscreen = GKScreen.DisplayMode().fullscreen,
            .scaling = FScaling,
            .rumble = FRumble,
            .aimSpeed = FAimSpeed,
            .onlineEnabled = FOnlineEnabled,
            .titleRound = FTitleRound,
            .controls = FControls,
            .holdToFire = FHoldToFire,
            .autoReload = FAutoReload};
}

void TAAForm::ChangeOptions(const TOptionValues& Values) {
    const TOptionValues was = CurrentOptions();
    if (Values.volume != was.volume) {
        FVolume = Values.volume;
        GKAudio.SetVolume(FVolume);
        if (GKAudio.Initialized()) GKAudio.SoundBuffer(sound::Shot).PlayFromStart();
    }
    FLanguage = Values.language;
    if (Values.fullscreen != was.fullscreen) {
        engine::DisplayMode mode = GKScreen.DisplayMode();
        mode.fullscreen = Values.fullscreen;
        GKScreen.SetDisplayMode(mode);
    }
    if (Values.scaling != was.scaling) {
        FScaling = Values.scaling;
        GKScreen.SetScaling(FScaling);
    }
    if (Values.rumble != was.rumble) {
        FRumble = Values.rumble;
        if (FRumble) GKInput.Vibrate(kRumbleSampleMs);
    }
    if (Values.aimSpeed != was.aimSpeed) {
        FAimSpeed = Values.aimSpeed;
        GKInput.SetAimSpeed(FAimSpeed);
    }
    FOnlineEnabled = Values.onlineEnabled;
    FTitleRound = Values.titleRound;
    if (!(Values.controls == was.controls)) {
        FControls = Values.controls;
        GKInput.SetControls(FControls);
    }
    FHoldToFire = Values.holdToFire;
    FAutoReload = Values.autoReload;
}

// --- the screen ---------------------------------------------------------------------------

void TAAForm::DrawOptions(const TOptionsMenu& Menu, const TOptionValues& Values) {
    const TOptionTexts& texts = OptionTexts(Values.language);
    TGKSurface& back = GKScreen.BackSurface();
    const int rows = static_cast<int>(Menu.Items().size());
    const int32_t hintY = kRows.rect(rows - 1).Bottom + kHintGap;
    const TPoint hint = MeasureFooterText(texts.Hint);
    back.FillRect({kPanelLeft, kPanelTop, kPanelRight, hintY + hint.Y + kPanelBottomMargin},
                  GKScreen.MatchColor(10, 20, 45));
    const TPoint heading = MeasureOutlinedText(texts.Heading);
    DrawOutlinedText((FScreenWidth - heading.X) / 2, kHeadingY, texts.Heading, kYellow);
    DrawFooterText((FScreenWidth - hint.X) / 2, hintY, texts.Hint, kWhite);

    const uint8_t highlight = GKScreen.MatchColor(40, 80, 160);
    const uint8_t gaugeOn = GKScreen.MatchColor(255, 200, 40);
    const uint8_t gaugeOff = GKScreen.MatchColor(100, 110, 140);
    for (int row = 0; row < rows; ++row) {
        const TOptionItem item = Menu.Items()[row];
        const TRect rect = kRows.rect(row);
        const bool focused = row == Menu.Focus();
        const uint32_t colour = focused ? kYellow : kWhite;
        if (focused)
            back.FillRect({rect.Left + kRowInset, rect.Top, rect.Right - kRowInset, rect.Bottom},
                          highlight);
        const ItemWords words = WordsOf(item, Values, texts);
        const int32_t textY = rect.Top + (kRowHeight - kTextHeight) / 2;
        DrawOutlinedText(kItemX, textY, words.item, colour);

        int32_t valueX = kValueX;
        if (IsNumberItem(item)) {
            const int number = Values.volume;
            const int32_t top = rect.Top + (kRowHeight - kGaugeHeight) / 2;
            for (int cell = 1; cell <= NumberRange(item).highest; ++cell) {
                back.FillRect({valueX, top, valueX + kGaugeCellWidth, top + kGaugeHeight},
                              cell <= number ? gaugeOn : gaugeOff);
                valueX += kGaugeCellWidth + kGaugeGap;
            }
            valueX += 2 * kGaugeGap;
        }
        if (!words.value.empty()) DrawOutlinedText(valueX, textY, words.value, colour);
        if (item == TOptionItem::OnlineTable) {
            // The table's address after its value, cut to the panel.
            const int32_t addressX = valueX + MeasureOutlinedText(words.value).X + kAddressGap;
            const int32_t room = kPanelRight - kRowInset - kAddressGap - addressX;
            std::string address = ShortAddress(OnlineTableAddress);
            bool cut = false;
            while (!address.empty() && MeasureFooterText(address + (cut ? "\x85" : "")).X > room) {
                address.pop_back();
                cut = true;
            }
            if (cut) address += "\x85"; // an ellipsis in Windows-1252
            DrawFooterText(addressX, rect.Top + (kRowHeight - MeasureFooterText(address).Y) / 2,
                           address, colour);
        }
    }
}

void TAAForm::RunOptions() {
    TGKSurface backdrop(FScreenWidth, FScreenHeight);
    DrawDimmed(GKScreen, GKScreen.FrontSurface(), backdrop);
    TGKSurface composed(FScreenWidth, FScreenHeight);
    const std::vector<CursorPixel> cursor = menu_parts::CursorInPalette(GKScreen, Cursors[1]);

    const TOptionValues before = CurrentOptions();
    TOptionValues values = before;
    // What was chosen is kept also when the window closes meanwhile; an Escape typed here is
    // none of the game's (FormKeyPress).
    const TGamePhase phase = FPhase;
    const AtScopeEnd atEnd{[&] {
        FPhase = phase;
        SaveOptions(before, values);
    }};

    const bool titleRound = static_cast<bool>(WatchRecording);
    TOptionsMenu menu(GKInput.PadConnected(), !OnlineTableAddress.empty(), titleRound);
    KeyPoller keys;
    // A click that opened the screen, and anything else pressed before it, does nothing here.
    Application.ProcessMessages();
    GKScreen.MouseButton = 0;
    GKScreen.WheelSteps = 0;
    menu_parts::PointerWatch mouse(System.GetCursorPos());
    Shown drawn;
    for (;;) {
        menu.Show(GKInput.PadConnected(), !OnlineTableAddress.empty(), titleRound);
        values.fullscreen = GKScreen.DisplayMode().fullscreen; // Alt+Enter switches it too
        const Shown now{values, menu.Items(), menu.Focus()};
        menu_parts::PresentPage(
            GKScreen, now != drawn, backdrop, composed, [&] { DrawOptions(menu, values); }, mouse,
            cursor);
        drawn = now;
        Application.ProcessMessages();

        const KeyAsks asks = keys.Poll(GKInput);
        const int rows = static_cast<int>(menu.Items().size());
        const auto [pointer, clicked, notches] = mouse.Take(GKScreen, System.GetCursorPos(), asks);

        TOptionValues chosen = values;
        bool leave = false;
        bool controls = false;
        if (clicked || notches != 0) {
            const int row = kRows.at(pointer, rows);
            if (row >= 0) menu.FocusOn(row);
            if (clicked && row >= 0) {
                leave = menu.Focused() == TOptionItem::Back;
                controls = menu.Focused() == TOptionItem::Controls;
                menu.Next(chosen);
            }
            for (int i = 0; i < std::abs(notches); ++i) menu.Step(chosen, notches > 0 ? 1 : -1);
        } else if (asks.used()) {
            // A finger's tap holds Enter for a moment: in the pass of a click the keys do
            // nothing.
            menu.MoveFocus(asks.rows);
            if (asks.step != 0) menu.Step(chosen, asks.step);
            if (asks.next) {
                leave = menu.Focused() == TOptionItem::Back;
                controls = menu.Focused() == TOptionItem::Controls;
                menu.Next(chosen);
            }
            leave = leave || asks.leave;
        }
        if (chosen != values) {
            values = chosen;
            ChangeOptions(values);
        }
        if (leave) return;
        if (controls) {
            RunControls(values, backdrop);
            // Back on this page: what closed the other one counts here after its release.
            keys = KeyPoller{};
            drawn = {};
        }
    }
}
