#include "server/TableCache.h"

namespace scores {
namespace {

// Pages kept at most: the first few pages at the usual sizes are what is read.
constexpr size_t kMostPages = 64;

} // namespace

std::optional<std::string> TableCache::find(const TablePage& page, Clock::time_point now) {
    std::lock_guard lock(FLock);
    const auto kept = FPages.find({page.day, page.limit, page.offset});
    if (kept == FPages.end() || now - kept->second.madeAt >= FLifetime) return std::nullopt;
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
    if (FPages.size() >= kMostPages) FPages.clear();
    FPages[{page.day, page.limit, page.offset}] = {std::move(answer), now};
}

void TableCache::forget() {
    std::lock_guard lock(FLock);
    ++FVersion;
    FPages.clear();
}

} // namespace scores
