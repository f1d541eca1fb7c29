// What the service keeps in memory for readers: the table's pages and the health finding. One
// reader at a time asks the database again; the others get the last answer at once when it has
// only grown old, and wait for the new one when the table has changed here since.
#include "server/HealthCheck.h"
#include "server/ScoreStore.h"
#include "server/TableCache.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

using namespace scores;
using namespace std::chrono_literals;

namespace {

const TableCache::Clock::time_point kStart{};

// A read of the database that takes until the test lets it end, so that other readers come
// while it is under way.
class HeldRead {
  public:
    std::string operator()() {
        FBegun.set_value();
        return FEnd.get_future().get();
    }
    void waitUntilBegun() { FBegun.get_future().wait(); }
    void end(const std::string& answer) { FEnd.set_value(answer); }

  private:
    std::promise<void> FBegun;
    std::promise<std::string> FEnd;
};

std::function<std::string()> NeverRead() {
    return []() -> std::string { throw std::logic_error("the database was asked again"); };
}

} // namespace

TEST(TableCache, APageGrownOldIsReadByOneReaderWhileTheOthersGetTheLastOne) {
    TableCache cache(1000ms);
    const TablePage page;
    EXPECT_EQ(cache.find(page, kStart, [] { return "first"; }), "first");
    EXPECT_EQ(cache.findAtOnce(page, kStart + 999ms), "first");
    EXPECT_EQ(cache.find(page, kStart + 999ms, NeverRead()), "first");
    EXPECT_EQ(cache.findAtOnce(page, kStart + 1000ms), std::nullopt) << "nobody reads it yet";
    EXPECT_EQ(cache.findAtOnce(TablePage{.limit = 5}, kStart), std::nullopt) << "another page";

    HeldRead read;
    auto reader = std::async(std::launch::async,
                             [&] { return cache.find(page, kStart + 1500ms, std::ref(read)); });
    read.waitUntilBegun();
    EXPECT_EQ(cache.findAtOnce(page, kStart + 1600ms), "first");
    EXPECT_EQ(cache.find(page, kStart + 1600ms, NeverRead()), "first");
    read.end("second");
    EXPECT_EQ(reader.get(), "second");
    EXPECT_EQ(cache.findAtOnce(page, kStart + 1700ms), "second");
}

TEST(TableCache, AfterAChangeHereReadersWaitForThePageReadAgain) {
    TableCache cache(1000ms);
    const TablePage page;
    cache.find(page, kStart, [] { return "before"; });
    cache.forget();
    EXPECT_EQ(cache.findAtOnce(page, kStart + 1ms), std::nullopt);

    HeldRead read;
    auto first = std::async(std::launch::async,
                            [&] { return cache.find(page, kStart + 2ms, std::ref(read)); });
    read.waitUntilBegun();
    EXPECT_EQ(cache.findAtOnce(page, kStart + 3ms), std::nullopt) << "the page before the change";
    auto second =
        std::async(std::launch::async, [&] { return cache.find(page, kStart + 3ms, NeverRead()); });
    read.end("after");
    EXPECT_EQ(first.get(), "after");
    EXPECT_EQ(second.get(), "after");

    // A page read while the table changed is answered to its reader, and not kept.
    EXPECT_EQ(cache.find(TablePage{.limit = 5}, kStart,
                         [&] {
                             cache.forget();
                             return "during";
                         }),
              "during");
    EXPECT_EQ(cache.findAtOnce(TablePage{.limit = 5}, kStart + 1ms), std::nullopt);
    EXPECT_EQ(cache.lastKnown(TablePage{.limit = 5}), std::nullopt);
}

TEST(TableCache, AFailedReadKeepsTheLastAnswerForLaterAndLetsTheNextReaderTry) {
    TableCache cache(1000ms);
    const TablePage page;
    cache.find(page, kStart, [] { return "kept"; });
    cache.forget();
    const auto failing = []() -> std::string {
        throw StoreError(StoreError::Problem::Unreachable, "down");
    };
    EXPECT_THROW(cache.find(page, kStart, failing), StoreError);
    EXPECT_EQ(cache.lastKnown(page), "kept");
    EXPECT_EQ(cache.find(page, kStart, [] { return "back"; }), "back");

    TableCache none(0ms);
    int reads = 0;
    for (int i = 0; i < 3; ++i) none.find(page, kStart, [&] { return std::to_string(++reads); });
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(none.findAtOnce(page, kStart), std::nullopt);
}

TEST(HealthCheck, OneReaderChecksAgainWhileTheOthersGetTheLastFinding) {
    HealthCheck health;
    const auto now = HealthCheck::Clock::now;
    EXPECT_EQ(health.problemAtOnce(now()), std::nullopt) << "nothing found yet";
    const auto down = [] { throw StoreError(StoreError::Problem::Unreachable, "no route"); };
    const std::string problem = health.problem(down);
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(health.problemAtOnce(now()), problem);
    EXPECT_EQ(health.problem([] { FAIL() << "checked again within a second"; }), problem);

    // A second later, one reader checks; meanwhile the others get the last finding.
    EXPECT_EQ(health.problemAtOnce(now() + 1s), std::nullopt);
    std::this_thread::sleep_for(1s);
    std::promise<void> begun, end;
    auto checker = std::async(std::launch::async, [&] {
        return health.problem([&] {
            begun.set_value();
            end.get_future().wait();
        });
    });
    begun.get_future().wait();
    EXPECT_EQ(health.problemAtOnce(now()), problem);
    EXPECT_EQ(health.problem([] { FAIL() << "checked twice at once"; }), problem);
    end.set_value();
    EXPECT_EQ(checker.get(), "");
    EXPECT_EQ(health.problemAtOnce(now()), "");
}
