#include "server/TableCache.h"

#include <algorithm>

namespace scores {
namespace {

// Pages kept at most: the first few pages at the usual sizes are what is read.
constexpr size_t kMostPages = 64;

} // namespace

std::optional<std::string> TableCache::find(const TablePage& page, Clock::time_point now) {
    std::lock_guard lock(FLock);
    const auto kept = FPages.find(KeyOf(page));
    if (kept == FPages.end() || kept->second.version != FVersion ||
        now - kept->second.madeAt >= FLifetime)
        return std::nullopt;
    return kept->second.answer;
}

std::optional<std::string> TableCache::lastKnown(const TablePage& page) {
    std::lock_guard lock(FLock);
    const auto kept = FPages.find(KeyOf(page));
    if (kept == FPages.end()) return std::nullopt;
    return kept->second.answer;
}

uint64_t TableCache::version() {
    std::lock_guard lock(FLock);
    return FVersion;
}

void TableCache::keep(const TablePage& page, std::string answer, uint64_t readAtVersion,
                      Clock::time_point now) {
    if (FLifetime.count() <= 0) return;
    std::lock_guard lock(FLock);
    if (readAtVersion != FVersion) return; // read before a change: already out of date
    Key key = KeyOf(page);
    if (FPages.size() >= kMostPages && !FPages.count(key)) {
        // The page read from the database longest ago goes: the first pages, asked for all the
        // time, are read again every lifetime and stay.
        const auto oldest = std::min_element(FPages.begin(), FPages.end(), [](auto& a, auto& b) {
            return a.second.madeAt < b.second.madeAt;
        });
        FPages.erase(oldest);
    }
    FPages[std::move(key)] = {std::move(answer), now, FVersion};
}

void TableCache::forget() {
    std::lock_guard lock(FLock);
    ++FVersion;
}

} // namespace scores
