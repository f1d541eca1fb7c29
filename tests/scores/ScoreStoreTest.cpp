// The table's storage through its one interface, for both databases: order and ranks, one
// entry per recording, recordings kept with their entries, removal, the schema created and kept
// across reopening, and many writers at once. PostgreSQL runs where ZANDREL_TEST_POSTGRES_URL
// names a server (scripts/test-scores starts one).
#include "server/ScoreStore.h"
#include "server/Schema.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

using namespace scores;
namespace fs = std::filesystem;

namespace {

const char* PostgresUrl() {
    return std::getenv("ZANDREL_TEST_POSTGRES_URL");
}

// An empty database of one kind, opened as often as a test asks.
class StoreTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            if (!PostgresUrl()) GTEST_SKIP() << "ZANDREL_TEST_POSTGRES_URL is not set";
            pqxx::connection connection(PostgresUrl());
            pqxx::work transaction(connection);
            transaction.exec(
                "DROP TABLE IF EXISTS entries, removed_rounds, health_checks, schema_version");
            transaction.commit();
        } else {
            FFolder = fs::temp_directory_path() /
                      ("zandrel-store-" + std::to_string(::getpid()) + "-" +
                       testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::remove_all(FFolder);
            fs::create_directories(FFolder);
        }
    }
    void TearDown() override {
        if (!FFolder.empty()) fs::remove_all(FFolder);
    }
    std::unique_ptr<ScoreStore> open() {
        if (GetParam() == "postgresql") return OpenPostgresStore(PostgresUrl(), 4);
        return OpenSqliteStore((FFolder / "scores.db").string());
    }

    fs::path FFolder;
};

// An entry whose recording and replay are named after the player: each name another round.
NewEntry Entry(const std::string& name, int32_t score, int64_t submittedAt = 1765800000) {
    NewEntry entry;
    entry.name = name;
    entry.score = score;
    entry.shots = 40;
    entry.hits = score / 20;
    entry.frames = 5455;
    entry.digest = "digest of " + name;
    entry.gameVersion = "1.0.0";
    entry.submittedAt = submittedAt;
    entry.recordingHash = "hash of " + name;
    entry.recording = std::vector<uint8_t>(name.begin(), name.end());
    entry.recording.push_back(0); // a zero byte, kept as the rest
    return entry;
}

std::vector<std::string> Names(const std::vector<TableEntry>& lines) {
    std::vector<std::string> names;
    for (const TableEntry& line : lines) names.push_back(line.name);
    return names;
}

} // namespace

TEST_P(StoreTest, BestScoresComeFirstAndEqualScoresInTheOrderTheyCame) {
    auto store = open();
    struct Step {
        const char* name;
        int32_t score;
        int64_t rankOnArrival;
    };
    const Step steps[] = {{"Ada", 560, 1}, {"Bo", 900, 1}, {"Cy", 560, 3},
                          {"Di", 700, 2},  {"Ed", -20, 5}, {"Fay §", 900, 2}};
    for (const Step& step : steps) {
        const StoredRound stored = store->add(Entry(step.name, step.score));
        EXPECT_FALSE(stored.alreadyThere) << step.name;
        EXPECT_EQ(stored.entry.rank, step.rankOnArrival) << step.name;
        EXPECT_EQ(stored.entry.name, step.name);
        EXPECT_EQ(stored.entry.score, step.score);
    }
    const std::vector<TableEntry> all = store->table(100, 0);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Bo", "Fay §", "Di", "Ada", "Cy", "Ed"}));
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].rank, int64_t(i) + 1);
    EXPECT_EQ(all[0].submittedAt, 1765800000);

    const std::vector<TableEntry> page = store->table(2, 3);
    EXPECT_EQ(Names(page), (std::vector<std::string>{"Ada", "Cy"}));
    EXPECT_EQ(page[0].rank, 4);
    EXPECT_TRUE(store->table(10, 6).empty());
}

TEST_P(StoreTest, ARecordingIsStoredOnceAndKeptWithItsEntry) {
    auto store = open();
    const StoredRound first = store->add(Entry("Ada", 560));
    NewEntry again = Entry("Ada", 560, 1765900000);
    const StoredRound second = store->add(again);
    EXPECT_TRUE(second.alreadyThere);
    EXPECT_EQ(second.entry.id, first.entry.id);
    EXPECT_EQ(second.entry.submittedAt, 1765800000); // the first submission's
    EXPECT_EQ(store->table(100, 0).size(), 1u);

    ASSERT_TRUE(store->findByHash("hash of Ada"));
    EXPECT_EQ(store->findByHash("hash of Ada")->id, first.entry.id);
    EXPECT_FALSE(store->findByHash("hash of nobody"));
    EXPECT_EQ(store->recording(first.entry.id), Entry("Ada", 560).recording);
    EXPECT_FALSE(store->recording(first.entry.id + 1000));

    EXPECT_TRUE(store->remove(first.entry.id, 1765900000));
    EXPECT_FALSE(store->remove(first.entry.id, 1765900000));
    EXPECT_FALSE(store->recording(first.entry.id));
    EXPECT_TRUE(store->table(100, 0).empty());
}

TEST_P(StoreTest, ARemovedRoundStaysRemovedAsItIsAndRenamed) {
    auto store = open();
    const StoredRound kept = store->add(Entry("Ada", 560));
    const StoredRound other = store->add(Entry("Bo", 900));
    ASSERT_TRUE(store->remove(kept.entry.id, 1765900000));
    EXPECT_TRUE(store->wasRemoved("hash of Ada"));
    EXPECT_FALSE(store->wasRemoved("hash of Bo"));

    // The same recording again, and the same play under another name (another file, the same
    // replay): neither is taken, and nothing is stored.
    NewEntry renamed = Entry("Ada again", 560);
    renamed.digest = Entry("Ada", 560).digest;
    for (const NewEntry& again : {Entry("Ada", 560), renamed}) {
        const StoredRound refused = store->add(again);
        EXPECT_TRUE(refused.removed) << again.name;
        EXPECT_FALSE(store->findByHash(again.recordingHash)) << again.name;
    }
    NewEntry another = Entry("Cy", 300);
    another.digest = "0123456789abcdef";
    EXPECT_FALSE(store->add(another).removed);
    EXPECT_EQ(Names(store->table(10, 0)), (std::vector<std::string>{"Bo", "Cy"}));
    EXPECT_EQ(store->table(10, 0)[0].id, other.entry.id);
}

TEST_P(StoreTest, TheSchemaIsMadeOnceAndTheTableOutlivesTheProcess) {
    {
        auto store = open();
        EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
        store->add(Entry("Ada", 560));
        store->checkHealth();
    }
    auto reopened = open();
    EXPECT_EQ(reopened->schemaVersion(), kSchemaVersion);
    EXPECT_EQ(Names(reopened->table(10, 0)), std::vector<std::string>{"Ada"});
}

TEST_P(StoreTest, ADatabaseWithANewerSchemaIsRefused) {
    {
        auto store = open();
        store->add(Entry("Ada", 560));
    }
    // A newer program has been there: this one must not write into what it does not know.
    if (GetParam() == "postgresql") {
        pqxx::connection connection(PostgresUrl());
        pqxx::work transaction(connection);
        transaction.exec("INSERT INTO schema_version (version) VALUES (999)");
        transaction.commit();
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((FFolder / "scores.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO schema_version (version) VALUES (999)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_THROW(open(), StoreError);
}

TEST_P(StoreTest, ManyWritersAndReadersAtOnceLoseNothing) {
    auto store = open();
    constexpr int kThreads = 8, kEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string name = "P" + std::to_string(t) + "-" + std::to_string(i);
                store->add(Entry(name, (t * 37 + i * 11) % 50));
                store->add(Entry(name, 0)); // the same recording again, from the same player
                store->table(10, 0);
            }
        });
    for (std::thread& thread : threads) thread.join();
    const std::vector<TableEntry> all = store->table(100, 0);
    const std::vector<TableEntry> rest = store->table(100, 100);
    std::set<int64_t> ids;
    for (const auto* lines : {&all, &rest})
        for (const TableEntry& line : *lines) ids.insert(line.id);
    EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
    for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i - 1].score, all[i].score);
}

TEST_P(StoreTest, SessionsTheServerEndsAreReplacedAndADatabaseThatTakesNoWritesIsReported) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "ending sessions is PostgreSQL's";
    auto store = open();
    pqxx::connection admin(PostgresUrl());
    // As a restart of the server does to every connection of the store's pool.
    const auto endSessions = [&] {
        pqxx::nontransaction(admin).exec(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
            " WHERE pid <> pg_backend_pid() AND datname = current_database()");
    };
    const auto readOnly = [&](bool on) {
        pqxx::nontransaction session(admin);
        const std::string database =
            session.quote_name(session.exec("SELECT current_database()")[0][0].as<std::string>());
        session.exec("ALTER DATABASE " + database +
                     (on ? " SET default_transaction_read_only = on"
                         : " RESET default_transaction_read_only"));
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) readers.emplace_back([&] { store->table(10, 0); });
    for (std::thread& reader : readers) reader.join();
    store->add(Entry("Ada", 560));

    endSessions();
    EXPECT_EQ(store->table(10, 0).size(), 1u);
    endSessions();
    EXPECT_FALSE(store->add(Entry("Bo", 900)).alreadyThere);
    endSessions();
    store->checkHealth();

    readOnly(true);
    struct Reset {
        std::function<void()> undo;
        ~Reset() { undo(); }
    } reset{[&] { readOnly(false); }};
    endSessions();
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { store->checkHealth(); }, [&] { store->add(Entry("Cy", 100)); }}) {
        try {
            write();
            ADD_FAILURE() << "a read-only database took a write";
        } catch (const StoreError& failure) {
            EXPECT_EQ(failure.problem(), StoreError::Problem::CannotWrite) << failure.what();
        }
    }
    EXPECT_EQ(store->table(10, 0).size(), 2u) << "reading goes on";

    readOnly(false);
    endSessions();
    store->checkHealth();
}

TEST(PostgresConnectionString, TheOperatorsSettingsWinAndTheServicesFillTheRest) {
    const struct {
        const char* given;
        std::vector<const char*> has;
    } cases[] = {
        {"postgresql://zandrel@db.example.org/zandrel",
         {"host='db.example.org'", "user='zandrel'", "dbname='zandrel'", "connect_timeout='3'",
          "keepalives='1'", "tcp_user_timeout='10000'"}},
        {"host=db port=5433 connect_timeout=20 application_name='it\\'s'",
         {"host='db'", "port='5433'", "connect_timeout='20'", "application_name='it\\'s'",
          "keepalives_idle='30'"}},
        {"postgresql:///zandrel?tcp_user_timeout=0&sslmode=require",
         {"dbname='zandrel'", "tcp_user_timeout='0'", "sslmode='require'"}},
    };
    for (const auto& c : cases) {
        const std::string connection = PostgresConnectionString(c.given);
        for (const char* part : c.has)
            EXPECT_NE(connection.find(part), std::string::npos) << c.given << ": " << connection;
    }
    for (const char* bad : {"postgresql://a:secret@[::1", "host=db nonsense=1", "port"}) {
        try {
            PostgresConnectionString(bad);
            ADD_FAILURE() << bad;
        } catch (const StoreError& failure) {
            EXPECT_EQ(std::string(failure.what()).find("secret"), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
