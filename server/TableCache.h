#pragma once
// The table's pages as last answered, kept for a moment: reading the table is what every page
// view does, thousands of times a second, and the table changes only when a round is accepted.
// A page is kept at most `lifetime` (so that entries other processes add to a shared
// PostgreSQL table show within it) and forgotten at once when this process changes the table.
// The database stays the one place the table lives; this only saves asking it again.
#include "server/RequestParsing.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace scores {

class TableCache {
  public:
    using Clock = std::chrono::steady_clock;

    // A lifetime of zero keeps nothing.
    explicit TableCache(std::chrono::milliseconds lifetime) : FLifetime(lifetime) {}

    // The page's answer, if one younger than the lifetime is kept.
    std::optional<std::string> find(const TablePage& page, Clock::time_point now);

    // The version of the table that a page read from the database now belongs to; keep() keeps
    // the page only if the table has not changed since.
    uint64_t version();
    void keep(const TablePage& page, std::string answer, uint64_t readAtVersion,
              Clock::time_point now);

    // The table changed: every kept page is out of date.
    void forget();

  private:
    struct Kept {
        std::string answer;
        Clock::time_point madeAt;
    };
    std::chrono::milliseconds FLifetime;
    std::mutex FLock;
    uint64_t FVersion = 0;
    std::map<std::tuple<std::string, int, int64_t>, Kept> FPages;
};

} // namespace scores
