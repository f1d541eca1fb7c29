#pragma once
// Which page of which table: the whole table, a day's (each name's first daily round of that
// day) or a week's (each name's best round of that week); from a line's rank (an offset) or
// after a line's sort key (a cursor), which costs the page however deep it lies.
#include <cstdint>
#include <optional>
#include <string>

namespace scores {

inline constexpr int kDefaultPageSize = 10;
inline constexpr int kLargestPageSize = 100;
// An offset costs the database a step per line skipped: no page starts further down than this.
// Deeper pages are read after a line (`after`).
inline constexpr int64_t kLargestOffset = 10000;

// Where a line stands: best score first, of equal scores the earlier entry (the smaller id).
struct SortKey {
    int32_t score = 0;
    int64_t id = 0;
    bool operator==(const SortKey&) const = default;
};

struct TablePage {
    int limit = kDefaultPageSize;
    int64_t offset = 0;
    std::optional<SortKey> after; // the page begins right after this line (offset then 0)
    std::string day;              // "YYYY-MM-DD": that day's table
    std::string week;             // "YYYY-Www": that week's table; neither: the whole table
};

// The table's key in the store's counts: "" for the whole table, else the day or the week.
inline const std::string& BoardOf(const TablePage& page) {
    return page.day.empty() ? page.week : page.day;
}

} // namespace scores
