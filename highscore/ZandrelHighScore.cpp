#include "highscore/ZandrelHighScore.h"

TZandrelHighScore::TZandrelHighScore(int32_t ACount) : THighScore(ACount) {
    // The base constructor could only reach the base defaults.
    SetDefaults();
}

void TZandrelHighScore::SetDefaults() {
    static const char* const kDefaults[5] = {"Quon Software", "www.zandrel.example.org",
                                             "Freeware und", "Shareware", "**********************"};
    for (int32_t i = 1; i <= 5; ++i) SetEntry(i, {kDefaults[i - 1], 0});
}
