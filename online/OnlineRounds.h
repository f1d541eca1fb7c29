#pragma once
// Sends every kept round played on a ticket of the online score table the player named
// (--server, or Server= in the settings file's [Online] section), on a thread of its own so the
// game never waits for the network. A round the service could not take now (not reached, busy,
// an answer not understood) stays listed in "recordings/unsent.txt" and goes with the next
// round, the oldest first; a round it refused is not sent again, nor is a round played without
// a ticket sent at all. Each answer is one line on standard error; the answer for the latest
// round is there for the high score screen.
#include "online/ScoreClient.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace online {

inline constexpr char kUnsentListName[] = "unsent.txt";

class OnlineRounds {
  public:
    // `recordingsFolder` ends in a path delimiter.
    OnlineRounds(std::unique_ptr<ScoreClient> client, std::string recordingsFolder);
    // Waits for a submission in progress: the client's timeouts bound it.
    ~OnlineRounds();
    OnlineRounds(const OnlineRounds&) = delete;
    OnlineRounds& operator=(const OnlineRounds&) = delete;

    // A round was kept as the recording at `path`: it goes with those still unsent, if it was
    // played on a ticket.
    void roundKept(const std::string& path, bool ticketed);
    // What the service answered for the latest kept round; nothing while it is on its way.
    std::optional<engine::ScoreAnswer> latestAnswer() const;
    // Returns once every kept round has been offered to the service.
    void waitUntilIdle();

  private:
    void work();
    void sendUnsent(const std::string& latest);

    std::unique_ptr<ScoreClient> FClient;
    std::string FFolder;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<std::string> FKept; // paths, waiting for the worker
    bool FBusy = false;
    bool FStopping = false;
    std::optional<engine::ScoreAnswer> FLatestAnswer;
    bool FNewestUnticketed = false; // the latest round was not sent: its answer stays
    std::thread FWorker;
};

// The service's address: the command line's, else the settings file's; empty for none.
std::string ScoreServiceAddress(const std::optional<std::string>& commandLine,
                                const std::optional<std::string>& settingsFile);

} // namespace online
