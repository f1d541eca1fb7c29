// Name entry: the "Name" picture with the player's name and a caret; typing adds characters,
// Backspace deletes one a press and, held, one a pass after a pause; Enter held, or typed by a
// keyboard that only types (a phone's, through the page's text field), ends. What is
// typed while the picture fades in is kept, and Backspace or Enter pressed then count once it is
// up (screens/PressLatch.h). With a game controller, the name picker
// (screens/NamePicker.h) appears on the picture's lower part once the pad is used: A chooses,
// B deletes, Start ends. The name is kept without spaces before or after it, which nobody sees
// and which would set two entries of one player apart. Before today's round on an online
// table, a line over the name's field says when the name has played it today, and with what:
// asked for beside the screen once the name has rested a moment, never holding up a frame.
#include "screens/GameTexts.h"
#include "screens/NameChars.h"
#include "screens/NamePicker.h"
#include "screens/PictureScreen.h"
#include "screens/PolledInput.h"
#include "screens/PressLatch.h"
#include "shell/MainUnit.h"

namespace {

constexpr int32_t kNameX = 200;
constexpr int32_t kNameY = 250;
// The line about today's round, centred between the prompt and the name's field.
constexpr int32_t kPlayedTodayCentreX = 320;
constexpr int32_t kPlayedTodayY = 206;
// How long the name rests before the table is asked about it.
constexpr uint32_t kNameRestMs = 400;
// Today's round named under the heading.
constexpr int32_t kDailyY = 124;
constexpr uint32_t kTakenCharacterPauseMs = 20;
constexpr uint32_t kBackspacePauseMs = 80;
// Backspace held deletes a second letter after this long, then one a pass.
constexpr uint32_t kBackspaceRepeatDelayMs = 400;

// The picker's grid, under the name's field, over the keyboard hints it replaces.
constexpr int32_t kPickerLeft = 48;
constexpr int32_t kPickerTop = 298;
constexpr int32_t kCellWidth = 34;
constexpr int32_t kCellHeight = 30;
constexpr int32_t kPanelMargin = 6;

// What the pad asks of the picker on one pass.
struct PadPicking {
    int columns = 0, rows = 0;
    bool choose = false, erase = false, end = false;
    bool used() const { return columns || rows || choose || erase || end; }
};

// Whether the name typed has played today's round, asked for as the name rests; the answer for
// the name as it is now, once it has come.
class PlayedToday {
  public:
    // `name`: the one the screen opens with, asked about at once.
    PlayedToday(engine::TicketSource* source, TGKSystem& system, std::string name)
        : FSource(source), FSystem(system), FName(std::move(name)),
          FChangedAt(system.GetTickCount() - kNameRestMs) {}

    std::optional<engine::DayStanding> Poll(const std::string& name) {
        if (!FSource) return std::nullopt;
        const uint32_t now = FSystem.GetTickCount();
        if (name != FName) {
            FName = name;
            FChangedAt = now;
        }
        using State = engine::StandingRequest::State;
        if (FAsking && FAsking->state() != State::Waiting) {
            FKnown = FAsking->state() == State::Played ? FAsking->standing()
                                                       : std::optional<engine::DayStanding>();
            FKnownFor = FAskedFor;
            FAsking.reset();
        }
        // One question at a time, about a name that has rested.
        if (!FAsking && FAskedFor != FName && now - FChangedAt >= kNameRestMs) {
            FAsking = FSource->askStanding(FName);
            FAskedFor = FName;
            if (!FAsking) FSource = nullptr; // the table cannot be asked
        }
        return FKnownFor == FName ? FKnown : std::nullopt;
    }

  private:
    engine::TicketSource* FSource;
    TGKSystem& FSystem;
    std::string FName;
    uint32_t FChangedAt;
    std::unique_ptr<engine::StandingRequest> FAsking;
    std::optional<std::string> FAskedFor;
    std::optional<engine::DayStanding> FKnown;
    std::optional<std::string> FKnownFor;
};

class PadPoller {
  public:
    PadPicking Poll(TGKInput& input) {
        PadPicking p;
        const auto held = [&input](int a, int b) {
            return input.IsKeyDown(a) || input.IsKeyDown(b);
        };
        if (FLeft.Step(held(vk::PadLeft, vk::PadStickLeft))) --p.columns;
        if (FRight.Step(held(vk::PadRight, vk::PadStickRight))) ++p.columns;
        if (FUp.Step(held(vk::PadUp, vk::PadStickUp))) --p.rows;
        if (FDown.Step(held(vk::PadDown, vk::PadStickDown))) ++p.rows;
        p.choose = FA.Pressed(input.IsKeyDown(vk::PadA));
        p.erase = FB.Pressed(input.IsKeyDown(vk::PadB));
        p.end = FStart.Pressed(input.IsKeyDown(vk::PadStart));
        return p;
    }

  private:
    polled_input::Direction FLeft, FRight, FUp, FDown;
    polled_input::Press FA, FB, FStart;
};

// Backspace: one letter a press, whether it came typed (a tap shorter than a pass comes only so)
// or was seen going down; held, another after kBackspaceRepeatDelayMs and then one a pass.
class BackspaceKey {
  public:
    // The letters to delete on this pass beyond the `typed` Backspaces among the characters.
    int Deletions(int typed, bool held, uint32_t nowMs) {
        const bool pressed = held && !FHeld;
        FHeld = held;
        if (typed > 0 || pressed) {
            FPressedAt = nowMs;
            return typed > 0 ? 0 : 1;
        }
        return held && nowMs - FPressedAt >= kBackspaceRepeatDelayMs ? 1 : 0;
    }

  private:
    bool FHeld = false;
    uint32_t FPressedAt = 0;
};

} // namespace

void TAAForm::DrawNamePicker(const TNamePicker& Picker) {
    TGKSurface& back = GKScreen.BackSurface();
    // A dark panel like the name's field, so the characters read well on any part of the sea.
    const uint8_t panel = GKScreen.MatchColor(10, 20, 45);
    const uint8_t highlight = GKScreen.MatchColor(40, 80, 160);
    back.FillRect({kPickerLeft - kPanelMargin, kPickerTop - kPanelMargin / 2,
                   kPickerLeft + TNamePicker::Columns * kCellWidth + kPanelMargin,
                   kPickerTop + TNamePicker::Rows * kCellHeight + kPanelMargin / 2},
                  panel);

    const TGameTexts& texts = GameTexts(FLanguage);
    for (const TNamePicker::Item& item : Picker.Items()) {
        std::string label(1, item.character);
        if (item.kind == TNamePicker::Item::Kind::Space) label = texts.PickerSpace;
        // The other page by what it holds: the letters with diacritics, or A to Z.
        if (item.kind == TNamePicker::Item::Kind::OtherPage)
            label = Picker.Page() == 0 ? "\xC4\xD6\xDC" : "ABC";
        if (item.kind == TNamePicker::Item::Kind::Delete) label = texts.PickerDelete;
        if (item.kind == TNamePicker::Item::Kind::End) label = texts.PickerEnd;
        const int32_t left = kPickerLeft + item.column * kCellWidth;
        const int32_t top = kPickerTop + item.row * kCellHeight;
        const int32_t width = item.span * kCellWidth;
        const bool selected = &item == &Picker.Selected();
        if (selected)
            back.FillRect({left + 1, top, left + width - 1, top + kCellHeight}, highlight);
        const TPoint box = MeasureOutlinedText(label);
        DrawOutlinedText(left + (width - box.X) / 2, top + (kCellHeight - box.Y) / 2, label,
                         selected ? kYellow : kWhite);
    }
}

void TAAForm::EnterName() {
    // A clean copy of the picture, to draw the name afresh on every pass.
    TGKSurface picture(GKScreen.BackSurface().Width(), GKScreen.BackSurface().Height());
    // Where the machine shows a keyboard on the screen or composes text, it does so from
    // the screen's start, so that what is typed as it fades in is kept too.
    GKInput.SetTextEntry(true);
    const struct TextEntryEnd {
        TGKInput& input;
        ~TextEntryEnd() { input.SetTextEntry(false); }
    } textEntryEnd{GKInput};

    TPressLatch keys(GKInput, {vk::Back, vk::Return});
    ShowPictureScreen(
        *this, "Name",
        [&] {
            if (FDailyChosen) {
                const char* daily = GameTexts(FLanguage).DailyChosen;
                DrawOutlinedText((FScreenWidth - MeasureOutlinedText(daily).X) / 2, kDailyY, daily,
                                 kYellow);
            }
            picture.Draw(0, 0, GKScreen.BackSurface(), false);
            DrawOutlinedText(kNameX, kNameY, FPlayerName + "_", kWhite);
        },
        [&] { keys.Look(); });
    // What was typed while the screen faded in is kept, in order.
    Application.ProcessMessages();

    TNamePicker picker;
    PadPoller pad;
    BackspaceKey backspace;
    bool picking = false; // shown once the pad is used here
    bool ended = false;
    bool enter = false;
    PlayedToday playedToday(DailyRoundAsked() && OffersDailyRound() ? Tickets : nullptr, System,
                            TrimmedName(FPlayerName));
    const TGameTexts& texts = GameTexts(FLanguage);
    do {
        // The pages swap on every flip: the back buffer is fetched anew each pass.
        GKScreen.BackSurface().Draw(0, 0, picture, false);
        DrawOutlinedText(kNameX, kNameY, FPlayerName + "_", kWhite);
        const std::string name = TrimmedName(FPlayerName);
        if (const std::optional<engine::DayStanding> played = playedToday.Poll(name)) {
            const std::string line = (name.empty() ? texts.NoName : name) + texts.PlayedToday +
                                     std::to_string(played->score) + " " +
                                     (played->score == 1 ? texts.PointOne : texts.PointMany);
            DrawFooterText(kPlayedTodayCentreX - MeasureFooterText(line).X / 2, kPlayedTodayY, line,
                           kYellow);
        }
        if (picking) DrawNamePicker(picker);
        GKScreen.Flip();
        Application.ProcessMessages();

        // Every character typed since the last pass, in order, while the name has room; the
        // others are ignored.
        bool taken = false;
        int typedBackspaces = 0;
        bool typedEnter = false; // a keyboard that only types (a phone's) ends so
        for (const char c : FTypedKeys) {
            if (c == '\r') {
                typedEnter = true;
                continue;
            }
            if (c == '\b') {
                if (!FPlayerName.empty()) FPlayerName.pop_back();
                ++typedBackspaces;
                taken = true;
                continue;
            }
            if (!NameChars[static_cast<uint8_t>(c)] || FPlayerName.size() >= MaxNameLength)
                continue;
            FPlayerName += c;
            taken = true;
        }
        FTypedKeys.clear();
        if (taken) System.Sleep(kTakenCharacterPauseMs);
        // What was pressed while the picture came up counts on the first pass alone.
        const bool backHeld = GKInput.IsKeyDown(vk::Back) || keys.Latched(vk::Back);
        enter = typedEnter || GKInput.IsKeyDown(vk::Return) || keys.Latched(vk::Return);
        keys.Clear();
        if (backspace.Deletions(typedBackspaces, backHeld, System.GetTickCount()) > 0) {
            if (!FPlayerName.empty()) FPlayerName.pop_back();
            System.Sleep(kBackspacePauseMs);
        }

        const PadPicking asked = pad.Poll(GKInput);
        ended = asked.end;
        // The first touch of the pad shows the picker and does nothing else, so that nothing
        // is chosen unseen.
        if (!picking) {
            picking = asked.used();
            continue;
        }
        picker.Move(asked.columns, asked.rows);
        if (asked.choose) ended = picker.Choose(FPlayerName);
        if (asked.erase && !FPlayerName.empty()) FPlayerName.pop_back();
    } while (!ended && !enter);

    FPlayerName = TrimmedName(FPlayerName);
    GKScreen.FadeOut(kFadeSteps);
}
