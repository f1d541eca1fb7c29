#include "server/VerificationPool.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace scores {
namespace {

// Linux keeps a nice value per thread: this worker yields to the request threads.
constexpr int kWorkerNiceness = 10;

void LowerThisThreadsPriority() {
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, kWorkerNiceness);
}

// A replay allocates and frees the game's pictures, sounds and pages, some 9 MB, and glibc keeps
// what a thread has freed for that thread's next allocations: a pool that has once replayed
// rounds on every core would hold that much per worker for good. Given back only once the
// submissions pause: within a burst every replay would take the pages back from the system.
constexpr auto kRestBeforeGivingBack = std::chrono::seconds(1);

void GiveBackFreeMemory() {
    malloc_trim(0); // the free pages of every arena
}

} // namespace

VerificationPool::VerificationPool(int workers, size_t queueCapacity, Check check)
    : FCheck(std::move(check)), FCapacity(queueCapacity) {
    for (int i = 0; i < (workers < 1 ? 1 : workers); ++i) FWorkers.emplace_back([this] { work(); });
}

VerificationPool::~VerificationPool() {
    {
        std::lock_guard lock(FLock);
        FStopping = true;
    }
    FWaiting.notify_all();
    for (std::thread& worker : FWorkers) worker.join();
}

std::optional<std::future<recording::Verdict>>
VerificationPool::submit(std::vector<uint8_t> recording) {
    std::future<recording::Verdict> verdict;
    {
        std::lock_guard lock(FLock);
        if (FQueue.size() >= FCapacity || FStopping) return std::nullopt;
        FQueue.push_back({std::move(recording), {}});
        verdict = FQueue.back().verdict.get_future();
    }
    FWaiting.notify_one();
    return verdict;
}

void VerificationPool::work() {
    LowerThisThreadsPriority();
    bool replayedSinceGivingBack = false;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(FLock);
            const auto workOrStop = [&] { return FStopping || !FQueue.empty(); };
            if (replayedSinceGivingBack &&
                !FWaiting.wait_for(lock, kRestBeforeGivingBack, workOrStop)) {
                lock.unlock();
                GiveBackFreeMemory();
                replayedSinceGivingBack = false;
                lock.lock();
            }
            FWaiting.wait(lock, workOrStop);
            // What was queued is still answered: its submitter waits for the verdict.
            if (FQueue.empty()) return;
            job = std::move(FQueue.front());
            FQueue.pop_front();
        }
        try {
            job.verdict.set_value(FCheck(job.recording));
        } catch (...) {
            job.verdict.set_exception(std::current_exception());
        }
        replayedSinceGivingBack = true;
    }
}

int DefaultWorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

} // namespace scores
