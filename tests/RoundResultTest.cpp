// The round's result in one line: score, hits of shots and the accuracy, in each language.
#include "screens/RoundResult.h"

#include <gtest/gtest.h>

TEST(RoundResultLine, TellsScoreHitsShotsAndAccuracyInEachLanguage) {
    struct Case {
        TLanguage language;
        TRoundResult result;
        const char* line; // Windows-1252
    };
    const Case cases[] = {
        {TLanguage::German,
         {560, 40, 28},
         "Deine Runde: 560 Punkte \xB7 28 Treffer aus 40 Schuss (70\xA0%)"},
        {TLanguage::English,
         {560, 40, 28},
         "Your round: 560 points \xB7 28 hits of 40 shots (70%)"},
        {TLanguage::German,
         {1, 1, 1},
         "Deine Runde: 1 Punkt \xB7 1 Treffer aus 1 Schuss (100\xA0%)"},
        {TLanguage::English, {1, 1, 1}, "Your round: 1 point \xB7 1 hit of 1 shot (100%)"},
        // The accuracy is rounded down: 100 % only when every shot hit.
        {TLanguage::English, {-25, 3, 1}, "Your round: -25 points \xB7 1 hit of 3 shots (33%)"},
        {TLanguage::German,
         {35, 200, 199},
         "Deine Runde: 35 Punkte \xB7 199 Treffer aus 200 Schuss (99\xA0%)"},
        // Without a shot there is no accuracy to tell.
        {TLanguage::German, {0, 0, 0}, "Deine Runde: 0 Punkte \xB7 0 Treffer aus 0 Schuss"},
        {TLanguage::English, {0, 0, 0}, "Your round: 0 points \xB7 0 hits of 0 shots"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundResultLine(GameTexts(c.language), c.result), c.line)
            << c.result.score << " " << c.result.shots << " " << c.result.hits;
}
