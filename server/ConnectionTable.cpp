#include "server/ConnectionTable.h"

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
    if (FMostPerClient > 0 && client != FPerClient.end() && client->second >= FMostPerClient)
        return admission;
    if (FPlacesTaken >= FMost) {
        Slot* idle = longestIdle();
        if (!idle) return admission;
        idle->FGivingWay.store(true, std::memory_order_release);
        --FPlacesTaken;
        admission.givesWay = FSlots[idle];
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

ConnectionTable::Slot* ConnectionTable::longestIdle() const {
    Slot* longest = nullptr;
    int64_t since = Slot::kBusy;
    for (const auto& [key, slot] : FSlots) {
        const int64_t idleSince = slot->FIdleSince.load(std::memory_order_relaxed);
        if (idleSince < since && !slot->givingWay()) {
            since = idleSince;
            longest = slot.get();
        }
    }
    return longest;
}

} // namespace scores
