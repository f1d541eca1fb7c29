#pragma once
// A round's result in one line of words, as the high score screen and a replay's last card show
// it: score, hits of shots and the accuracy.
#include "screens/GameTexts.h"

#include <cstdint>
#include <string>

struct TRoundResult {
    int32_t score = 0;
    int32_t shots = 0;
    int32_t hits = 0;
};

// "Deine Runde: 560 Punkte · 28 Treffer aus 40 Schuss (70 %)", in Windows-1252 for the outline
// font. The accuracy is the whole percentage, rounded down (100 % only when every shot hit);
// a round without a shot shows none.
std::string RoundResultLine(const TGameTexts& texts, const TRoundResult& result);
