#include "platform/web/FrameCosts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace platform {

void FrameCosts::converted(double nowMs) {
    if (FResumedMs < 0) return;
    FCosts[FCount++ % FCosts.size()] = nowMs - FResumedMs;
    FResumedMs = -1;
}

std::string FrameCosts::report() const {
    std::vector<double> costs(FCosts.begin(), FCosts.begin() + std::min(FCount, FCosts.size()));
    if (costs.empty()) return "{\"frames\":0}";
    std::sort(costs.begin(), costs.end());
    double sum = 0;
    for (double cost : costs) sum += cost;
    char text[160];
    std::snprintf(text, sizeof text,
                  "{\"frames\":%zu,\"meanMs\":%.4f,\"medianMs\":%.4f,\"p95Ms\":%.4f}", costs.size(),
                  sum / costs.size(), costs[costs.size() / 2], costs[costs.size() * 95 / 100]);
    return text;
}

} // namespace platform
