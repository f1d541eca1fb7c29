// After a completed round: the round's score enters the table in "Highscore.dat", the table is
// saved and shown with the new entry in yellow until Space or Escape is held. Under the table
// the footer tells the round's result, whether or not it made the table; where the round went
// to an online table, its answer appears beside it when it comes. Where the game makes clips,
// the top left corner offers the round's clip and then says how it is coming along.
#include "engine/Exception.h"
#include "highscore/HighScore.h"
#include "highscore/ZandrelHighScore.h"
#include "screens/GameTexts.h"
#include "screens/PictureScreen.h"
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
// "Save clip", in the corner the picture leaves free, across from its own key hint.
constexpr int32_t kClipX = 12;
constexpr int32_t kClipY = 10;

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
        ShowHighScores(table, place);
    }
    // No window messages meanwhile: keys typed here reach the window after the flow.
    bool answerShown = !OnlineAnswer;
    std::optional<engine::ScoreAnswer> answerOnScreen;
    std::vector<std::string> clipOnScreen = ClipOfferLines();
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
    } while (!GKInput.IsKeyDown(vk::Space) && !GKInput.IsKeyDown(vk::Escape));
}

void TAAForm::ShowHighScores(THighScore& Table, int32_t Place) {
    ShowPictureScreen(*this, "HighScore", [&] { DrawHighScoreTable(Table, Place); });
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
    DrawClipOffer(kClipX, kClipY);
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
