#include "server/TableCache.h"

#include <algorithm>
#include <mutex>

namespace scores {
namespace {

// Pages kept at most: the first few pages at the usual sizes are what is read.
constexpr size_t kMostPages = 64;

} // namespace

bool TableCache::current(const Kept& kept, Clock::time_point now) const {
    return kept.answer && kept.version == FVersion && now - kept.madeAt < FLifetime;
}

bool TableCache::beingRead(const Kept& kept) const {
    return kept.reading && kept.readingVersion == FVersion;
}

std::optional<std::string> TableCache::findAtOnce(const TablePage& page, Clock::time_point now) {
    std::shared_lock lock(FLock);
    const auto kept = FPages.find(KeyOf(page));
    if (kept == FPages.end()) return std::nullopt;
    const Kept& k = kept->second;
    if (current(k, now) || (k.answer && k.version == FVersion && beingRead(k))) return k.answer;
    return std::nullopt;
}

std::string TableCache::find(const TablePage& page, Clock::time_point now,
                             const std::function<std::string()>& read) {
    if (FLifetime.count() <= 0) return read();
    const Key key = KeyOf(page);
    std::unique_lock lock(FLock);
    for (;;) {
        const auto kept = FPages.find(key);
        if (kept == FPages.end()) break;
        const Kept& k = kept->second;
        if (current(k, now)) return *k.answer;
        if (!beingRead(k)) break;
        if (k.answer && k.version == FVersion) return *k.answer;
        FReadEnded.wait(lock);
    }
    Kept& k = place(key);
    k.reading = true;
    k.readingVersion = FVersion;
    const uint64_t version = FVersion;
    lock.unlock();
    std::optional<std::string> answer;
    try {
        answer = read();
    } catch (...) {
        readEnded(key, version, now, std::nullopt);
        throw;
    }
    readEnded(key, version, now, answer);
    return std::move(*answer);
}

TableCache::Kept& TableCache::place(const Key& key) {
    if (FPages.size() >= kMostPages && !FPages.count(key)) {
        // The page read longest ago goes (never one being read, which others may wait for):
        // the first pages, asked for all the time, are read again every lifetime and stay.
        auto oldest = FPages.end();
        for (auto it = FPages.begin(); it != FPages.end(); ++it)
            if (!it->second.reading &&
                (oldest == FPages.end() || it->second.madeAt < oldest->second.madeAt))
                oldest = it;
        if (oldest != FPages.end()) FPages.erase(oldest);
    }
    return FPages[key];
}

void TableCache::readEnded(const Key& key, uint64_t version, Clock::time_point began,
                           std::optional<std::string> answer) {
    {
        std::lock_guard lock(FLock);
        Kept& k = place(key);
        if (k.readingVersion == version) k.reading = false;
        // A page read before a change here is out of date already: not kept.
        if (answer && version == FVersion) {
            k.answer = std::move(answer);
            k.madeAt = began;
            k.version = version;
        }
    }
    FReadEnded.notify_all();
}

std::optional<std::string> TableCache::lastKnown(const TablePage& page) {
    std::shared_lock lock(FLock);
    const auto kept = FPages.find(KeyOf(page));
    if (kept == FPages.end()) return std::nullopt;
    return kept->second.answer;
}

void TableCache::forget() {
    std::lock_guard lock(FLock);
    ++FVersion;
}

} // namespace scores
