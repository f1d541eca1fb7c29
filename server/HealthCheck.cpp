/*
 * Caches the outcome of a database check and lets one thread at a time renew it. FLock guards the
 * finding and FChecking, but is released while checkDatabase runs, so other readers can still take
 * the last finding.
 */
#include "server/HealthCheck.h"

#include "server/ScoreStore.h"

#include <cstdio>

namespace scores {
namespace {

constexpr std::chrono::seconds kFindingLifetime{1};

} // namespace

bool HealthCheck::fresh(Clock::time_point now) const {
    return FCheckedAt && now - *FCheckedAt < kFindingLifetime;
}

std::optional<std::string> HealthCheck::problemAtOnce(Clock::time_point now) {
    std::lock_guard lock(FLock);
    if (fresh(now) || (FCheckedAt && FChecking)) return FProblem;
    return std::nullopt;
}

std::string HealthCheck::problem(const std::function<void()>& checkDatabase) {
    std::unique_lock lock(FLock);
    for (;;) {
        if (fresh(Clock::now())) return FProblem;
        if (!FChecking) break;
        if (FCheckedAt) return FProblem;
        // The loop looks again after waking: a first check that ended in another exception leaves
        // no finding, and one waiter must then check itself.
        FChecked.wait(lock);
    }
    FChecking = true;
    lock.unlock();
    // However the check ends, the next reader may check again, and those waiting look again.
    struct Done {
        HealthCheck& check;
        ~Done() {
            {
                std::lock_guard relock(check.FLock);
                check.FChecking = false;
            }
            check.FChecked.notify_all();
        }
    } done{*this};
    std::string problem;
    try {
        checkDatabase();
    } catch (const StoreError& failure) {
        std::fprintf(stderr, "zandrel-scores: health check: %s\n", failure.what());
        problem = failure.publicReason();
    }
    // Declared after `done`, so released before it: ~Done can lock FLock again, and finds the new
    // result already stored.
    std::lock_guard relock(FLock);
    FProblem = problem;
    FCheckedAt = Clock::now();
    return problem;
}

} // namespace scores
