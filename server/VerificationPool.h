#pragma once
// A fixed number of worker threads that check recordings, fed from a bounded queue. When the
// queue is full a submission is turned away at once (the caller answers 503) rather than
// making every submission wait longer: the service's latency stays bounded under any load.
// Workers run at a lower scheduling priority than the threads that answer requests, so that
// reading the table stays fast while rounds are being replayed.
#include "recording/RecordingRules.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scores {

class VerificationPool {
  public:
    using Check = std::function<recording::Verdict(const std::vector<uint8_t>&)>;

    // `queueCapacity` submissions may wait while all `workers` are busy.
    VerificationPool(int workers, size_t queueCapacity, Check check);
    // Finishes every submission already taken, then stops the workers.
    ~VerificationPool();
    VerificationPool(const VerificationPool&) = delete;
    VerificationPool& operator=(const VerificationPool&) = delete;

    // The verdict to come, or nothing when the queue is full.
    std::optional<std::future<recording::Verdict>> submit(std::vector<uint8_t> recording);

  private:
    struct Job {
        std::vector<uint8_t> recording;
        std::promise<recording::Verdict> verdict;
    };
    void work();

    Check FCheck;
    size_t FCapacity;
    std::mutex FLock;
    std::condition_variable FWaiting;
    std::deque<Job> FQueue;
    bool FStopping = false;
    std::vector<std::thread> FWorkers;
};

// One worker per core the machine has.
int DefaultWorkerCount();

} // namespace scores
