// The options screen's controls page (screens/ControlsMenu.h), over the same dimmed picture:
// one row for each choice and each action, an action's two keys and its pad button side by
// side, and a line at the foot that says how to go through the page, what it waits for and what
// a binding did. Mouse, keyboard and game controller alike; while the page waits for a press,
// the next key, mouse button or pad button is bound.
#include "screens/ControlTexts.h"
#include "screens/ControlsMenu.h"
#include "screens/MenuParts.h"
#include "screens/OptionTexts.h"
#include "screens/PictureScreen.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The page: a dark panel with a heading, rows in the footer's letters, a line at its foot.
constexpr int32_t kPanelLeft = 24;
constexpr int32_t kPanelRight = 616;
constexpr int32_t kPanelTop = 8;
constexpr int32_t kHeadingY = 12;
constexpr int32_t kFirstRowTop = 46;
constexpr int32_t kRowHeight = 18;
constexpr int32_t kRowInset = 8;
constexpr int32_t kLineGap = 6;
constexpr int32_t kPanelBottomMargin = 6;
constexpr int32_t kLabelX = 40;
// An action's slots: its two keys and its pad button.
constexpr int32_t kFirstSlotX = 232;
constexpr int32_t kSlotWidth = 124;
constexpr int32_t kSlotInset = 4;
// A number's gauge, as on the options page but smaller.
constexpr int32_t kGaugeCellWidth = 9;
constexpr int32_t kGaugeGap = 3;
constexpr int32_t kGaugeHeight = 12;

constexpr menu_parts::RowLayout kRows{kPanelLeft, kPanelRight, kFirstRowTop, kRowHeight};

TRect SlotRect(int row, int slot) {
    const TRect r = kRows.rect(row);
    const int32_t left = kFirstSlotX + slot * kSlotWidth;
    return {left, r.Top, left + kSlotWidth - kSlotInset, r.Bottom};
}

int SlotAt(TPoint point) {
    return std::clamp((point.X - kFirstSlotX) / kSlotWidth, 0, engine::kSlots - 1);
}

std::string Filled(const char* format, const std::string& a, const std::string& b = {},
                   const std::string& c = {}) {
    char text[256];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str(), c.c_str());
    return text;
}

// The line at the foot, in the page's language.
std::string LineText(const TControlsLine& line, TLanguage language) {
    const TControlTexts& texts = ControlTexts(language);
    const std::string action = ActionName(texts, line.action);
    using Kind = TControlsLine::Kind;
    switch (line.kind) {
    case Kind::Hint: return texts.Hint;
    case Kind::WaitingForKey: return Filled(texts.WaitingForKey, action);
    case Kind::WaitingForPad: return Filled(texts.WaitingForPad, action);
    case Kind::Bound: return Filled(texts.Bound, action, InputLabel(line.input, language));
    case Kind::Swapped:
        return Filled(texts.Swapped, InputLabel(line.input, language),
                      ActionName(texts, line.other.value_or(line.action)),
                      InputLabel(line.given, language));
    case Kind::Refused: return Filled(texts.Refused, action);
    case Kind::Cleared: return Filled(texts.Cleared, action);
    case Kind::DefaultsBack: return texts.DefaultsBack;
    case Kind::FaceButtonsSwapped: return texts.FaceButtonsSwapped;
    }
    return {};
}

// What the page shows, to draw it again only when that changes.
struct Shown {
    TOptionValues values;
    int focus = -1, slot = -1;
    bool waiting = false;
    TControlsLine line;
    bool operator==(const Shown&) const = default;
};

} // namespace

void TAAForm::DrawControls(const TControlsMenu& Menu, const TOptionValues& Values) {
    const TControlTexts& texts = ControlTexts(Values.language);
    const TOptionTexts& options = OptionTexts(Values.language);
    TGKSurface& back = GKScreen.BackSurface();
    const int rows = static_cast<int>(Menu.Rows().size());
    const int32_t lineY = kRows.rect(rows - 1).Bottom + kLineGap;
    const std::string line = LineText(Menu.Line(), Values.language);
    const TPoint lineBox = MeasureFooterText(line);
    back.FillRect({kPanelLeft, kPanelTop, kPanelRight, lineY + lineBox.Y + kPanelBottomMargin},
                  GKScreen.MatchColor(10, 20, 45));
    const TPoint heading = MeasureOutlinedText(texts.Heading);
    DrawOutlinedText((FScreenWidth - heading.X) / 2, kHeadingY, texts.Heading, kYellow);
    DrawFooterText((FScreenWidth - lineBox.X) / 2, lineY, line,
                   Menu.Line().kind == TControlsLine::Kind::Refused ? kYellow : kWhite);

    const uint8_t highlight = GKScreen.MatchColor(40, 80, 160);
    const uint8_t slotLit = GKScreen.MatchColor(90, 140, 230);
    const uint8_t gaugeOn = GKScreen.MatchColor(255, 200, 40);
    const uint8_t gaugeOff = GKScreen.MatchColor(100, 110, 140);
    const auto gauge = [&](const TRect& rect, int lit, int cells, const std::string& value,
                           uint32_t colour) {
        int32_t x = kFirstSlotX;
        const int32_t top = rect.Top + (kRowHeight - kGaugeHeight) / 2;
        for (int cell = 1; cell <= cells; ++cell) {
            back.FillRect({x, top, x + kGaugeCellWidth, top + kGaugeHeight},
                          cell <= lit ? gaugeOn : gaugeOff);
            x += kGaugeCellWidth + kGaugeGap;
        }
        DrawFooterText(x + 2 * kGaugeGap, rect.Top, value, colour);
    };

    using Kind = TControlsRow::Kind;
    for (int row = 0; row < rows; ++row) {
        const TControlsRow& item = Menu.Rows()[row];
        const TRect rect = kRows.rect(row);
        const bool focused = row == Menu.Focus();
        const uint32_t colour = focused ? kYellow : kWhite;
        if (focused)
            back.FillRect({rect.Left + kRowInset, rect.Top, rect.Right - kRowInset, rect.Bottom},
                          highlight);
        switch (item.kind) {
        case Kind::AimSpeed:
            DrawFooterText(kLabelX, rect.Top, options.AimSpeed, colour);
            gauge(rect, Values.aimSpeed, engine::AimSpeed::kFastest,
                  std::to_string(Values.aimSpeed), colour);
            break;
        case Kind::DeadZone: {
            DrawFooterText(kLabelX, rect.Top, texts.DeadZone, colour);
            const int percent = Values.controls.deadZonePercent;
            gauge(rect, percent / engine::DeadZone::kStep,
                  engine::DeadZone::kMost / engine::DeadZone::kStep,
                  std::to_string(percent) + "\xA0%", colour);
            break;
        }
        case Kind::HoldToFire:
        case Kind::AutoReload: {
            const bool on = item.kind == Kind::HoldToFire ? Values.holdToFire : Values.autoReload;
            DrawFooterText(kLabelX, rect.Top,
                           item.kind == Kind::HoldToFire ? texts.HoldToFire : texts.AutoReload,
                           colour);
            DrawFooterText(kFirstSlotX, rect.Top, on ? options.On : options.Off, colour);
            break;
        }
        case Kind::Action:
            DrawFooterText(kLabelX, rect.Top, ActionName(texts, item.action), colour);
            for (int slot = 0; slot < engine::kSlots; ++slot) {
                const TRect cell = SlotRect(row, slot);
                const bool inFocus = focused && slot == Menu.Slot();
                if (inFocus) back.FillRect(cell, slotLit);
                const int input = Values.controls[item.action].inputs[static_cast<size_t>(slot)];
                // While the page waits, the slot shows that it does.
                const std::string label =
                    inFocus && Menu.Waiting() ? "\x85" : InputLabel(input, Values.language);
                DrawFooterText(cell.Left + kSlotInset, cell.Top, label, colour);
            }
            break;
        case Kind::SwapFaceButtons:
            DrawFooterText(kLabelX, rect.Top, texts.SwapFaceButtons, colour);
            break;
        case Kind::Defaults: DrawFooterText(kLabelX, rect.Top, texts.Defaults, colour); break;
        case Kind::Back: DrawFooterText(kLabelX, rect.Top, options.Back, colour); break;
        }
    }
}

void TAAForm::RunControls(TOptionValues& Values, const TGKSurface& Backdrop) {
    using menu_parts::KeyAsks;
    using menu_parts::KeyPoller;
    TGKSurface composed(FScreenWidth, FScreenHeight);
    const std::vector<menu_parts::CursorPixel> cursor =
        menu_parts::CursorInPalette(GKScreen, Cursors[1]);
    TControlsMenu menu;
    KeyPoller keys;
    // The press that opened the page does nothing here.
    Application.ProcessMessages();
    GKScreen.MouseButton = 0;
    GKScreen.WheelSteps = 0;
    menu_parts::PointerWatch mouse(System.GetCursorPos());
    Shown drawn;
    for (;;) {
        const Shown now{Values, menu.Focus(), menu.Slot(), menu.Waiting(), menu.Line()};
        menu_parts::PresentPage(
            GKScreen, now != drawn, Backdrop, composed, [&] { DrawControls(menu, Values); }, mouse,
            cursor);
        drawn = now;
        if (!menu.Waiting()) FInputPresses.clear();
        Application.ProcessMessages();

        TOptionValues chosen = Values;
        bool leave = false;
        if (menu.Waiting()) {
            // The next press is the slot's; the page's own keys wait meanwhile.
            for (const int input : FInputPresses)
                if (menu.Waiting()) menu.Press(chosen, input);
            FInputPresses.clear();
            GKScreen.MouseButton = 0;
            GKScreen.WheelSteps = 0;
            // What was pressed counts for the page only once let go.
            if (!menu.Waiting()) keys = KeyPoller{};
        } else {
            const KeyAsks asks = keys.Poll(GKInput);
            const auto [pointer, clicked, notches] =
                mouse.Take(GKScreen, System.GetCursorPos(), asks);
            if (clicked || notches != 0) {
                const int row = kRows.at(pointer, static_cast<int>(menu.Rows().size()));
                if (row >= 0) menu.FocusOn(row, SlotAt(pointer));
                if (clicked && row >= 0) leave = !menu.Choose(chosen);
                for (int i = 0; i < std::abs(notches) && row >= 0; ++i)
                    if (menu.Focused().kind != TControlsRow::Kind::Action)
                        menu.Step(chosen, notches > 0 ? 1 : -1);
            } else if (asks.used()) {
                menu.MoveFocus(asks.rows);
                if (asks.step != 0) menu.Step(chosen, asks.step);
                if (asks.next) leave = !menu.Choose(chosen);
                leave = leave || asks.leave;
            }
            // A choice that waits for a press starts from here: nothing pressed before counts,
            // not even a press of the choosing key still on its way.
            if (menu.Waiting()) {
                Application.ProcessMessages();
                FInputPresses.clear();
                GKScreen.MouseButton = 0;
                GKScreen.WheelSteps = 0;
            }
        }
        if (chosen != Values) {
            Values = chosen;
            ChangeOptions(Values);
        }
        if (leave) return;
    }
}
