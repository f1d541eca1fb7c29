/*
 * Builds the line in a fixed buffer in two steps, first the counts and then, where it applies, the
 * accuracy.
 */
#include "screens/RoundResult.h"

#include <cstdio>

std::string RoundResultLine(const TGameTexts& texts, const TRoundResult& result) {
    const auto word = [](int32_t count, const char* one, const char* many) {
        return count == 1 ? one : many;
    };
    char line[160];
    int length =
        std::snprintf(line, sizeof line, "%s %d %s \xB7 %d %s %s %d %s", texts.ResultLabel,
                      result.score, word(result.score, texts.PointOne, texts.PointMany),
                      result.hits, word(result.hits, texts.HitOne, texts.HitMany), texts.HitsOf,
                      result.shots, word(result.shots, texts.ShotOne, texts.ShotMany));
    // snprintf returns the length the whole text needs, so a line cut short gets no accuracy. 28
    // hits of 40 give 2800 / 40 = 70; the 64-bit product cannot overflow.
    if (result.shots > 0 && length > 0 && static_cast<size_t>(length) < sizeof line)
        std::snprintf(line + length, sizeof line - length, texts.Accuracy,
                      static_cast<int>(int64_t{result.hits} * 100 / result.shots));
    return line;
}
