#pragma once
// Who may hold a connection to the service: so many in all, so many per client (ClientKey: an
// address, an IPv6 /64). When every place is taken, idle connections (waiting for a request of
// which nothing has come yet) give way to the new one, as nginx does with its kept-alive
// connections: those of the clients that hold the most connections first, and of those the ones
// idle longest. A few addresses holding connections open, and opening again each one closed,
// cannot shut the others out, while a connection busy with a request keeps its place. As nginx
// does, a few go at once (a 32nd of the places, 32 at most), so that a crowd knocking again and
// again does not make every new connection look through all the others. Shared by the I/O threads:
// admitting and leaving take a lock, a connection's own changes of state do not.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace scores {

class ConnectionTable {
  public:
    using Clock = std::chrono::steady_clock;

    // One connection's place. Its state is changed by the connection's own thread.
    class Slot {
      public:
        // Idle from `since` (the connection opened, or its last answer went out).
        Slot(std::string client, Clock::time_point since);
        virtual ~Slot() = default;

        const std::string& client() const { return FClient; }
        // Waiting for a request since `now`, nothing of it read yet: it may be told to give way.
        void idle(Clock::time_point now);
        // A request has begun: it keeps its place until the request is answered.
        void busy();
        // Whether the table has told it to give way: the connection closes, and takes no more
        // requests.
        bool givingWay() const { return FGivingWay.load(std::memory_order_acquire); }

      private:
        friend class ConnectionTable;
        static constexpr int64_t kBusy = INT64_MAX;

        std::string FClient;
        std::atomic<int64_t> FIdleSince; // Clock ticks; kBusy while a request is read or answered
        std::atomic<bool> FGivingWay{false};
    };

    // At most `most` connections, `mostPerClient` of one client (0: no cap per client).
    ConnectionTable(int most, int mostPerClient) : FMost(most), FMostPerClient(mostPerClient) {}

    struct Admission {
        bool admitted = false;
        // The idle connections told to give way to make room, longest idle first: their owner
        // closes them.
        std::vector<std::shared_ptr<Slot>> givingWay;
    };
    // Takes `slot` in, unless its client holds all the connections it may, or every place is
    // taken and none of them idle.
    Admission admit(const std::shared_ptr<Slot>& slot);
    // The slot's connection has closed.
    void leave(const Slot& slot);

    // Every connection open.
    std::vector<std::shared_ptr<Slot>> slots();

  private:
    // The idle slots not giving way yet that go first, those of the clients holding the most
    // connections and of them the longest idle: `count` of them, fewer when fewer are idle.
    std::vector<Slot*> longestIdle(size_t count) const;

    const int FMost;
    const int FMostPerClient;
    std::mutex FLock;
    std::unordered_map<const Slot*, std::shared_ptr<Slot>> FSlots;
    std::unordered_map<std::string, int> FPerClient; // giving way or not, until they close
    int FPlacesTaken = 0;                            // slots not giving way
};

} // namespace scores
