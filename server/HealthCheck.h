#pragma once
// The database's health as /healthz last found it, found again at most once a second: a flood
// of health checks makes one small write a second at most. One reader at a time checks again;
// the others meanwhile get the last finding at once (or, before the first, wait for it).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace scores {

class HealthCheck {
  public:
    using Clock = std::chrono::steady_clock;

    // The finding without waiting, for an I/O thread: one younger than a second, or the last
    // one while another reader checks again. Nothing: ask problem().
    std::optional<std::string> problemAtOnce(Clock::time_point now);
    // Empty when the database answers and takes a write; otherwise what is wrong, in plain
    // words. `checkDatabase` (ScoreStore::checkHealth) throws a StoreError when it does not.
    std::string problem(const std::function<void()>& checkDatabase);

  private:
    bool fresh(Clock::time_point now) const;

    std::mutex FLock;
    std::condition_variable FChecked;
    std::optional<Clock::time_point> FCheckedAt;
    std::string FProblem;
    bool FChecking = false;
};

} // namespace scores
