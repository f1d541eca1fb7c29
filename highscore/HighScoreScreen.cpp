// After a completed round: the round's score enters the table in "Highscore.dat", the table is
// saved and shown with the new entry in yellow until a key of going on or of skipping a picture
// is held (at first Space, Enter, Escape, A, B) or the left button clicked; a press while the
// table fades in counts once it is up. Under the table
// the footer tells the round's result, whether or not it made the table; where the round went
// to an online table, its answer appears beside it when it comes.
#include "engine/Exception.h"
#include "highscore/HighScore.h"
#include "highscore/ZandrelHighScore.h"
#include "screens/GameTexts.h"
#include "screens/PictureScreen.h"
#include "screens/PressLatch.h"
#include "screens/RoundResult.h"
#include "shell/MainUnit.h"

#include <cstdio>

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

std::string OnlineLine(const TGameTexts& texts, const engine::ScoreAnswer& answer) {
    switch (answer.outcome) {
    case engine::ScoreAnswer::Outcome::OnTheTable:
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

} // namespace

void TAAForm::RunHighScores() {
    TZandrelHighScore table(kTableEntries);
    // The keys of going on and of skipping a picture leave the table, as does a click.
    std::vector<int> tableKeys = engine::InputsOf(FControls, engine::Action::GoOn);
    for (const int input : engine::InputsOf(FControls, engine::Action::Skip))
        tableKeys.push_back(input);
    TPressLatch keys(GKInput, tableKeys);
    int32_t place = 0;
    {
        const std::string fileName = FFilesDir + kHighScoreFileName;
        try {
            table.Load(fileName);
        } catch (const EInOutError&) {
            // A file cut short: the player sees the defaults, and the save below writes a
            // whole table again.
            table.SetDefaults();
        }
        place = table.Insert(FPlayerName, FScore);
        try {
            table.Save(fileName);
        } catch (const EInOutError& error) {
            // The old file stays as it was and the table is shown all the same; the player
            // learns why the round is not kept.
            std::fprintf(stderr, "Zandrel: %s\n", error.what());
        }
        ShowHighScores(table, place, &keys);
    }
    bool answerShown = !OnlineAnswer;
    bool leave = false;
    do {
        if (!answerShown) {
            if (const std::optional<engine::ScoreAnswer> answer = OnlineAnswer()) {
                ShowOnlineAnswer(table, place, *answer);
                answerShown = true;
            }
        }
        System.Sleep(kPollSleepMs);
        // Clicks wait in the queue; typed keys reach the window too, and go with the screen.
        Application.ProcessMessages();
        leave = TakeLeftClick() || ActionHeld(engine::Action::GoOn, &keys) ||
                ActionHeld(engine::Action::Skip, &keys);
    } while (!leave);
}

void TAAForm::ShowHighScores(THighScore& Table, int32_t Place, TPressLatch* Keys) {
    ShowPictureScreen(
        *this, "HighScore", [&] { DrawHighScoreTable(Table, Place); },
        [Keys] {
            if (Keys) Keys->Look();
        });
}

void TAAForm::DrawHighScoreTable(THighScore& Table, int32_t Place) {
    for (int32_t i = 1; i <= Table.Count(); ++i) {
        THighScoreEntry entry;
        Table.GetEntry(i, entry);
        const int32_t y = kFirstRowY + kRowHeight * (i - 1);
        const uint32_t colour = i == Place ? kYellow : kWhite;
        DrawOutlinedText(kNameX, y, entry.Name, colour);
        DrawOutlinedText(kScoreX, y, std::to_string(entry.Score), colour);
    }
    DrawFooterText(kFooterLeft, kFooterY,
                   RoundResultLine(GameTexts(FLanguage), {FScore, FShotsFired, FHits}), kWhite);
}

// The shown table again, with the online answer in its footer; the palette stays.
void TAAForm::ShowOnlineAnswer(THighScore& Table, int32_t Place,
                               const engine::ScoreAnswer& Answer) {
    TPalette picture;
    LoadPicture("HighScore", true, picture);
    DrawHighScoreTable(Table, Place);
    const std::string line = OnlineLine(GameTexts(FLanguage), Answer);
    DrawFooterText(kFooterRight - MeasureFooterText(line).X, kFooterY, line, kWhite);
    GKScreen.Flip();
}
