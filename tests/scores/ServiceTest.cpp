// The API against the real zandrel-scores program on 127.0.0.1: a round played on its ticket
// accepted and kept with its recording; every copy of an entry answered with it; each kind of
// bad file and each fault of a ticket refused for its own reason with nothing stored; the daily
// round and its table; tickets shared by processes on one database; bodies over the limit
// refused before they are read, whatever their Content-Type; the rate limits, a full queue, the
// page's files, CORS, the admin's removal for good, a database that never answers, and a clean
// stop.
#include "RoundVariants.h"
#include "ServiceProcess.h"
#include "TicketedRounds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <set>

using namespace scores_testing;
using nlohmann::json;

namespace {

std::string Body(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

httplib::Result Submit(httplib::Client& client, const std::vector<uint8_t>& recording) {
    return client.Post("/api/v1/rounds", Body(recording), "application/octet-stream");
}

json Table(httplib::Client& client, const std::string& query = "") {
    const auto response = client.Get("/api/v1/scores" + query);
    EXPECT_TRUE(response && response->status == 200);
    return response ? json::parse(response->body)["scores"] : json::array();
}

// A round of `name` on a fresh ticket of the service behind `client`.
std::vector<uint8_t> TicketedRound(httplib::Client& client, const std::string& name,
                                   int variant = 0) {
    return PlayOnTicket(AskTicket(client), name, ShortRound(variant));
}

// The error of a refusal, and its status.
std::pair<int, std::string> Refusal(const httplib::Result& answer) {
    if (!answer) return {0, "no answer"};
    const json body = json::parse(answer->body, nullptr, false);
    return {answer->status, body.is_object() ? body.value("error", answer->body) : answer->body};
}

// The service's day now, as GET /api/v1/daily says.
std::string Today(httplib::Client& client) {
    const auto daily = client.Get("/api/v1/daily");
    EXPECT_TRUE(daily && daily->status == 200);
    return daily ? json::parse(daily->body)["day"].get<std::string>() : "";
}

// A connection of its own to the service, for what the HTTP client library does not send.
class RawConnection {
  public:
    explicit RawConnection(int port) : FSocket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        timeval timeout{5, 0};
        setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawConnection() { close(FSocket); }

    void send(std::string_view bytes) { ::send(FSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // The next answer, head and body (as long as its Content-Length says); empty when the
    // connection closes or 5 s pass first.
    std::string answer() {
        char buffer[4096];
        for (;;) {
            const size_t headEnd = FPending.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const size_t length = FPending.find("Content-Length: ");
                const size_t size =
                    headEnd + 4 + (length < headEnd ? std::stoul(FPending.substr(length + 16)) : 0);
                if (FPending.size() >= size) {
                    std::string answer = FPending.substr(0, size);
                    FPending.erase(0, size);
                    return answer;
                }
            }
            const ssize_t got = recv(FSocket, buffer, sizeof buffer, 0);
            if (got <= 0) return "";
            FPending.append(buffer, static_cast<size_t>(got));
        }
    }

  private:
    int FSocket;
    std::string FPending;
};

std::string PostHead(size_t length, const std::string& more = "") {
    return "POST /api/v1/rounds HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
           std::to_string(length) + "\r\n" + more + "\r\n";
}

} // namespace

TEST(ScoreService, ARoundOnItsTicketGoesOnTheTableWithItsRecording) {
    ServiceProcess service;
    auto client = service.client();
    const std::vector<uint8_t> round = TicketedRound(client, "Ada");

    const auto created = Submit(client, round);
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 201) << created->body;
    const json entry = json::parse(created->body);
    EXPECT_EQ(entry["name"], "Ada");
    EXPECT_EQ(entry["rank"], 1);

    EXPECT_EQ(Table(client).size(), 1u); // and the next round shows at once, below

    // Names are Windows-1252, letters with diacritics among them; the table speaks UTF-8.
    const auto second = Submit(client, TicketedRound(client, "J\xFCrgen M\xFC\xDF \x8C \xA7", 1));
    ASSERT_TRUE(second && second->status == 201) << (second ? second->body : "");

    const json table = Table(client);
    ASSERT_EQ(table.size(), 2u);
    const size_t other = table[0]["name"] == "Ada" ? 1 : 0;
    EXPECT_EQ(table[other]["name"], "J\u00FCrgen M\u00FC\u00DF \u0152 \u00A7");
    EXPECT_EQ(table[1 - other]["id"], entry["id"]);
    EXPECT_EQ(table[0]["date"].get<std::string>().size(), 20u); // 2026-12-15T22:55:00Z
    EXPECT_EQ(Table(client, "?limit=1&offset=1")[0]["rank"], 2);

    // Kept as the game writes it: these very bytes.
    const auto recording =
        client.Get("/api/v1/rounds/" + std::to_string(entry["id"].get<int64_t>()) + "/recording");
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->status, 200);
    EXPECT_EQ(recording->body, Body(round));
    for (const char* path : {"/api/v1/rounds/999/recording", "/api/v1/rounds/01/recording",
                             "/api/v1/rounds/-1/recording", "/api/v1/nothing"}) {
        const auto missing = client.Get(path);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404) << path;
        EXPECT_TRUE(json::parse(missing->body).contains("error")) << path;
    }

    const auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["database"], "sqlite");
}

TEST(ScoreService, TicketsAreIssuedForTheAskingAndNothingElse) {
    ServiceProcess service;
    auto client = service.client();
    for (const char* body : {"", "{}", R"({"daily":false})"}) {
        const auto issued = client.Post("/api/v1/tickets", body, "application/json");
        ASSERT_TRUE(issued);
        EXPECT_EQ(issued->status, 201) << body;
        const json ticket = json::parse(issued->body);
        EXPECT_TRUE(ticket["ticket"].is_string()) << body;
        EXPECT_EQ(ticket["seed"].get<uint32_t>() % 2, 0u) << body;
        EXPECT_EQ(ticket["expires"].get<std::string>().size(), 20u) << body;
        EXPECT_FALSE(ticket.contains("day")) << body;
        EXPECT_EQ(issued->get_header_value("Cache-Control"), "no-store");
    }
    for (const char* body : {"[]", "nonsense", R"({"daily":1})", R"({"daily":"yes"})"}) {
        const auto refused = client.Post("/api/v1/tickets", body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << body;
    }
    EXPECT_TRUE(Table(client).empty()) << "issuing stores nothing";
}

// Downloaded, renamed, padded or with another summary, and posted again: the same ticket, so
// the first entry, and nothing stored.
TEST(ScoreService, EveryCopyOfAnEntryIsAnsweredWithTheFirstEntry) {
    ServiceProcess service;
    auto client = service.client();
    const std::vector<uint8_t> round = TicketedRound(client, "Ada");
    const auto created = Submit(client, round);
    ASSERT_TRUE(created && created->status == 201) << (created ? created->body : "");
    const json entry = json::parse(created->body);
    const std::string path =
        "/api/v1/rounds/" + std::to_string(entry["id"].get<int64_t>()) + "/recording";
    const std::string downloaded = client.Get(path)->body;
    const std::vector<uint8_t> copy(downloaded.begin(), downloaded.end());

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } copies[] = {
        {"an exact copy", copy},
        {"a renamed copy", RenamedRound(copy, "Copier")},
        {"a copy with an extra section", WithExtraSection(copy, 16)},
        {"a copy padded to the limit", WithExtraSection(copy, 60 * 1024)},
        {"a copy claiming another score", ClaimingScore(copy, 99999)},
        {"a renamed copy claiming another score",
         ClaimingScore(RenamedRound(copy, "Copier"), 99999)},
    };
    for (const auto& c : copies) {
        const auto again = Submit(client, c.bytes);
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(again->status, 200) << c.what << ": " << again->body;
        EXPECT_EQ(json::parse(again->body), entry) << c.what;
    }
    EXPECT_EQ(Table(client).size(), 1u);
    EXPECT_EQ(client.Get(path)->body, downloaded) << "the stored recording is the first's";
}

// What a cheat or an accident does to a ticket: each refused for its own reason, nothing
// stored. A ticket expires after 30 minutes: the service that issues it runs 31 minutes behind
// the one that takes the round (both on one database, so both know the ticket).
TEST(ScoreService, EachFaultOfATicketIsRefusedForItsOwnReason) {
    ServiceProcess service;
    auto client = service.client();
    ServiceProcess otherService;
    auto other = otherService.client();
    ServiceProcess behind({"--db", service.database(), "--clock-offset", "-1860"});
    auto late = behind.client();

    const IssuedTicket ticket = AskTicket(client);
    const std::vector<uint8_t> round = PlayOnTicket(ticket, "Ada");
    const IssuedTicket unused = AskTicket(client);
    // A genuine ticket with its seed changed (its 35th byte, the seed's first, is hex digits 68
    // and 69).
    std::string altered = unused.text;
    altered[69] = altered[69] == '0' ? '1' : '0';

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"without a ticket", RenamedRound("Ada"), "played without a ticket"},
        {"a ticket made up", WithTicket(round, std::string(156, 'a')),
         "not issued by this service"},
        {"another service's ticket", WithTicket(round, AskTicket(other).text),
         "not issued by this service"},
        {"a ticket altered", WithTicket(round, altered), "has been altered"},
        {"another seed's ticket", WithTicket(round, unused.text),
         "not played on its ticket's seed"},
        {"an expired ticket", PlayOnTicket(AskTicket(late), "Late"), "has expired"},
    };
    for (const auto& c : cases) {
        const auto [status, error] = Refusal(Submit(client, c.bytes));
        EXPECT_EQ(status, 422) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_TRUE(Table(client).empty());

    // Good once: another round on a used ticket is refused.
    ASSERT_EQ(Submit(client, round)->status, 201);
    const auto [status, error] =
        Refusal(Submit(client, PlayOnTicket(ticket, "Ada", ShortRound(1))));
    EXPECT_EQ(status, 422);
    EXPECT_NE(error.find("used for another round"), std::string::npos) << error;
    EXPECT_EQ(Table(client).size(), 1u);
}

// The ticket rules of server/Tickets.h come between the file's rules and the round's own
// (recording/RecordingRules.h), in their order: a round that breaks two is refused for the
// earlier one. (Each fault alone is refused for its own reason above and below.)
TEST(ScoreService, ARoundBreakingTwoRulesIsRefusedForTheEarlierOne) {
    ServiceProcess service({}, "a-long-secret-token");
    auto client = service.client();
    ServiceProcess behind({"--db", service.database(), "--clock-offset", "-1860"},
                          "a-long-secret-token");
    auto late = behind.client();

    const IssuedTicket ticket = AskTicket(client);
    const std::vector<uint8_t> round = PlayOnTicket(ticket, "Ada");
    const auto created = Submit(client, round);
    ASSERT_TRUE(created && created->status == 201) << (created ? created->body : "");
    const IssuedTicket unused = AskTicket(client);
    std::string altered = unused.text; // its seed changed, as above
    altered[69] = altered[69] == '0' ? '1' : '0';
    // A round stored on a ticket, then removed; the ticket has expired since.
    const std::vector<uint8_t> removed = PlayOnTicket(AskTicket(late), "Late");
    const auto stored = Submit(late, removed);
    ASSERT_TRUE(stored && stored->status == 201) << (stored ? stored->body : "");
    const std::string path = "/api/v1/rounds/" + json::parse(stored->body)["id"].dump();
    ASSERT_EQ(late.Delete(path, {{"Authorization", "Bearer a-long-secret-token"}})->status, 204);

    const std::string badName = "<img src=x>";
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"answers flooded (4), without a ticket (T1)", FloodedRound(RenamedRound("Ada"), 8),
         "MiB, more than the 2.0 MiB taken here"},
        {"without a ticket (T1), a bad name (5)", RenamedRound(badName), "played without a ticket"},
        {"a ticket made up (T2), a slowed clock (7)",
         WithTicket(SlowedClockRound(round), std::string(156, 'a')), "not issued by this service"},
        {"a ticket altered (T3), another seed (T7)", WithTicket(round, altered),
         "has been altered"},
        {"a ticket used (T4), another seed (T7)",
         WithTicket(PlayOnTicket(unused, "Bo"), ticket.text), "used for another round"},
        {"removed (T5), expired (T6)", removed, "taken off the table"},
        {"expired (T6), another seed (T7)", WithTicket(round, AskTicket(late).text), "has expired"},
        {"another seed (T7), a bad name (5)", WithTicket(RenamedRound(round, badName), unused.text),
         "not played on its ticket's seed"},
    };
    for (const auto& c : cases) {
        const auto [status, error] = Refusal(Submit(client, c.bytes));
        EXPECT_EQ(status, 422) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }

    // A copy of the entry under a name the rules refuse is the entry's round on its ticket (T4):
    // answered with the entry before its name is looked at, and stored nowhere.
    const auto copy = Submit(client, RenamedRound(round, badName));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->status, 200) << copy->body;
    EXPECT_EQ(json::parse(copy->body), json::parse(created->body));
    EXPECT_EQ(Table(client).size(), 1u);
}

TEST(ScoreService, EachBadFileIsRefusedForItsOwnReasonAndNothingIsStored) {
    ServiceProcess service;
    auto client = service.client();
    const std::vector<uint8_t> round = TicketedRound(client, "Ada");
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"a byte flipped", TamperedRound(round), "its checksum does not match"},
        {"cut short", TruncatedRound(round), "truncated"},
        {"a slowed clock", SlowedClockRound(round), "the clock runs slower than the frames"},
        {"not a recording", ForeignFile(), "not a recording"},
        {"nothing", {}, "not a recording"},
        {"a name the game refuses", RenamedRound(round, "<img src=x>"), "name rules"},
        {"a sign that is no letter", RenamedRound(round, "Ada \x80"), "name rules"},
        {"answers flooded", FloodedRound(round, 8), "MiB, more than the 2.0 MiB taken here"},
    };
    for (const auto& c : cases) {
        const auto [status, error] = Refusal(Submit(client, c.bytes));
        EXPECT_EQ(status, 422) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_TRUE(Table(client).empty());

    for (const char* query : {"?limit=101", "?limit=0", "?limit=ten", "?offset=-1",
                              "?limit=1&limit=2", "?offset=99999999999999999999", "?day=2026-02-30",
                              "?day=today", "?day=2026-12-15&day=2026-12-16"}) {
        const auto refused = client.Get(std::string("/api/v1/scores") + query);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << query;
    }
}

// The daily round: the same seed on every daily ticket of a day, never a normal ticket's; its
// entries on the day's table (each name's best) and on the whole table, not on another day's.
TEST(ScoreService, TheDailyRoundIsTheSameForEveryoneAndHasItsOwnTable) {
    ServiceProcess service;
    auto client = service.client();
    ServiceProcess dayBehind({"--db", service.database(), "--clock-offset", "-86400"});
    auto yesterdays = dayBehind.client();
    const std::string today = Today(client), yesterday = Today(yesterdays);
    ASSERT_NE(today, yesterday);

    const IssuedTicket first = AskTicket(client, true), second = AskTicket(client, true);
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_EQ(first.seed % 2, 1u);
    EXPECT_EQ(first.day, today);
    EXPECT_NE(AskTicket(yesterdays, true).seed, first.seed);

    ASSERT_EQ(Submit(client, PlayOnTicket(first, "Ada"))->status, 201);
    ASSERT_EQ(Submit(client, PlayOnTicket(second, "Bo", ShortRound(1)))->status, 201);
    ASSERT_EQ(Submit(client, TicketedRound(client, "Cy"))->status, 201);
    // Played on yesterday's daily ticket and taken within its time: yesterday's round.
    ASSERT_EQ(Submit(yesterdays, PlayOnTicket(AskTicket(yesterdays, true), "Di"))->status, 201);

    json day = Table(client, "?day=" + today);
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ((std::set<std::string>{day[0]["name"], day[1]["name"]}),
              (std::set<std::string>{"Ada", "Bo"}));
    EXPECT_EQ(day[1]["rank"], 2);
    EXPECT_EQ(Table(client, "?day=" + yesterday).size(), 1u);
    EXPECT_EQ(Table(client, "?day=" + yesterday)[0]["name"], "Di");
    EXPECT_TRUE(Table(client, "?day=2000-01-01").empty());
    EXPECT_EQ(Table(client).size(), 4u) << "daily rounds are rounds like any other";

    const auto daily = client.Get("/api/v1/daily");
    ASSERT_TRUE(daily);
    const json answer = json::parse(daily->body);
    EXPECT_FALSE(answer.contains("seed")) << "the day's seed is for ticket holders alone";
    EXPECT_EQ(answer["ends"].get<std::string>().substr(11), "00:00:00Z");
}

// Processes sharing one PostgreSQL database share the tickets' secret: each takes the others'
// tickets, and a ticket's round is stored once whichever process it reaches.
TEST(ScoreService, ProcessesOnOnePostgresqlDatabaseTakeEachOthersTickets) {
    const char* url = std::getenv("ZANDREL_TEST_POSTGRES_URL");
    if (!url) GTEST_SKIP() << "ZANDREL_TEST_POSTGRES_URL is not set";
    {
        pqxx::connection connection(url);
        pqxx::work transaction(connection);
        transaction.exec("DROP TABLE IF EXISTS entries, removed_rounds, health_checks,"
                         " schema_version, ticket_secret, share_pictures, removed_entries");
        transaction.commit();
    }
    ServiceProcess first({"--postgres", url}), second({"--postgres", url});
    auto one = first.client();
    auto two = second.client();
    const std::vector<uint8_t> round = PlayOnTicket(AskTicket(one), "Ada");
    const auto created = Submit(two, round);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201) << created->body;
    const auto again = Submit(one, round);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << again->body;
    EXPECT_EQ(AskTicket(one, true).seed, AskTicket(two, true).seed);
    EXPECT_EQ(Table(one).size(), 1u);
}

TEST(ScoreService, BodiesOverTheLimitAreRefusedBeforeTheyAreRead) {
    ServiceProcess service;
    // The head alone: the answer comes at once, though the announced body never does; also to
    // a client that waits for a go-ahead before it sends the body.
    for (const char* expect : {"", "Expect: 100-continue\r\n"}) {
        RawConnection connection(service.port());
        connection.send(PostHead(65 * 1024, expect));
        const std::string answer = connection.answer();
        EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
        EXPECT_NE(answer.find("a recording is at most 64 KiB"), std::string::npos) << answer;
    }

    auto client = service.client();
    const auto refused = Submit(client, std::vector<uint8_t>(64 * 1024 + 1, 'x'));
    if (refused) {
        EXPECT_EQ(refused->status, 413); // or the connection is cut while sending
    }
    const auto accepted = Submit(client, TicketedRound(client, "Ada"));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 201);
}

TEST(ScoreService, ARecordingIsTakenWhateverItsContentTypeAndAsCurlSendsIt) {
    ServiceProcess service;
    auto client = service.client();
    // curl --data-binary calls its body a form.
    const auto asForm = client.Post("/api/v1/rounds", Body(TicketedRound(client, "Form")),
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(asForm);
    EXPECT_EQ(asForm->status, 201) << asForm->body;

    // curl also waits for a go-ahead before a body over 1 KiB; the next request then follows on
    // the same connection.
    const std::string round = Body(TicketedRound(client, "Curl", 1));
    RawConnection connection(service.port());
    connection.send(PostHead(round.size(), "Content-Type: application/x-www-form-urlencoded\r\n"
                                           "Expect: 100-continue\r\n"));
    EXPECT_EQ(connection.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
    connection.send(round);
    const std::string created = connection.answer();
    EXPECT_EQ(created.rfind("HTTP/1.1 201", 0), 0u) << created;
    connection.send("GET /api/v1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string table = connection.answer();
    EXPECT_NE(table.find("\"Curl\""), std::string::npos) << table;
}

TEST(ScoreService, AnAddressOverItsRateIsToldToWait) {
    ServiceProcess service({"--rate-limit", "3", "--read-limit", "2"});
    auto client = service.client();
    const IssuedTicket ticket = AskTicket(client);
    for (int i = 0; i < 3; ++i) {
        const auto allowed = Submit(client, ForeignFile());
        ASSERT_TRUE(allowed);
        EXPECT_EQ(allowed->status, 422);
    }
    const auto limited = Submit(client, PlayOnTicket(ticket, "Ada"));
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_GE(std::stoi(limited->get_header_value("Retry-After")), 1);
    // Tickets have a bucket of their own, as large.
    for (int i = 0; i < 2; ++i) AskTicket(client);
    const auto noTicket = client.Post("/api/v1/tickets", "{}", "application/json");
    ASSERT_TRUE(noTicket);
    EXPECT_EQ(noTicket->status, 429);
    EXPECT_GE(std::stoi(noTicket->get_header_value("Retry-After")), 1);
    // Reading the table has a bucket of its own: five seconds' worth of reads at once.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Table(client).empty());
    const auto overRead = client.Get("/api/v1/scores");
    ASSERT_TRUE(overRead);
    EXPECT_EQ(overRead->status, 429);
    EXPECT_EQ(overRead->get_header_value("Retry-After"), "1");
    // The health check is not limited.
    EXPECT_EQ(client.Get("/healthz")->status, 200);
}

TEST(ScoreService, BehindAProxyTheClientIsTheLastForwardedAddressAndIpv6CountsBySlash64) {
    ServiceProcess service({"--rate-limit", "1", "--trust-forwarded-for"});
    auto client = service.client();
    // The proxy adds its line after whatever the client sent: the last value counts.
    const auto submit = [&](std::vector<const char*> forwardedFor) {
        httplib::Headers headers;
        for (const char* line : forwardedFor) headers.emplace("X-Forwarded-For", line);
        const auto answer =
            client.Post("/api/v1/rounds", headers, Body(ForeignFile()), "application/octet-stream");
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(submit({"198.51.100.1", "203.0.113.9"}), 422);
    EXPECT_EQ(submit({"198.51.100.2", "203.0.113.9"}), 429) << "a first line of its own";
    EXPECT_EQ(submit({"203.0.113.9", "198.51.100.3"}), 422);
    EXPECT_EQ(submit({"2001:db8:1:2::1"}), 422);
    EXPECT_EQ(submit({"2001:db8:1:2:ffff::9"}), 429) << "the same /64";
    EXPECT_EQ(submit({"2001:db8:1:3::1"}), 422);
}

TEST(ScoreService, AFullQueueIsAnsweredAtOnceWithRetryAfter) {
    ServiceProcess service({"--workers", "1", "--queue", "1", "--rate-limit", "0"});
    constexpr int kSubmissions = 12;
    std::vector<std::vector<uint8_t>> rounds;
    auto asking = service.client();
    for (int i = 0; i < kSubmissions; ++i)
        rounds.push_back(TicketedRound(asking, "Queue " + std::to_string(i), i % 3));
    std::vector<std::future<std::pair<int, std::string>>> answers;
    for (int i = 0; i < kSubmissions; ++i)
        answers.push_back(std::async(std::launch::async, [&service, &rounds, i] {
            auto client = service.client();
            const auto answer = Submit(client, rounds[i]);
            return answer ? std::make_pair(answer->status, answer->get_header_value("Retry-After"))
                          : std::make_pair(0, std::string());
        }));
    int created = 0, busy = 0;
    for (auto& answer : answers) {
        const auto [status, retryAfter] = answer.get();
        if (status == 201) ++created;
        if (status == 503) {
            ++busy;
            EXPECT_EQ(retryAfter, "5");
        }
        EXPECT_TRUE(status == 201 || status == 503) << status;
    }
    EXPECT_GE(created, 1);
    EXPECT_GE(busy, 1);
    auto client = service.client();
    EXPECT_EQ(Table(client, "?limit=100").size(), size_t(created));
}

TEST(ScoreService, ThePageIsServedBesideTheApiFromOneOrigin) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zandrel-page-" + std::to_string(getpid()));
    const std::filesystem::path page = scratch / "page";
    std::filesystem::create_directories(page);
    const auto write = [](const std::filesystem::path& path, const char* content) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(content, file);
        std::fclose(file);
    };
    for (const char* name : {"index.html", "zandrel.wasm", "zandrel.js"}) write(page / name, name);
    write(page / "zandrel.js.br", "packed by Brotli");
    write(scratch / "secret.txt", "not of the page");
    std::filesystem::create_symlink(scratch / "secret.txt", page / "secret.txt");
    {
        ServiceProcess service({"--web", page.string()});
        auto client = service.client();
        const auto index = client.Get("/");
        ASSERT_TRUE(index);
        EXPECT_EQ(index->status, 200);
        EXPECT_EQ(index->body, "index.html");
        const auto program = client.Get("/zandrel.wasm");
        ASSERT_TRUE(program);
        // Browsers compile WebAssembly as it streams in only when it is served as such.
        EXPECT_EQ(program->get_header_value("Content-Type"), "application/wasm");
        EXPECT_TRUE(Table(client).empty());
        EXPECT_EQ(client.Get("/missing.js")->status, 404);

        // (Read as sent: the client library would try to unpack it.)
        RawConnection browser(service.port());
        browser.send("GET /zandrel.js HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Accept-Encoding: gzip, deflate, br\r\n\r\n");
        const std::string packed = browser.answer();
        EXPECT_EQ(packed.substr(packed.size() - 16), "packed by Brotli");
        for (const char* header : {"Content-Encoding: br\r\n", "Vary: Accept-Encoding\r\n",
                                   "Content-Type: text/javascript; charset=utf-8\r\n"})
            EXPECT_NE(packed.find(header), std::string::npos) << header << packed;
        const auto plain = client.Get("/zandrel.js", {{"Accept-Encoding", "gzip"}});
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->body, "zandrel.js");
        EXPECT_FALSE(plain->has_header("Content-Encoding"));
        // A copy the browser holds is not sent again; another encoding's copy is.
        const auto again =
            client.Get("/zandrel.js", {{"Accept-Encoding", "gzip"},
                                       {"If-None-Match", plain->get_header_value("ETag")}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304);
        EXPECT_TRUE(again->body.empty());
        EXPECT_EQ(again->get_header_value("ETag"), plain->get_header_value("ETag"));
        const auto other =
            client.Get("/zandrel.js", {{"Accept-Encoding", "br"},
                                       {"If-None-Match", plain->get_header_value("ETag")}});
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, 200);

        // Nothing outside the folder, through a link or a path that climbs out.
        EXPECT_EQ(client.Get("/secret.txt")->status, 404);
        RawConnection climber(service.port());
        climber.send("GET /../secret.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_EQ(climber.answer().rfind("HTTP/1.1 404", 0), 0u);
    }
    std::filesystem::remove_all(scratch);
}

TEST(ScoreService, CorsHeadersOnlyForAllowedOrigins) {
    ServiceProcess service({"--allow-origin", "https://zandrel.example.org"});
    auto client = service.client();
    const auto allowed = client.Get("/api/v1/scores", {{"Origin", "https://zandrel.example.org"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"),
              "https://zandrel.example.org");
    const auto other = client.Get("/api/v1/scores", {{"Origin", "https://evil.example"}});
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));

    const auto preflight =
        client.Options("/api/v1/rounds", {{"Origin", "https://zandrel.example.org"},
                                          {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
    const auto refusedPreflight =
        client.Options("/api/v1/rounds", {{"Origin", "https://evil.example"}});
    ASSERT_TRUE(refusedPreflight);
    EXPECT_FALSE(refusedPreflight->has_header("Access-Control-Allow-Origin"));
}

TEST(ScoreService, EntriesAreRemovedOnlyWithTheAdminToken) {
    {
        ServiceProcess withoutToken;
        auto client = withoutToken.client();
        const auto id =
            json::parse(Submit(client, TicketedRound(client, "Ada"))->body)["id"].get<int64_t>();
        const auto refused = client.Delete("/api/v1/rounds/" + std::to_string(id));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404); // there is no such action
        EXPECT_EQ(Table(client).size(), 1u);
    }
    ServiceProcess service({}, "a-long-secret-token");
    auto client = service.client();
    const IssuedTicket ticket = AskTicket(client);
    const std::vector<uint8_t> round = PlayOnTicket(ticket, "Ada");
    const auto id = json::parse(Submit(client, round)->body)["id"].get<int64_t>();
    const std::string path = "/api/v1/rounds/" + std::to_string(id);
    EXPECT_EQ(Table(client).size(), 1u);
    for (const char* authorization :
         {"", "Bearer a-long-secret-toke", "Bearer a-long-secret-token2", "a-long-secret-token"}) {
        const auto refused = client.Delete(path, {{"Authorization", authorization}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403) << authorization;
    }
    const auto removed = client.Delete(path, {{"Authorization", "Bearer a-long-secret-token"}});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 204);
    EXPECT_TRUE(Table(client).empty());
    EXPECT_EQ(client.Get(path + "/recording")->status, 404);

    // It stays removed: sent again, renamed (another file, the same play), or another round on
    // its ticket, it is refused.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"sent again", round},
        {"renamed", RenamedRound(round, "Ada 2")},
        {"another round on its ticket", PlayOnTicket(ticket, "Ada", ShortRound(1))},
    };
    for (const auto& c : cases) {
        const auto [status, error] = Refusal(Submit(client, c.bytes));
        EXPECT_EQ(status, 422) << c.what;
        EXPECT_EQ(error, "the round was taken off the table and is not taken again") << c.what;
    }
    EXPECT_TRUE(Table(client).empty());
}

// A database host that takes connections and never answers.
class SilentDatabase {
  public:
    SilentDatabase() : FSocket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        socklen_t size = sizeof address;
        bind(FSocket, reinterpret_cast<sockaddr*>(&address), size);
        listen(FSocket, 8);
        getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size);
        FPort = ntohs(address.sin_port);
        timeval timeout{10, 0};
        setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~SilentDatabase() {
        for (int connection : FConnections) close(connection);
        close(FSocket);
    }
    std::string url() const {
        return "postgresql://zandrel@127.0.0.1:" + std::to_string(FPort) + "/zandrel";
    }
    // Whether a client connected within 10 s.
    bool connected() {
        const int connection = accept(FSocket, nullptr, nullptr);
        if (connection < 0) return false;
        FConnections.push_back(connection);
        return true;
    }

  private:
    int FSocket;
    int FPort = 0;
    std::vector<int> FConnections;
};

TEST(ScoreService, AStopSignalWhileTheDatabaseIsOpenedEndsTheServiceAtOnce) {
    SilentDatabase database;
    ServiceProcess service({"--postgres", database.url()}, "", ServiceProcess::Ready::Started);
    // Once the service is connecting, it waits for the database's answer.
    ASSERT_TRUE(database.connected());
    // Ended by the signal (0), not by giving up on the database (1).
    EXPECT_EQ(service.stop(std::chrono::seconds(30)), 0);
    EXPECT_EQ(service.nextLine(), "zandrel-scores: stopped while starting\n");
}

TEST(ScoreService, ADatabaseThatNeverAnswersIsGivenUpAfterItsConnectTimeout) {
    SilentDatabase database;
    ServiceProcess service({"--postgres", database.url()}, "", ServiceProcess::Ready::Started);
    ASSERT_TRUE(database.connected());
    // After 3 s the service gives up by itself, well within this bound.
    EXPECT_EQ(service.waitForExit(std::chrono::seconds(30)), 1);
}

TEST(ScoreService, SigtermFinishesTheSubmissionsInFlightAndStopsCleanly) {
    ServiceProcess service({"--workers", "1", "--queue", "8"});
    std::vector<std::vector<uint8_t>> rounds;
    auto asking = service.client();
    for (int i = 0; i < 4; ++i)
        rounds.push_back(TicketedRound(asking, "Stop " + std::to_string(i)));
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, [&service, &rounds, i] {
            auto client = service.client();
            const auto answer = Submit(client, rounds[i]);
            return answer ? answer->status : 0;
        }));
    // The stop comes while the submissions are being checked, one after the other.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(service.stop(), 0);
    for (auto& answer : answers) {
        const int status = answer.get();
        // Every submission the service had taken is answered as if no stop came; one it had
        // not yet taken finds the door closed.
        EXPECT_TRUE(status == 201 || status == 0) << status;
    }
}
