#pragma once
// The table's pages as last answered, kept for a moment: reading the table is what every page
// view does, thousands of times a second, and the table changes only when a round is accepted.
// A page is answered from here for at most `lifetime` (so that entries other processes add to a
// shared PostgreSQL table show within it), and no longer once this process changes the table.
// The database stays the one place the table lives; this only saves asking it again, and
// while the database does not answer, the last answer read for a page is still shown.
//
// One reader at a time reads a page from the database. When a page has outlived its lifetime,
// the others meanwhile get the last answer at once (no crowd of readers asks the database the
// same question the moment a page runs out); when the table has changed here since, or there
// is no answer yet, they wait for the one being read, so that a round this process accepted
// shows to every reader after its answer.
#include "server/RequestParsing.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <tuple>

namespace scores {

class TableCache {
  public:
    using Clock = std::chrono::steady_clock;

    // A lifetime of zero keeps nothing.
    explicit TableCache(std::chrono::milliseconds lifetime) : FLifetime(lifetime) {}

    // The page's answer without waiting, for an I/O thread: a kept one within its lifetime and
    // of the table as it is, or past its lifetime while another reader reads the page again.
    // Nothing: ask find().
    std::optional<std::string> findAtOnce(const TablePage& page, Clock::time_point now);

    // The page's answer: kept, or read by `read` (which may block, and throw: then nothing is
    // kept and the exception goes to the caller), one reader at a time as above.
    std::string find(const TablePage& page, Clock::time_point now,
                     const std::function<std::string()>& read);

    // The page's last answer, however old: for when the database does not answer.
    std::optional<std::string> lastKnown(const TablePage& page);

    // The table changed: every kept page is out of date.
    void forget();

  private:
    struct Kept {
        std::optional<std::string> answer; // none until the page was first read
        Clock::time_point madeAt;          // when the read that made it began
        uint64_t version = 0;              // the table's version the answer was read at
        bool reading = false;              // a reader is reading the page again
        uint64_t readingVersion = 0;       // the table's version as that read began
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

    bool current(const Kept& kept, Clock::time_point now) const;
    bool beingRead(const Kept& kept) const;
    // The page's place, made (and another page let go if too many are kept) when it has none.
    Kept& place(const Key& key);
    // A read begun at `version` ended with `answer`, or failed (nothing).
    void readEnded(const Key& key, uint64_t version, Clock::time_point began,
                   std::optional<std::string> answer);

    std::chrono::milliseconds FLifetime;
    // Shared by the I/O threads' lookups, which thus never wait for one another.
    std::shared_mutex FLock;
    std::condition_variable_any FReadEnded;
    uint64_t FVersion = 0;
    std::map<Key, Kept> FPages;
};

} // namespace scores
