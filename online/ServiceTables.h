#pragma once
// The tables of the service the player named, and their entries' recordings, fetched on a
// thread of their own so that the game never waits on the network: the game asks, goes on, and
// looks again each frame. A page or recording the game stopped asking for before its turn came
// is never fetched. An entry's recording is kept (online/WatchedRecordings.h) and given to the
// game only when the game's own replay of it reaches the entry's name and score.
#include "engine/OnlineTable.h"
#include "online/ScoreClient.h"
#include "online/WatchedRecordings.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace online {

class ServiceTables final : public engine::OnlineTables {
  public:
    // `keptFolder` ends in a path delimiter: where the fetched recordings are kept.
    ServiceTables(std::unique_ptr<ScoreClient> client, std::string keptFolder);
    // Waits for the request on its way: the client's timeouts bound it.
    ~ServiceTables() override;
    ServiceTables(const ServiceTables&) = delete;
    ServiceTables& operator=(const ServiceTables&) = delete;

    std::unique_ptr<engine::Pending<engine::TablePage>> page(engine::TableKind kind, int64_t offset,
                                                             int count) override;
    std::unique_ptr<engine::Pending<std::vector<uint8_t>>>
    recording(const engine::TableEntry& entry) override;

  private:
    void work();
    void queue(std::function<void()> job);
    std::optional<engine::TablePage> fetchPage(engine::TableKind kind, int64_t offset, int count,
                                               engine::TableProblem& problem);
    std::optional<std::vector<uint8_t>> fetchRecording(const engine::TableEntry& entry,
                                                       engine::TableProblem& problem);

    std::unique_ptr<ScoreClient> FClient;
    WatchedRecordings FKept;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::function<void()>> FJobs;
    bool FStopping = false;
    std::thread FWorker;
};

// The timeouts of the tables' requests.
inline constexpr ScoreClientTimeouts kTableTimeouts{3000, 5000};

} // namespace online
