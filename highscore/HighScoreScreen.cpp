// After a completed round: the round's score enters the table in "Highscore.dat", the table is
// saved and shown with the new entry in yellow until Space or Escape is held. Under the table
// the footer tells the round's result, whether or not it made the table; where the round went
// to an online table, its answer appears beside it when it comes: its rank and the table's
// entries, or for a daily round its name's rank of the day.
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
// The least room between the result and the online answer.
constexpr int32_t kFooterGap = 12;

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

// A count as the language writes it: its thousands apart from five digits on ("41.207"; "4567").
std::string CountText(const TGameTexts& texts, int32_t count) {
    std::string digits = std::to_string(count);
    if (count < 10000) return digits;
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, texts.ThousandsSeparator);
    return digits;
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
    do {
        if (!answerShown) {
            if (const std::optional<engine::ScoreAnswer> answer = OnlineAnswer()) {
                ShowOnlineAnswer(table, place, *answer);
                answerShown = true;
            }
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
    std::string line = OnlineLine(texts, Answer);
    const int32_t room = kFooterRight - kFooterLeft - kFooterGap -
                         MeasureFooterText(RoundResultLine(texts, {FScore, FShotsFired, FHits})).X;
    if (Answer.outcome == engine::ScoreAnswer::Outcome::OnTheTable && Answer.today.entries > 0) {
        const std::string rank = std::to_string(Answer.today.rank);
        const std::string entries = CountText(texts, Answer.today.entries);
        line = texts.OnlineDayRank + rank + texts.OnlineDayOf + entries;
        if (MeasureFooterText(line).X > room) line = texts.OnlineDayShort + rank + "/" + entries;
    } else if (Answer.outcome == engine::ScoreAnswer::Outcome::OnTheTable && Answer.entries > 0) {
        const std::string ofEntries = line + texts.OnlineDayOf + CountText(texts, Answer.entries);
        if (MeasureFooterText(ofEntries).X <= room) line = ofEntries;
    }
    DrawFooterText(kFooterRight - MeasureFooterText(line).X, kFooterY, line, kWhite);
    GKScreen.Flip();
}
