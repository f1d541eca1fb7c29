// The game's online tables against the real score service on 127.0.0.1, headless: the pages of
// today's and the whole table as the service keeps them (the week's stepped over where the
// service keeps none), an entry watched to its card, fetched once and counted, a tampered
// entry refused, a service that cannot be reached or answers nothing never holding the screen,
// and today's round played on the service's ticket.
#include "ServiceProcess.h"
#include "TicketedRounds.h"
#include "engine/FilePath.h"
#include "highscore/HighScoreScreen.h"
#include "highscore/ZandrelHighScore.h"
#include "online/OnlineRounds.h"
#include "online/ServiceTables.h"
#include "online/ServiceTickets.h"
#include "recording/WatchRound.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace scores_testing;
using namespace testing_support;
using engine::TableKind;
using nlohmann::json;
using Status = TOnlineTableView::Status;

namespace {

std::string Address(const ServiceProcess& service) {
    return "http://127.0.0.1:" + std::to_string(service.port()) + "/";
}

// A process on the service's database that deals tickets as if two minutes ago, so that a
// round played headless on one may go to the service at once (its round takes its time).
ServiceProcess Dealer(const ServiceProcess& service) {
    return ServiceProcess({"--db", service.database(), "--clock-offset", "-120"});
}

// The service's tickets, each waited for as it is asked: the headless game's clock runs far
// faster than a request on loopback, and the game stops waiting after two seconds of its own.
class WaitedTickets final : public engine::TicketSource {
  public:
    explicit WaitedTickets(engine::TicketSource& source) : FSource(source) {}
    bool available() override { return FSource.available(); }
    std::unique_ptr<engine::TicketRequest> ask(bool daily) override {
        std::unique_ptr<engine::TicketRequest> request = FSource.ask(daily);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (request->state() == engine::TicketRequest::State::Waiting &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return request;
    }
    std::unique_ptr<engine::StandingRequest> askStanding(const std::string& name) override {
        return FSource.askStanding(name);
    }

  private:
    engine::TicketSource& FSource;
};

// Rounds on the service's table: `count` on normal tickets, `daily` on today's, each of a player
// of its own.
void FillTable(ServiceProcess& service, int count, int daily) {
    auto client = service.client();
    const ServiceProcess dealer = Dealer(service);
    for (int i = 0; i < count + daily; ++i) {
        const bool today = i >= count;
        const std::vector<uint8_t> round = PlayOnTicket(
            PlayersTicket(dealer.port(), i, today), "P" + std::to_string(i + 1), ShortRound(i % 4));
        const auto sent = client.Post("/api/v1/rounds", std::string(round.begin(), round.end()),
                                      "application/octet-stream");
        ASSERT_TRUE(sent && sent->status == 201) << (sent ? sent->body : "no answer");
    }
}

json Table(ServiceProcess& service, const std::string& query = "") {
    auto client = service.client();
    const auto answer = client.Get("/api/v1/scores?limit=100" + query);
    return answer && answer->status == 200 ? json::parse(answer->body)["scores"] : json::array();
}

// The game's high score screen on the service's tables; every watch plays in its window.
class TablesWithService : public ::testing::Test {
  protected:
    void Connect(const std::string& address) {
        tables = std::make_unique<online::ServiceTables>(
            online::MakeScoreClient(address, online::kTableTimeouts),
            form.FFilesDir + online::kWatchedFolderName + engine::kPathDelimiter);
        form.OnlineTables = tables.get();
        form.WatchRecording = [this](const std::vector<uint8_t>& bytes, bool title) {
            // Enter held leaves the last card once it shows; the replay never sees the key.
            world.backend.setKey(vk::Return, true);
            watched.push_back(recording::WatchInGame(form, world.backend, bytes, title));
            world.backend.setKey(vk::Return, false);
            return false;
        };
        screen = std::make_unique<THighScoreScreen>(form, table, 0, false);
        screen->Show();
        screen->Pass();
    }
    TOnlineTableView& View() { return screen->View(); }
    void Press(int key) {
        world.backend.setKey(key, true);
        screen->Pass();
        world.backend.setKey(key, false);
        screen->Pass();
    }
    // Passes until nothing is on its way any more, for at most ten seconds of real time.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((View().GetStatus() == Status::Loading ||
                View().GetStatus() == Status::LoadingRecording) &&
               std::chrono::steady_clock::now() < deadline) {
            screen->Pass();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        screen->Pass();
    }
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        if (View().Shown())
            for (const engine::TableEntry& entry : View().Shown()->entries)
                names.push_back(entry.name);
        return names;
    }

    GameWorld world{true, 5};
    TAAForm& form = *world.form;
    TZandrelHighScore table{5};
    std::unique_ptr<online::ServiceTables> tables;
    std::unique_ptr<THighScoreScreen> screen;
    std::vector<recording::Watched> watched;
};

} // namespace

TEST_F(TablesWithService, ThePagesAreTheServicesAndAnEntryIsWatchedFetchedOnceAndCounted) {
    ServiceProcess service({"--table-cache", "0"});
    FillTable(service, 12, 2);
    Connect(Address(service));

    Press(vk::T);
    Settle();
    ASSERT_TRUE(View().Shown());
    EXPECT_EQ(View().Shown()->kind, TableKind::Today);
    const json today = Table(service, "&day=" + View().Shown()->period);
    ASSERT_EQ(today.size(), 2u);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{today[0]["name"], today[1]["name"]}));

    // The week's table, where this service keeps one; else the whole table, the week's left out.
    Press(vk::Right);
    Settle();
    ASSERT_TRUE(View().Shown());
    if (!View().WeekKept()) {
        EXPECT_EQ(View().Shown()->kind, TableKind::Whole);
    } else {
        EXPECT_EQ(View().Shown()->kind, TableKind::Week);
        Press(vk::Right);
        Settle();
    }
    const json whole = Table(service);
    ASSERT_EQ(whole.size(), 14u);
    ASSERT_EQ(View().Shown()->entries.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(View().Shown()->entries[i].name, whole[i]["name"]);
        EXPECT_EQ(View().Shown()->entries[i].rank, static_cast<int64_t>(i) + 1);
        EXPECT_EQ(View().Shown()->entries[i].watched, 0);
    }
    for (int row = 0; row < 10; ++row) Press(vk::Down);
    Settle();
    ASSERT_TRUE(View().Shown());
    EXPECT_EQ(View().Shown()->offset, 10);
    EXPECT_EQ(ShownNames().size(), 4u);

    // Watched to its card, from a recording that replays to the entry; kept, and fetched once.
    Press(vk::Return);
    Settle();
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].end, recording::Watched::End::Seen) << watched[0].result.error;
    const engine::TableEntry entry =
        View().Shown()->entries[static_cast<size_t>(View().Selected())];
    EXPECT_EQ(watched[0].result.score, entry.score);
    EXPECT_EQ(watched[0].result.playerName, entry.name);
    const std::filesystem::path kept =
        world.folder.path() / online::kWatchedFolderName / (std::to_string(entry.id) + ".zrec");
    EXPECT_TRUE(std::filesystem::exists(kept));
    Press(vk::Return);
    Settle();
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(watched[1].end, recording::Watched::End::Seen);
    for (const json& line : Table(service))
        EXPECT_EQ(line["watched"], line["id"] == entry.id ? 1 : 0) << line;

    // A kept copy changed on the disk is fetched again, and counted again.
    WriteText(kept, "not a recording");
    Press(vk::Return);
    Settle();
    ASSERT_EQ(watched.size(), 3u);
    EXPECT_EQ(watched[2].end, recording::Watched::End::Seen);
    for (const json& line : Table(service))
        EXPECT_EQ(line["watched"], line["id"] == entry.id ? 2 : 0) << line;
    // The page itself comes again with the counts.
    Press(vk::Up);
    Press(vk::Down);
    Settle();
}

// An entry whose stored recording is another's (a table tampered with in its database) does not
// replay to the entry: it is not shown, and the screen says so.
TEST_F(TablesWithService, ATamperedEntryIsRefusedAndNotShown) {
    ServiceProcess service;
    FillTable(service, 2, 0);
    const json whole = Table(service);
    ASSERT_EQ(whole.size(), 2u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(service.database().c_str(), &db), SQLITE_OK);
    const std::string swap =
        "UPDATE entries SET recording = (SELECT recording FROM entries WHERE id = " +
        std::to_string(whole[1]["id"].get<int64_t>()) +
        ") WHERE id = " + std::to_string(whole[0]["id"].get<int64_t>());
    ASSERT_EQ(sqlite3_exec(db, swap.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    Connect(Address(service));
    testing::internal::CaptureStderr();
    Press(vk::T);
    Settle();
    while (View().Shown() && View().Shown()->kind != TableKind::Whole) {
        Press(vk::Right);
        Settle();
    }
    ASSERT_TRUE(View().Shown());
    Press(vk::Return); // the first entry
    Settle();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(watched.empty());
    EXPECT_EQ(View().GetStatus(), Status::RecordingRefused);
    EXPECT_NE(said.find("is not shown"), std::string::npos) << said;
    EXPECT_FALSE(
        std::filesystem::exists(world.folder.path() / online::kWatchedFolderName /
                                (std::to_string(whole[0]["id"].get<int64_t>()) + ".zrec")));
    // The other entry is its own round.
    Press(vk::Down);
    Press(vk::Return);
    Settle();
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].end, recording::Watched::End::Seen);
}

// A service that is not there: the local table stays, saying so. One that takes the connection
// and answers nothing: the screen goes on meanwhile, its keys working, and takes the page once
// the service answers again.
TEST_F(TablesWithService, AServiceThatIsGoneOrAnswersNothingNeverHoldsTheScreen) {
    int closedPort = 0;
    {
        ServiceProcess gone;
        closedPort = gone.port();
    }
    Connect("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    Press(vk::T);
    Settle();
    EXPECT_FALSE(View().Shown());
    EXPECT_EQ(View().GetStatus(), Status::Unreachable);

    ServiceProcess service;
    FillTable(service, 1, 0);
    Connect(Address(service));
    service.suspend();
    const auto asked = std::chrono::steady_clock::now();
    Press(vk::T);
    for (int pass = 0; pass < 200; ++pass) screen->Pass();
    // Two hundred passes, each one rest, while the request waits on its connection: far
    // fewer seconds than the request's timeout unless each pass had waited on it.
    if (std::chrono::steady_clock::now() - asked <
        std::chrono::milliseconds(online::kTableTimeouts.wholeMs)) {
        EXPECT_EQ(View().GetStatus(), Status::Loading);
    }
    EXPECT_FALSE(View().Shown());
    Press(vk::Escape); // stops waiting
    EXPECT_EQ(View().GetStatus(), Status::Quiet);
    service.resume();
    Press(vk::T);
    Settle();
    ASSERT_TRUE(View().Shown()) << static_cast<int>(View().GetStatus());
}

// Today's round on the service's daily ticket: the round knows it is today's (its label), the
// service takes it onto the day's table, and the footer's rank is the day's where the service
// gives it, the whole table's otherwise.
TEST(TodaysRoundWithService, IsPlayedOnTheDaysTicketAndRanked) {
    ServiceProcess service;
    const ServiceProcess dealer = Dealer(service);
    RecordedGame game(9, "Kim");
    online::ServiceTickets serviceTickets(
        online::MakeScoreClient(Address(dealer), online::kTicketTimeouts));
    WaitedTickets tickets(serviceTickets);
    game.form->Tickets = &tickets;
    online::OnlineRounds rounds(online::MakeScoreClient(Address(service)), game.rounds->folder());
    game.rounds->onKept = [&rounds](const std::string& path, const recording::Recording& round) {
        rounds.roundKept(path, !round.ticket.empty());
    };
    bool markedInPlay = false;
    game.form->OnRoundOver = [&, over = game.form->OnRoundOver] {
        markedInPlay = game.form->DailyRound();
        if (over) over();
    };
    game.playRound({.shots = 6, .endWithF12AtFrame = 300, .daily = true});
    rounds.waitUntilIdle();
    EXPECT_TRUE(markedInPlay) << "the round was on the day's ticket";
    EXPECT_TRUE(game.form->FDailyChosen);
    const std::optional<engine::ScoreAnswer> answer = rounds.latestAnswer();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->outcome, engine::ScoreAnswer::Outcome::OnTheTable) << answer->reason;
    EXPECT_EQ(answer->rank, 1);
    EXPECT_EQ(answer->today.rank, 1) << "its name's rank of the day";
    EXPECT_EQ(answer->today.entries, 1);
    auto client = service.client();
    const json day = json::parse(client.Get("/api/v1/daily")->body);
    const json today = Table(service, "&day=" + day["day"].get<std::string>());
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0]["name"], "Kim");
}
