// Stand-in for the high score flow until the table and its screen land: it returns at once.
#include "shell/MainUnit.h"

void TAAForm::RunHighScores() {}
void TAAForm::ShowHighScores(THighScore&, int32_t) {}
