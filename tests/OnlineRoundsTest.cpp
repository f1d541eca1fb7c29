// Rounds sent to the online table: each kept round goes, one the service cannot take now waits
// for the next round, one it refused is never sent again; the answer for the latest round is
// what the high score screen shows.
#include "shell/OnlineRounds.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;
namespace fs = std::filesystem;
using platform::ScoreAnswer;
using Outcome = ScoreAnswer::Outcome;

namespace {

// A service that answers from a script and notes which recordings it was sent (by content:
// each test recording holds its own file name).
class ScriptedService final : public platform::ScoreClient {
  public:
    ScoreAnswer submit(const std::vector<uint8_t>& recording) override {
        sent.emplace_back(recording.begin(), recording.end());
        return next;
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
        std::ifstream file(dir.path() / kUnsentListName);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    TempDir dir;
    ScriptedService* service = nullptr;
    std::unique_ptr<OnlineRounds> online = [this] {
        auto client = std::make_unique<ScriptedService>();
        service = client.get();
        return std::make_unique<OnlineRounds>(std::move(client), folder());
    }();
};

} // namespace

TEST_F(OnlineRoundsTest, AKeptRoundGoesAndItsAnswerIsThereForTheScreen) {
    EXPECT_FALSE(online->latestAnswer()) << "nothing before a round";
    service->next = {Outcome::OnTheTable, 3, 560, {}};
    online->roundKept(keep("a.zrec"));
    online->waitUntilIdle();
    EXPECT_EQ(service->sent, std::vector<std::string>{"a.zrec"});
    ASSERT_TRUE(online->latestAnswer());
    EXPECT_EQ(online->latestAnswer()->rank, 3);
    EXPECT_FALSE(fs::exists(dir.path() / kUnsentListName));
}

TEST_F(OnlineRoundsTest, ARoundNotTakenNowGoesWithTheNextOneTheOldestFirst) {
    for (const Outcome later : {Outcome::Unreachable, Outcome::Busy}) {
        service->sent.clear();
        service->next = {later, 0, 0, "no answer"};
        online->roundKept(keep("1.zrec"));
        online->waitUntilIdle();
        EXPECT_EQ(online->latestAnswer()->outcome, later);
        EXPECT_EQ(unsentList(), "1.zrec\n");

        // The service is back: the waiting round goes first, then the new one.
        service->next = {Outcome::OnTheTable, 1, 10, {}};
        online->roundKept(keep("2.zrec"));
        online->waitUntilIdle();
        EXPECT_EQ(service->sent, (std::vector<std::string>{"1.zrec", "1.zrec", "2.zrec"}));
        EXPECT_EQ(online->latestAnswer()->outcome, Outcome::OnTheTable);
        EXPECT_FALSE(fs::exists(dir.path() / kUnsentListName));
    }
}

TEST_F(OnlineRoundsTest, ARefusedRoundIsNotSentAgain) {
    service->next = {Outcome::Refused, 0, 0, "the round does not verify"};
    online->roundKept(keep("bad.zrec"));
    online->waitUntilIdle();
    EXPECT_EQ(online->latestAnswer()->outcome, Outcome::Refused);
    service->next = {Outcome::OnTheTable, 1, 10, {}};
    online->roundKept(keep("good.zrec"));
    online->waitUntilIdle();
    EXPECT_EQ(service->sent, (std::vector<std::string>{"bad.zrec", "good.zrec"}));
}

TEST_F(OnlineRoundsTest, TheUnsentListNamesOnlyFilesOfTheFolderThatAreStillThere) {
    keep("kept.zrec");
    std::ofstream(dir.path() / kUnsentListName) << "gone.zrec\r\n../outside.zrec\n/etc/passwd\nkept.zrec\n";
    std::ofstream(dir.path().parent_path() / "outside.zrec") << "outside";
    online->roundKept(keep("new.zrec"));
    online->waitUntilIdle();
    fs::remove(dir.path().parent_path() / "outside.zrec");
    EXPECT_EQ(service->sent, (std::vector<std::string>{"kept.zrec", "new.zrec"}));
    EXPECT_FALSE(fs::exists(dir.path() / kUnsentListName));
}

TEST(ScoreServiceAddress, TheCommandLineWinsOverTheSettingsFile) {
    EXPECT_EQ(ScoreServiceAddress("http://a/", "http://b/"), "http://a/");
    EXPECT_EQ(ScoreServiceAddress(std::nullopt, "http://b/"), "http://b/");
    EXPECT_EQ(ScoreServiceAddress(std::nullopt, std::nullopt), "");
}
