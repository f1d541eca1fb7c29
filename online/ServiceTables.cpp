/*
 * Each request for a table page or a recording becomes a job in one queue, and a single thread
 * runs the jobs in the order they were asked. page() and recording() return at once with a handle
 * on a shared answer; the job fills that answer through finish(), and the handle reads it under
 * the answer's own lock. FMutex covers only the queue and the stop flag and is released while a
 * job runs, so asking does not wait for a fetch. The client and the kept folder are used by the
 * jobs alone and need no lock.
 */
#include "online/ServiceTables.h"

#include "online/IsoWeek.h"
#include "online/SharedAnswer.h"
#include "recording/RecordingRules.h"

#include <chrono>
#include <cstdio>

namespace online {

using engine::Pending;
using engine::TableEntry;
using engine::TableKind;
using engine::TablePage;
using engine::TableProblem;

namespace {

// A recording from the table is checked as the service checked it, within a few seconds of
// work whatever it holds.
constexpr recording::CheckLimits kWatchedLimits{std::chrono::seconds(5),
                                                recording::kSentRoundLimits.largestAnswers,
                                                recording::kSentRoundLimits.longestPause};

// What the fetching thread found, read by the game's.
template <class Value> using Shared = SharedAnswer<Value, TableProblem>;

// The game's hold on a request; the thread keeps only a weak one, and skips what nobody waits
// for any more.
template <class Value> class Held final : public Pending<Value> {
  public:
    using State = typename Pending<Value>::State;
    explicit Held(std::shared_ptr<Shared<Value>> shared) : FShared(std::move(shared)) {}
    State state() override { return StateOf<State>(*FShared); }
    // A default-made value until finish() has stored one, so it means something only once state()
    // is Arrived.
    Value value() override { return FShared->value(); }
    TableProblem problem() override { return FShared->failure(); }

  private:
    std::shared_ptr<Shared<Value>> FShared;
};

// `fetch` on the thread, for a request someone still waits for.
template <class Value, class Fetch>
std::function<void()> Job(const std::shared_ptr<Shared<Value>>& shared, Fetch fetch) {
    // A shared pointer captured here would keep the answer alive from inside the queue, and the
    // job could never see that its handle is gone.
    return [weak = std::weak_ptr<Shared<Value>>(shared), fetch] {
        // Locked for the whole fetch: if the handle goes meanwhile, finish() still has an object
        // to write to, and the result is dropped with it.
        const std::shared_ptr<Shared<Value>> waiting = weak.lock();
        if (!waiting) return;
        TableProblem problem;
        std::optional<Value> value = fetch(problem);
        waiting->finish(std::move(value), std::move(problem));
    };
}

} // namespace

// FWorker is the last member declared, so the queue, the mutex and the flag exist before work()
// starts to use them.
ServiceTables::ServiceTables(std::unique_ptr<ScoreClient> client, std::string keptFolder)
    : FClient(std::move(client)), FKept(std::move(keptFolder)), FWorker([this] { work(); }) {}

ServiceTables::~ServiceTables() {
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
        // Jobs not yet begun are dropped, so the join below waits for at most the one running.
        FJobs.clear();
    }
    FChanged.notify_all();
    FWorker.join();
}

void ServiceTables::queue(std::function<void()> job) {
    {
        std::lock_guard lock(FMutex);
        FJobs.push_back(std::move(job));
    }
    FChanged.notify_all();
}

void ServiceTables::work() {
    std::unique_lock lock(FMutex);
    for (;;) {
        // The condition is tested before sleeping too, so a job queued before the thread got here
        // is not missed.
        FChanged.wait(lock, [this] { return FStopping || !FJobs.empty(); });
        if (FStopping) return;
        const std::function<void()> job = std::move(FJobs.front());
        FJobs.pop_front();
        // Held through the job, the lock would make queue(), and with it the game, wait for the
        // network.
        lock.unlock();
        job();
        lock.lock();
    }
}

std::unique_ptr<Pending<TablePage>> ServiceTables::page(TableKind kind, int64_t offset, int count) {
    auto shared = std::make_shared<Shared<TablePage>>();
    queue(Job(shared, [this, kind, offset, count](TableProblem& problem) {
        return fetchPage(kind, offset, count, problem);
    }));
    return std::make_unique<Held<TablePage>>(shared);
}

std::unique_ptr<Pending<std::vector<uint8_t>>> ServiceTables::recording(const TableEntry& entry) {
    auto shared = std::make_shared<Shared<std::vector<uint8_t>>>();
    // The entry is copied because the caller's reference may be gone when the job runs; `this`
    // stays valid because the destructor joins the thread.
    queue(Job(shared,
              [this, entry](TableProblem& problem) { return fetchRecording(entry, problem); }));
    return std::make_unique<Held<std::vector<uint8_t>>>(shared);
}

std::optional<TablePage> ServiceTables::fetchPage(TableKind kind, int64_t offset, int count,
                                                  TableProblem& problem) {
    std::string period;
    if (kind != TableKind::Whole) {
        // Today as the service counts days (UTC), and the week it is in.
        std::string why;
        // Asked again for every page, so a page fetched after the day has changed gets the new
        // day. The whole table needs no period and skips this request.
        const std::optional<std::string> day = FClient->today(why);
        if (!day) {
            problem = {TableProblem::Kind::Unreachable, why};
            return std::nullopt;
        }
        period = kind == TableKind::Today ? *day : IsoWeek(*day);
    }
    return FClient->page(kind, period, offset, count, problem);
}

std::optional<std::vector<uint8_t>> ServiceTables::fetchRecording(const TableEntry& entry,
                                                                  TableProblem& problem) {
    // Success is an empty `why`, which is written only on a mismatch, so it must be empty on
    // entry. An entry of 1200 points whose recording replays to 1150 is refused with both numbers
    // in the reason.
    const auto replaysToTheEntry = [&entry](const std::vector<uint8_t>& bytes, std::string& why) {
        const recording::Verdict verdict = recording::CheckRecording(bytes, kWatchedLimits);
        if (!verdict.ok())
            why = verdict.error;
        else if (verdict.result.playerName != entry.name || verdict.result.score != entry.score)
            why = "it replays to " + std::to_string(verdict.result.score) +
                  " points, not the entry's " + std::to_string(entry.score);
        return why.empty();
    };
    std::string why;
    if (std::optional<std::vector<uint8_t>> kept = FKept.find(entry.id)) {
        if (replaysToTheEntry(*kept, why)) return kept;
        FKept.forget(entry.id); // changed since: fetched again
        // Left in place, the old reason would make the check of the fresh recording fail too.
        why.clear();
    }
    std::optional<std::vector<uint8_t>> fetched = FClient->recording(entry.id, problem);
    if (!fetched) return std::nullopt;
    if (!replaysToTheEntry(*fetched, why)) {
        std::fprintf(stderr,
                     "Zandrel: online table: the recording of entry %lld is not shown: %s\n",
                     static_cast<long long>(entry.id), why.c_str());
        problem = {TableProblem::Kind::DoesNotVerify, why};
        return std::nullopt;
    }
    // Reached only after the replay matched, so a refused recording is not stored and is fetched
    // anew when asked for again.
    FKept.keep(entry.id, *fetched);
    return fetched;
}

} // namespace online
