// zandrel-replay: plays the seeded whole game on the headless backend and prints what it showed,
// played and wrote, as the header that tests/support/WholeGameDigest.h keeps. Builds for other
// CPUs and targets run it to show that they play the same game frame for frame.
#include "support/WholeGameReplay.h"

#include <cstdio>

int main() {
    using namespace testing_support;
    GameWorld world(/*activate=*/false, kWholeGameSeed);
    const WholeGameRecord record = PlayWholeGame(world);
    std::fputs(DigestHeader(record).c_str(), stdout);
    return record.reached == WholeGameRecord::Stage::TitleAgain ? 0 : 1;
}
