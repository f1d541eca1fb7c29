/*
 * Counts open connections against a total and a per-client limit, and picks idle ones to give way
 * when the places run out. admit registers a slot and leave removes it; in between, the connection
 * updates its idle time without the lock. A slot told to give way frees its place at once, but
 * stays in FSlots and in its client's count until leave.
 */
#include "server/ConnectionTable.h"

#include <algorithm>

namespace scores {

ConnectionTable::Slot::Slot(std::string client, Clock::time_point since)
    : FClient(std::move(client)), FIdleSince(since.time_since_epoch().count()) {}

void ConnectionTable::Slot::idle(Clock::time_point now) {
    FIdleSince.store(now.time_since_epoch().count(), std::memory_order_relaxed);
}

void ConnectionTable::Slot::busy() {
    FIdleSince.store(kBusy, std::memory_order_relaxed);
}

ConnectionTable::Admission ConnectionTable::admit(const std::shared_ptr<Slot>& slot) {
    Admission admission;
    std::lock_guard lock(FLock);
    const auto client = FPerClient.find(slot->client());
    // Checked before the places are, so a client at its cap makes no other connection give way.
    if (FMostPerClient > 0 && client != FPerClient.end() && client->second >= FMostPerClient)
        return admission;
    if (FPlacesTaken >= FMost) {
        // With 1000 places 31 go at once; below 64 places it is one.
        const std::vector<Slot*> idle = longestIdle(std::clamp<size_t>(FMost / 32, 1, 32));
        if (idle.empty()) return admission;
        for (Slot* giving : idle) {
            giving->FGivingWay.store(true, std::memory_order_release);
            --FPlacesTaken;
            admission.givingWay.push_back(FSlots[giving]);
        }
    }
    FSlots.emplace(slot.get(), slot);
    ++FPerClient[slot->client()];
    ++FPlacesTaken;
    admission.admitted = true;
    return admission;
}

void ConnectionTable::leave(const Slot& slot) {
    std::lock_guard lock(FLock);
    const auto kept = FSlots.find(&slot);
    if (kept == FSlots.end()) return;
    // A slot giving way already freed its place in admit; freeing it twice would let in more than
    // FMost.
    if (!slot.givingWay()) --FPlacesTaken;
    if (const auto client = FPerClient.find(slot.client()); --client->second == 0)
        FPerClient.erase(client);
    FSlots.erase(kept);
}

std::vector<std::shared_ptr<ConnectionTable::Slot>> ConnectionTable::slots() {
    std::lock_guard lock(FLock);
    std::vector<std::shared_ptr<Slot>> all;
    all.reserve(FSlots.size());
    for (const auto& [key, slot] : FSlots) all.push_back(slot);
    return all;
}

std::vector<ConnectionTable::Slot*> ConnectionTable::longestIdle(size_t count) const {
    // Ordered by the connections their client holds, most first, then by how long they have
    // been idle.
    struct Idle {
        int held;
        int64_t since;
        Slot* slot;
        bool operator<(const Idle& other) const {
            // A client holding 5 goes before one holding 2, however long the second has been idle;
            // at equal counts the smaller, older `since` goes first.
            return held != other.held ? held > other.held : since < other.since;
        }
    };
    std::vector<Idle> idle;
    for (const auto& [key, slot] : FSlots) {
        const int64_t since = slot->FIdleSince.load(std::memory_order_relaxed);
        if (since != Slot::kBusy && !slot->givingWay())
            idle.push_back({FPerClient.at(slot->client()), since, slot.get()});
    }
    // Without this, partial_sort's middle would lie past the end when fewer are idle than asked
    // for.
    count = std::min(count, idle.size());
    std::partial_sort(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(count), idle.end());
    std::vector<Slot*> longest;
    for (size_t i = 0; i < count; ++i) longest.push_back(idle[i].slot);
    return longest;
}

} // namespace scores
