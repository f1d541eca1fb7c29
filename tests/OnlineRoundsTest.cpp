// Rounds sent to the online table: each kept round played on a ticket goes, one the service
// cannot take now (or whose answer was not understood) waits for the next round, one it refused
// is never sent again, one played without a ticket is never sent at all; the answer for the
// latest round is what the high score screen shows.
#include "online/OnlineRounds.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;
namespace fs = std::filesystem;
using engine::ScoreAnswer;
using Outcome = ScoreAnswer::Outcome;

namespace {

// A service that answers from a script and notes which recordings it was sent (by content:
// each test recording holds its own file name).
class ScriptedService final : public online::ScoreClient {
  public:
    ScoreAnswer submit(const std::vector<uint8_t>& recording) override {
        sent.emplace_back(recording.begin(), recording.end());
        return next;
    }
    std::optional<engine::Ticket> ticket(bool, std::string& why) override {
        why = "not asked here";
        return std::nullopt;
    }
    engine::StandingRequest::State standing(const std::string&, engine::DayStanding&) override {
        return engine::StandingRequest::State::Failed; // not asked here
    }
    std::optional<std::string> today(std::string& why) override {
        why = "not asked here";
        return std::nullopt;
    }
    std::optional<engine::TablePage> page(engine::TableKind, const std::string&, int64_t, int,
                                          engine::TableProblem& problem) override {
        problem.why = "not asked here";
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> recording(int64_t, engine::TableProblem& problem) override {
        problem.why = "not asked here";
        return std::nullopt;
    }
    ScoreAnswer next{Outcome::OnTheTable, 1, 100, {}};
    std::vector<std::string> sent;
};

class OnlineRoundsTest : public ::testing::Test {
  protected:
    std::string folder() const { return (dir.path() / "").string(); }
    std::string keep(const std::string& name) {
        std::ofstream(dir.path() / name, std::ios::binary) << name;
        return folder() + name;
    }
    std::string unsentList() const {
        std::ifstream file(dir.path() / online::kUnsentListName);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    TempDir dir;
    ScriptedService* service = nullptr;
    std::unique_ptr<online::OnlineRounds> rounds = [this] {
        auto client = std::make_unique<ScriptedService>();
        service = client.get();
        return std::make_unique<online::OnlineRounds>(std::move(client), folder());
    }();
};

} // namespace

TEST_F(OnlineRoundsTest, AKeptRoundGoesAndItsAnswerIsThereForTheScreen) {
    EXPECT_FALSE(rounds->latestAnswer()) << "nothing before a round";
    service->next = {Outcome::OnTheTable, 3, 560, {}};
    rounds->roundKept(keep("a.zrec"), true);
    rounds->waitUntilIdle();
    EXPECT_EQ(service->sent, std::vector<std::string>{"a.zrec"});
    ASSERT_TRUE(rounds->latestAnswer());
    EXPECT_EQ(rounds->latestAnswer()->rank, 3);
    EXPECT_FALSE(fs::exists(dir.path() / online::kUnsentListName));
}

TEST_F(OnlineRoundsTest, ARoundNotTakenNowGoesWithTheNextOneTheOldestFirst) {
    for (const Outcome later : {Outcome::Unreachable, Outcome::Busy, Outcome::NotUnderstood}) {
        service->sent.clear();
        service->next = {later, 0, 0, "no answer"};
        rounds->roundKept(keep("1.zrec"), true);
        rounds->waitUntilIdle();
        EXPECT_EQ(rounds->latestAnswer()->outcome, later);
        EXPECT_EQ(unsentList(), "1.zrec\n");

        // The service is back: the waiting round goes first, then the new one.
        service->next = {Outcome::OnTheTable, 1, 10, {}};
        rounds->roundKept(keep("2.zrec"), true);
        rounds->waitUntilIdle();
        EXPECT_EQ(service->sent, (std::vector<std::string>{"1.zrec", "1.zrec", "2.zrec"}));
        EXPECT_EQ(rounds->latestAnswer()->outcome, Outcome::OnTheTable);
        EXPECT_FALSE(fs::exists(dir.path() / online::kUnsentListName));
    }
}

TEST_F(OnlineRoundsTest, ARefusedRoundIsNotSentAgain) {
    for (const Outcome refused : {Outcome::Refused, Outcome::OtherVersion}) {
        service->sent.clear();
        service->next = {refused, 0, 0, "the round does not verify"};
        rounds->roundKept(keep("bad.zrec"), true);
        rounds->waitUntilIdle();
        EXPECT_EQ(rounds->latestAnswer()->outcome, refused);
        service->next = {Outcome::OnTheTable, 1, 10, {}};
        rounds->roundKept(keep("good.zrec"), true);
        rounds->waitUntilIdle();
        EXPECT_EQ(service->sent, (std::vector<std::string>{"bad.zrec", "good.zrec"}));
    }
}

TEST_F(OnlineRoundsTest, ARoundPlayedWithoutATicketIsNeverSent) {
    service->next = {Outcome::Unreachable, 0, 0, "no answer"};
    rounds->roundKept(keep("waiting.zrec"), true);
    rounds->waitUntilIdle();
    rounds->roundKept(keep("unticketed.zrec"), false);
    rounds->waitUntilIdle();
    ASSERT_TRUE(rounds->latestAnswer());
    EXPECT_EQ(rounds->latestAnswer()->outcome, Outcome::NoTicket);
    EXPECT_EQ(unsentList(), "waiting.zrec\n") << "nor listed to go later";

    service->next = {Outcome::OnTheTable, 1, 10, {}};
    rounds->roundKept(keep("next.zrec"), true);
    rounds->waitUntilIdle();
    EXPECT_EQ(service->sent,
              (std::vector<std::string>{"waiting.zrec", "waiting.zrec", "next.zrec"}));
}

TEST_F(OnlineRoundsTest, TheUnsentListNamesOnlyFilesOfTheFolderThatAreStillThere) {
    keep("kept.zrec");
    std::ofstream(dir.path() / online::kUnsentListName)
        << "gone.zrec\r\n../outside.zrec\n/etc/passwd\nkept.zrec\n";
    std::ofstream(dir.path().parent_path() / "outside.zrec") << "outside";
    rounds->roundKept(keep("new.zrec"), true);
    rounds->waitUntilIdle();
    fs::remove(dir.path().parent_path() / "outside.zrec");
    EXPECT_EQ(service->sent, (std::vector<std::string>{"kept.zrec", "new.zrec"}));
    EXPECT_FALSE(fs::exists(dir.path() / online::kUnsentListName));
}

TEST(ScoreServiceAddress, TheCommandLineWinsOverTheSettingsFile) {
    EXPECT_EQ(online::ScoreServiceAddress("http://a/", "http://b/"), "http://a/");
    EXPECT_EQ(online::ScoreServiceAddress(std::nullopt, "http://b/"), "http://b/");
    EXPECT_EQ(online::ScoreServiceAddress(std::nullopt, std::nullopt), "");
}
