#pragma once
// The table's pages as last answered, kept for a moment: reading the table is what every page
// view does, thousands of times a second, and the table changes only when a round is accepted.
// A page is answered from here for at most `lifetime` (so that entries other processes add to a
// shared PostgreSQL table show within it), and no longer once this process changes the table.
// The database stays the one place the table lives; this only saves asking it again, and
// while the database does not answer, the last answer read for a page is still shown.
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

    // The page's answer, if one younger than the lifetime is kept and the table has not changed
    // since.
    std::optional<std::string> find(const TablePage& page, Clock::time_point now);
    // The page's last answer, however old: for when the database does not answer.
    std::optional<std::string> lastKnown(const TablePage& page);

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
        uint64_t version;
    };
    // day, week, limit, offset, and the line the page follows (its score and id; 0 for none)
    using Key = std::tuple<std::string, std::string, int, int64_t, int32_t, int64_t>;
    static Key KeyOf(const TablePage& page) {
        return {page.day,
                page.week,
                page.limit,
                page.offset,
                page.after ? page.after->score : 0,
                page.after ? page.after->id : 0};
    }

    std::chrono::milliseconds FLifetime;
    std::mutex FLock;
    uint64_t FVersion = 0;
    std::map<Key, Kept> FPages;
};

} // namespace scores
