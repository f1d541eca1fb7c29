#include "game/StepTiming.h"

#include <cmath>

double AdvanceProgress(double progress, const ExtendedReal& amount) {
    if (!std::isfinite(progress)) return progress; // infinity and NaN absorb any finite amount
    return extended::AddToDouble(progress, amount);
}

bool SinkingStepDue(int32_t layer, double progress) {
    // Against NaN or an infinity any finite threshold compares as 0 does.
    if (!std::isfinite(progress)) return !(0.0 > progress);
    const ExtendedReal threshold = extended::Multiply(4 - layer, kProgressPerFrame);
    return !extended::Greater(threshold, extended::FromDouble(progress));
}
