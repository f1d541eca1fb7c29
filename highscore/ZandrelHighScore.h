#pragma once
// The game's high score table: five entries whose defaults name the game's makers.
#include "highscore/HighScore.h"

class TZandrelHighScore : public THighScore {
  public:
    explicit TZandrelHighScore(int32_t ACount);
    // Entries 1 ... 5, each with score 0; the game uses the table with five entries.
    void SetDefaults() override;
};
