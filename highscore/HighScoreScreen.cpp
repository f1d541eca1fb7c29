// After a completed round: the round's score enters the table in "Highscore.dat", the table is
// saved and shown with the new entry in yellow until a key of going on or of skipping a picture
// is held (at first Space, Enter, Escape, A, B) or the left button clicked; a press while the
// table fades in counts once it is up. Under the table
// the footer tells the round's result, whether or not it made the table; where the round went
// to an online table, its answer appears beside it when it comes (its rank and the table's
// entries, or for a daily round its name's rank of the day), and the online tables are a key away
// (highscore/HighScoreScreen.h). Where the game makes clips, the top left corner offers the
// round's clip and then says how it is coming along.
#include "highscore/HighScoreScreen.h"

#include "engine/Exception.h"
#include "highscore/HighScore.h"
#include "highscore/OnlineTablePage.h"
#include "highscore/TableTexts.h"
#include "highscore/ZandrelHighScore.h"
#include "screens/GameTexts.h"
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "screens/RoundResult.h"
#include "shell/MainUnit.h"
#include "sprites/RectTools.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int32_t kTableEntries = 5;
constexpr int32_t kNameX = 50;
constexpr int32_t kScoreX = 500;
constexpr int32_t kFirstRowY = 250;
constexpr int32_t kRowHeight = 40;
// The footer's line under the table: the round's result from its left, the online answer
// right-aligned at its right.
constexpr int32_t kFooterLeft = 12;
constexpr int32_t kFooterRight = 628;
constexpr int32_t kFooterY = 456;
constexpr int32_t kFooterGap = 12; // the least room between the result and what stands right of it
constexpr int32_t kTouchMargin = 8;
// "Save clip", in the corner the picture leaves free, across from its own key hint.
constexpr int32_t kClipX = 12;
constexpr int32_t kClipY = 10;

// The online answer; `inWords`: a daily round's rank of the day in whole words ("Heute: Rang 3
// von 41"), else in short ("Heute: 3/41"), and a rank with the table's entries ("Online: Platz 3
// von 41.207"), else without them.
std::string OnlineLine(const TGameTexts& texts, const engine::ScoreAnswer& answer,
                       bool inWords = true) {
    switch (answer.outcome) {
    case engine::ScoreAnswer::Outcome::OnTheTable:
        // A daily round by how its name stands today, which is what its day's table shows.
        if (answer.today.entries > 0) {
            const std::string rank = std::to_string(answer.today.rank);
            const std::string entries = CountText(texts, answer.today.entries);
            return inWords ? texts.OnlineDayRank + rank + texts.RankOf + entries
                           : texts.OnlineDayShort + rank + "/" + entries;
        }
        if (inWords && answer.entries > 0)
            return texts.OnlineRank + std::to_string(answer.rank) + texts.RankOf +
                   CountText(texts, answer.entries);
        return texts.OnlineRank + std::to_string(answer.rank);
    case engine::ScoreAnswer::Outcome::Refused: return texts.OnlineRefused;
    case engine::ScoreAnswer::Outcome::OtherVersion: return texts.OnlineOtherVersion;
    case engine::ScoreAnswer::Outcome::Busy:
    case engine::ScoreAnswer::Outcome::Unreachable: return texts.OnlineLater;
    case engine::ScoreAnswer::Outcome::NotUnderstood: return texts.OnlineNotUnderstood;
    case engine::ScoreAnswer::Outcome::NoTicket: return texts.OnlineNoTicket;
    }
    return {};
}

void DrawRows(TAAForm& form, THighScore& table, int32_t place) {
    for (int32_t i = 1; i <= table.Count(); ++i) {
        THighScoreEntry entry;
        table.GetEntry(i, entry);
        const int32_t y = kFirstRowY + kRowHeight * (i - 1);
        const uint32_t colour = i == place ? kYellow : kWhite;
        form.DrawOutlinedText(kNameX, y, entry.Name, colour);
        form.DrawOutlinedText(kScoreX, y, std::to_string(entry.Score), colour);
    }
}

std::string HighScoreFile(const TAAForm& form) {
    return form.FFilesDir + kHighScoreFileName;
}

// The table in the file; the defaults when it is cut short.
void LoadTable(const TAAForm& form, THighScore& table) {
    try {
        table.Load(HighScoreFile(form));
    } catch (const EInOutError&) {
        table.SetDefaults();
    }
}

} // namespace

void TAAForm::RunHighScores() {
    TZandrelHighScore table(kTableEntries);
    LoadTable(*this, table); // a file cut short: the save below writes a whole table again
    const int32_t place = table.Insert(FPlayerName, FScore);
    try {
        table.Save(HighScoreFile(*this));
    } catch (const EInOutError& error) {
        // The old file stays as it was and the table is shown all the same; the player
        // learns why the round is not kept.
        std::fprintf(stderr, "Zandrel: %s\n", error.what());
    }
    if (OffersOnlineTables()) {
        THighScoreScreen screen(*this, table, place, true);
        screen.Show();
        while (screen.Pass()) {
        }
        return;
    }
    TPressLatch keys(GKInput, TableKeys());
    ShowHighScores(table, place, &keys);
    bool answerShown = !OnlineAnswer;
    std::optional<engine::ScoreAnswer> answerOnScreen;
    std::vector<std::string> clipOnScreen = ClipOfferLines();
    bool leave = false;
    do {
        if (!answerShown) {
            if (const std::optional<engine::ScoreAnswer> answer = OnlineAnswer()) {
                ShowOnlineAnswer(table, place, *answer);
                answerOnScreen = answer;
                answerShown = true;
            }
        }
        OfferClip(kClipX, kClipY);
        if (std::vector<std::string> clip = ClipOfferLines(); clip != clipOnScreen) {
            clipOnScreen = std::move(clip);
            ShowClipProgress(table, place, answerOnScreen);
        }
        System.Sleep(kPollSleepMs);
        // Clicks wait in the queue; typed keys reach the window too, and go with the screen. A
        // click on the clip's offer is the clip's.
        Application.ProcessMessages();
        const bool clicked = TakeLeftClick() && !OnClipOffer(kClipX, kClipY, System.GetCursorPos());
        leave = clicked || ActionHeld(engine::Action::GoOn, &keys) ||
                ActionHeld(engine::Action::Skip, &keys);
    } while (!leave);
}

void TAAForm::RunOnlineTables() {
    TZandrelHighScore table(kTableEntries);
    LoadTable(*this, table);
    // What is pressed here is none of the title's; its phase stays.
    const TGamePhase phase = FPhase;
    THighScoreScreen screen(*this, table, 0, false);
    screen.Show();
    screen.View().StepTable(+1); // today's table at once
    while (screen.Pass()) {
    }
    FPhase = phase;
}

std::vector<int> TAAForm::TableKeys() {
    std::vector<int> keys = engine::InputsOf(FControls, engine::Action::GoOn);
    for (const int input : engine::InputsOf(FControls, engine::Action::Skip)) keys.push_back(input);
    return keys;
}

void TAAForm::ShowHighScores(THighScore& Table, int32_t Place, TPressLatch* Keys) {
    ShowPictureScreen(
        *this, "HighScore", [&] { DrawHighScoreTable(Table, Place); },
        [Keys] {
            if (Keys) Keys->Look();
        });
}

void TAAForm::DrawHighScoreTable(THighScore& Table, int32_t Place) {
    DrawRows(*this, Table, Place);
    DrawFooterText(kFooterLeft, kFooterY,
                   RoundResultLine(GameTexts(FLanguage), {FScore, FShotsFired, FHits}), kWhite);
    DrawClipOffer(kClipX, kClipY);
}

// The shown table again, with the online answer in its footer; the palette stays. A round on the
// table tells its rank of the table's entries, and a daily round how its name stands today,
// which is what its day's table shows: in whole words where they leave room beside the round's
// result.
void TAAForm::ShowOnlineAnswer(THighScore& Table, int32_t Place,
                               const engine::ScoreAnswer& Answer) {
    TPalette picture;
    LoadPicture("HighScore", true, picture);
    DrawHighScoreTable(Table, Place);
    const TGameTexts& texts = GameTexts(FLanguage);
    const int32_t room = kFooterRight - kFooterLeft - kFooterGap -
                         MeasureFooterText(RoundResultLine(texts, {FScore, FShotsFired, FHits})).X;
    std::string line = OnlineLine(texts, Answer);
    if (MeasureFooterText(line).X > room) line = OnlineLine(texts, Answer, false);
    DrawFooterText(kFooterRight - MeasureFooterText(line).X, kFooterY, line, kWhite);
    GKScreen.Flip();
}

// The shown table again, with how the clip stands, and the online answer where one came.
void TAAForm::ShowClipProgress(THighScore& Table, int32_t Place,
                               const std::optional<engine::ScoreAnswer>& Answer) {
    if (Answer) {
        ShowOnlineAnswer(Table, Place, *Answer);
        return;
    }
    TPalette picture;
    LoadPicture("HighScore", true, picture);
    DrawHighScoreTable(Table, Place);
    GKScreen.Flip();
}

// --- with the online tables ---------------------------------------------------------------

namespace {

bool Held(TGKInput& input, std::initializer_list<int> keys) {
    for (int key : keys)
        if (input.IsKeyDown(key)) return true;
    return false;
}

// An input of the player's action held.
bool Held(TAAForm& form, engine::Action action) {
    for (const int input : engine::InputsOf(form.FControls, action))
        if (form.GKInput.IsKeyDown(input)) return true;
    return false;
}

bool Clicked(TAAForm& form) {
    return form.GKScreen.MouseButton == static_cast<int32_t>(engine::MouseButtonCode::Left);
}

} // namespace

THighScoreScreen::THighScoreScreen(TAAForm& form, THighScore& table, int32_t place, bool withRound)
    : FForm(form), FTable(table), FPlace(place), FWithRound(withRound), FView(*form.OnlineTables) {}

void THighScoreScreen::Show() {
    if (FForm.OnlineAnswer) FAnswer = FForm.OnlineAnswer();
    Draw(true);
    FPointer = FForm.System.GetCursorPos();
}

void THighScoreScreen::Draw(bool fadeIn) {
    const auto content = [this] {
        int32_t below = 0; // the status line stands under the clip's lines
        if (FView.Shown()) {
            online_page::Draw(FForm, FView);
        } else {
            DrawLocal();
            if (FWithRound) {
                FClipShown = FForm.ClipOfferLines();
                FForm.DrawClipOffer(kClipX, kClipY);
                for (const std::string& line : FClipShown)
                    below = std::max(below, kClipY) + FForm.MeasureFooterText(line).Y;
            }
        }
        online_page::DrawStatus(FForm, FView.GetStatus(), below);
    };
    if (fadeIn) {
        ShowPictureScreen(FForm, "HighScore", content);
        return;
    }
    TPalette picture;
    FForm.LoadPicture("HighScore", true, picture);
    content();
    FForm.GKScreen.Flip();
}

void THighScoreScreen::DrawLocal() {
    DrawRows(FForm, FTable, FPlace);
    int32_t resultEnd = kFooterLeft - kFooterGap;
    if (FWithRound) {
        const std::string result = RoundResultLine(GameTexts(FForm.FLanguage),
                                                   {FForm.FScore, FForm.FShotsFired, FForm.FHits});
        FForm.DrawFooterText(kFooterLeft, kFooterY, result, kWhite);
        resultEnd = kFooterLeft + FForm.MeasureFooterText(result).X;
    }
    // The longest of these that fits right of the result.
    const TTableTexts& tables = TableTexts(FForm.FLanguage);
    const std::string keys = tables.Keys;
    std::vector<std::string> candidates;
    if (FAnswer) {
        const TGameTexts& texts = GameTexts(FForm.FLanguage);
        const std::string full = OnlineLine(texts, *FAnswer),
                          cut = OnlineLine(texts, *FAnswer, false);
        candidates = {keys + " \x95 " + full, keys + " \x95 " + cut, full, cut};
    } else {
        candidates = {keys + ": " + tables.Tables, keys + ": " + tables.Short, keys};
    }
    const int32_t room = kFooterRight - resultEnd - kFooterGap;
    std::string line = candidates.back();
    for (const std::string& candidate : candidates)
        if (FForm.MeasureFooterText(candidate).X <= room) {
            line = candidate;
            break;
        }
    const TPoint box = FForm.MeasureFooterText(line);
    FForm.DrawFooterText(kFooterRight - box.X, kFooterY, line, kWhite);
    FTablesTarget = {kFooterRight - box.X - kTouchMargin, kFooterY - kTouchMargin,
                     kFooterRight + kTouchMargin, kFooterY + box.Y + kTouchMargin};
}

bool THighScoreScreen::Pass() {
    bool changed = false;
    if (!FAnswer && FForm.OnlineAnswer) {
        FAnswer = FForm.OnlineAnswer();
        changed = FAnswer.has_value();
    }
    // The clicks and the wheel come as messages; an Escape typed is none of the phase's.
    const TGamePhase phase = FForm.FPhase;
    FForm.Application.ProcessMessages();
    if (FForm.FPhase == phAborted) FForm.FPhase = phase;
    if (!FView.Shown() && FWithRound) {
        FForm.OfferClip(kClipX, kClipY);
        if (FForm.ClipOfferLines() != FClipShown) changed = true;
    }
    const bool stays = FView.Shown() ? PassOnPage(changed) : PassOnLocal(changed);
    FForm.GKScreen.MouseButton = 0;
    FForm.GKScreen.WheelSteps = 0;
    if (!Held(FForm, engine::Action::GoOn) && !Held(FForm, engine::Action::Skip))
        FLeaveArmed = true;

    if (FView.Poll()) changed = true;
    if (std::optional<std::vector<uint8_t>> recording = FView.TakeRecording()) {
        Watch(*recording);
        return true;
    }
    if (changed && stays) Draw(false);
    FForm.System.Sleep(kPollSleepMs);
    return stays;
}

bool THighScoreScreen::PassOnLocal(bool& changed) {
    TGKInput& input = FForm.GKInput;
    const bool right = FRight.Pressed(Held(input, {vk::Right, vk::PadRight, vk::PadRightShoulder}));
    FLeft.Pressed(Held(input, {vk::Left, vk::PadLeft, vk::PadLeftShoulder}));
    const bool next = FNext.Pressed(Held(input, {vk::T, vk::PadY}));
    const bool back = FBack.Pressed(Held(FForm, engine::Action::Skip));
    FChoose.Pressed(Held(FForm, engine::Action::GoOn));
    const TPoint pointer = FForm.System.GetCursorPos();
    const bool clicked = Clicked(FForm) && RectContains(FTablesTarget, pointer);
    // A click elsewhere leaves, as going on does; one on the clip's offer is the clip's.
    const bool clickedAway =
        Clicked(FForm) && !clicked && !(FWithRound && FForm.OnClipOffer(kClipX, kClipY, pointer));
    const TOnlineTableView::Status before = FView.GetStatus();
    if (right || next || clicked) FView.StepTable(+1, next);
    // Escape while the first page is on its way stops the asking; then it leaves.
    if (back && before == TOnlineTableView::Status::Loading) {
        FView.Back();
        FLeaveArmed = false;
    }
    changed = changed || FView.GetStatus() != before;
    return !clickedAway && !(FLeaveArmed && (Held(FForm, engine::Action::GoOn) ||
                                             Held(FForm, engine::Action::Skip)));
}

bool THighScoreScreen::PassOnPage(bool& changed) {
    TGKInput& input = FForm.GKInput;
    const int tables =
        (FRight.Pressed(
             Held(input, {vk::Right, vk::PadRight, vk::PadStickRight, vk::PadRightShoulder}))
             ? 1
             : 0) -
        (FLeft.Pressed(Held(input, {vk::Left, vk::PadLeft, vk::PadStickLeft, vk::PadLeftShoulder}))
             ? 1
             : 0);
    const bool down = Held(input, {vk::Down, vk::PadDown, vk::PadStickDown});
    const bool up = Held(input, {vk::Up, vk::PadUp, vk::PadStickUp});
    const int rows = (FDown.Step(down) ? 1 : 0) - (FUp.Step(up) ? 1 : 0);
    // The arrow keys and the stick move the pointer too: while they are held, its moves are
    // theirs, and choose no row.
    const bool steering =
        up || down || Held(input, {vk::Left, vk::Right, vk::PadStickLeft, vk::PadStickRight});
    const bool next = FNext.Pressed(Held(input, {vk::T, vk::PadY}));
    const bool choose = FChoose.Pressed(Held(FForm, engine::Action::GoOn));
    const bool back = FBack.Pressed(Held(FForm, engine::Action::Skip));

    const int selected = FView.Selected();
    const TOnlineTableView::Status status = FView.GetStatus();
    const TPoint pointer = FForm.System.GetCursorPos();
    const int row = online_page::RowAt(pointer);
    if (Clicked(FForm)) {
        const online_page::Targets targets = online_page::TargetsOf(FForm, FView);
        if (RectContains(targets.previousTable, pointer)) FView.StepTable(-1);
        if (RectContains(targets.nextTable, pointer)) FView.StepTable(+1);
        if (RectContains(targets.previousPage, pointer)) FView.StepPage(-1);
        if (RectContains(targets.nextPage, pointer)) FView.StepPage(+1);
        if (FView.Shown() && row >= 0 && row < static_cast<int>(FView.Shown()->entries.size())) {
            FView.Select(row);
            FView.Watch();
        }
    } else if (pointer != FPointer && row >= 0 && !steering && !FSteeredBefore) {
        FView.Select(row); // the mouse chooses the row it rests on
    }
    FPointer = pointer;
    FSteeredBefore = steering;
    if (tables != 0) FView.StepTable(tables);
    if (next) FView.StepTable(+1, true);
    if (rows != 0) FView.MoveSelection(rows);
    if (FForm.GKScreen.WheelSteps != 0) FView.MoveSelection(-FForm.GKScreen.WheelSteps);
    if (choose) FView.Watch();
    if (back) {
        FView.Back();
        FLeaveArmed = false;
    }
    changed =
        changed || FView.Selected() != selected || FView.GetStatus() != status || !FView.Shown();
    return true;
}

void THighScoreScreen::Watch(const std::vector<uint8_t>& recording) {
    if (FForm.WatchRecording) FForm.WatchRecording(recording, false);
    // Back to the page it was chosen on, nothing pressed meanwhile carried over.
    FForm.ConsumePresses();
    Draw(true);
}
