// The API against the real zandrel-scores program on 127.0.0.1: a round played on its ticket
// accepted and kept with its recording, as the game writes it whatever its spelling; every copy
// of a play answered with its entry, on its ticket or another; each kind of bad file and each
// fault of a ticket refused for its own reason with nothing stored, a round that came sooner
// than it can be played among them; one seed at a time a client, every ticket an attempt; the
// daily round, one try a name on its day's table; tickets shared by processes on one database;
// bodies over the limit refused before they are read, whatever their Content-Type; the rate
// limits, a full queue, the page's files, CORS, recordings' cache headers, the admin's removal
// for good, a database that never answers, a clean stop; the connections a client may hold,
// idle ones closed and the oldest giving way at the limit, and the admin token read from its
// file and limited per client.
#include "Crowds.h"
#include "RoundVariants.h"
#include "ServiceProcess.h"
#include "TicketedRounds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pqxx/pqxx>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <thread>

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

// The service under test and, on its database, a second process whose clock runs two minutes
// behind, which deals the tests' tickets: to the first, each was issued two minutes before it,
// time enough for any round a test plays headless in a fraction of a second (server/Tickets.h,
// T8). Each ticket goes to a player of its own (an address of its own), so that each has a
// seed of its own (server/TicketDesk.h).
class TestedService {
  public:
    explicit TestedService(const std::vector<std::string>& options = {},
                           const std::string& adminToken = "")
        : service(options, adminToken), dealer(DealerOptions(options, service.database())) {}

    httplib::Client client() const { return service.client(); }
    IssuedTicket ticket(bool daily = false) {
        return PlayersTicket(dealer.port(), FPlayers++, daily);
    }
    // A round of `name` on a fresh ticket.
    std::vector<uint8_t> round(const std::string& name, int variant = 0) {
        return PlayOnTicket(ticket(), name, ShortRound(variant));
    }

    ServiceProcess service;
    ServiceProcess dealer;

  private:
    static std::vector<std::string> DealerOptions(std::vector<std::string> options,
                                                  const std::string& database) {
        for (const char* option : {"--db", database.c_str(), "--clock-offset", "-120"})
            options.emplace_back(option);
        return options;
    }
    int FPlayers = 0;
};

// A whole round of 90 seconds, played to the clock.
const testing_support::RoundPlan kWholeRound{.shots = 40};

// The error of a refusal, and its status.
std::pair<int, std::string> Refusal(const httplib::Result& answer) {
    if (!answer) return {0, "no answer"};
    const json body = json::parse(answer->body, nullptr, false);
    return {answer->status, body.is_object() ? body.value("error", answer->body) : answer->body};
}

// A page of the table, or of a day's or week's (`query`), whole: its lines and its size.
json Page(httplib::Client& client, const std::string& query) {
    const auto response = client.Get("/api/v1/scores" + query);
    EXPECT_TRUE(response && response->status == 200) << query;
    return response ? json::parse(response->body) : json::object();
}

// The ISO week ("YYYY-Www") of a day ("YYYY-MM-DD"): the week of its Thursday, in that
// Thursday's year.
std::string WeekOfDay(const std::string& day) {
    using namespace std::chrono;
    const sys_days date{year{std::stoi(day.substr(0, 4))} /
                        month{static_cast<unsigned>(std::stoi(day.substr(5, 2)))} /
                        std::chrono::day{static_cast<unsigned>(std::stoi(day.substr(8, 2)))}};
    const sys_days thursday = date + days{4 - static_cast<int>(weekday{date}.iso_encoding())};
    const year_month_day thursdayDate{thursday};
    const int week =
        static_cast<int>((thursday - sys_days{thursdayDate.year() / January / 1}).count()) / 7 + 1;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-W%02d", static_cast<int>(thursdayDate.year()), week);
    return text;
}

// The service's day now, as GET /api/v1/daily says.
std::string Today(httplib::Client& client) {
    const auto daily = client.Get("/api/v1/daily");
    EXPECT_TRUE(daily && daily->status == 200);
    return daily ? json::parse(daily->body)["day"].get<std::string>() : "";
}

// A connection of its own to the service, for what the HTTP client library does not send,
// from another address of the loopback network if need be (Linux routes all of 127.0.0.0/8 to
// it).
class RawConnection {
  public:
    explicit RawConnection(int port, const char* from = "127.0.0.1")
        : FSocket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, from, &address.sin_addr);
        bind(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        connect(FSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        timeval timeout{5, 0};
        setsockopt(FSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    ~RawConnection() { close(FSocket); }

    void send(std::string_view bytes) { ::send(FSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Whether the service closes the connection within `longest` (and sends nothing first).
    bool closedWithin(std::chrono::milliseconds longest) {
        pollfd readable{FSocket, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(longest.count())) <= 0) return false;
        char byte;
        return recv(FSocket, &byte, 1, MSG_DONTWAIT) <= 0;
    }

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
    TestedService service;
    auto client = service.client();
    const std::vector<uint8_t> round = service.round("Ada");

    const auto created = Submit(client, round);
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 201) << created->body;
    const json entry = json::parse(created->body);
    EXPECT_EQ(entry["name"], "Ada");
    EXPECT_EQ(entry["rank"], 1);

    EXPECT_EQ(Table(client).size(), 1u); // and the next round shows at once, below

    // Names are Windows-1252, letters with diacritics among them; the table speaks UTF-8.
    const auto second = Submit(client, service.round("J\xFCrgen M\xFC\xDF \x8C \xA7", 1));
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

// Every fetch of an entry's recording counts as a watch, shown with the entry on every table.
TEST(ScoreService, EveryFetchOfARecordingCountsAsAWatchOfItsEntry) {
    TestedService service({"--table-cache", "0"});
    auto client = service.client();
    const auto ada = Submit(client, service.round("Ada"));
    const auto bo = Submit(client, service.round("Bo", 1));
    ASSERT_TRUE(ada && bo && ada->status == 201 && bo->status == 201);
    const int64_t id = json::parse(ada->body)["id"];
    const std::string recording = "/api/v1/rounds/" + std::to_string(id) + "/recording";
    for (const json& line : Table(client)) EXPECT_EQ(line["watched"], 0) << line;
    for (int watch = 1; watch <= 3; ++watch) {
        ASSERT_EQ(client.Get(recording)->status, 200);
        for (const json& line : Table(client))
            EXPECT_EQ(line["watched"], line["id"] == id ? watch : 0) << line;
    }
    EXPECT_EQ(client.Get("/api/v1/rounds/999/recording")->status, 404);
    for (const json& line : Table(client))
        EXPECT_EQ(line["watched"], line["id"] == id ? 3 : 0) << line;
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
    EXPECT_TRUE(Table(client).empty()) << "issuing puts nothing on the table";
}

// Downloaded, renamed, padded, respelled, with another summary or on another ticket, and posted
// again: the same play, so the first entry, and nothing stored.
TEST(ScoreService, EveryCopyOfAPlayIsAnsweredWithTheFirstEntry) {
    TestedService service;
    auto client = service.client();
    const std::vector<uint8_t> round = service.round("Ada");
    const auto created = Submit(client, round);
    ASSERT_TRUE(created && created->status == 201) << (created ? created->body : "");
    const json entry = json::parse(created->body);
    const std::string path =
        "/api/v1/rounds/" + std::to_string(entry["id"].get<int64_t>()) + "/recording";
    const std::string downloaded = client.Get(path)->body;
    const std::vector<uint8_t> copy(downloaded.begin(), downloaded.end());
    const IssuedTicket fresh = service.ticket();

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
        {"a copy with its varints written long", PaddedVarintsRound(copy)},
        {"a copy with its clocks started elsewhere", ShiftedRound(copy)},
        {"a renamed copy on a fresh ticket", WithTicket(RenamedRound(copy, "Copier"), fresh.text)},
        {"a renamed, respelled copy on the fresh ticket, sent at once through the service's own",
         WithTicket(PaddedVarintsRound(RenamedRound(copy, "Copier")), AskTicket(client).text)},
    };
    for (const auto& c : copies) {
        const auto again = Submit(client, c.bytes);
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(again->status, 200) << c.what << ": " << again->body;
        EXPECT_EQ(json::parse(again->body), entry) << c.what;
    }
    EXPECT_EQ(Table(client).size(), 1u);
    EXPECT_EQ(client.Get(path)->body, downloaded) << "the stored recording is the first's";
    // The fresh ticket is still good for a round of its own.
    const auto own = Submit(client, PlayOnTicket(fresh, "Copier", ShortRound(2)));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 201) << own->body;
}

// What is kept is the service's own: a round whose every varint was written long, and so holds
// room for anything, is kept as the same round sent plainly.
TEST(ScoreService, ARoundIsKeptAsTheGameWritesItHoweverItWasSpelled) {
    TestedService service;
    auto client = service.client();
    const std::vector<uint8_t> round = service.round("Ada");
    const std::vector<uint8_t> padded = PaddedVarintsRound(round);
    ASSERT_GT(padded.size(), round.size());
    const auto created = Submit(client, padded);
    ASSERT_TRUE(created && created->status == 201) << (created ? created->body : "");
    const auto kept =
        client.Get("/api/v1/rounds/" + json::parse(created->body)["id"].dump() + "/recording");
    ASSERT_TRUE(kept && kept->status == 200);
    EXPECT_EQ(kept->body, Body(round));
}

// What a cheat or an accident does to a ticket: each refused for its own reason, nothing
// stored. A ticket expires after 30 minutes: the service that issues it runs 31 minutes behind
// the one that takes the round (both on one database, so both know the ticket). A round comes
// too soon when it arrives sooner after its ticket than it lasts: a whole round played (by a
// program, in a fraction of a second) on a ticket of the service itself, and sent at once.
TEST(ScoreService, EachFaultOfATicketIsRefusedForItsOwnReason) {
    TestedService service;
    auto client = service.client();
    ServiceProcess otherService;
    auto other = otherService.client();
    ServiceProcess behind({"--db", service.service.database(), "--clock-offset", "-1860"});
    auto late = behind.client();

    const IssuedTicket ticket = service.ticket();
    const std::vector<uint8_t> round = PlayOnTicket(ticket, "Ada");
    const IssuedTicket unused = service.ticket();
    ASSERT_NE(unused.seed, ticket.seed);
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
        {"a whole round sent at once", PlayOnTicket(AskTicket(client), "Quick", kWholeRound),
         "arrived sooner after its ticket than it can be played"},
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

// A round takes its time: played in real time it arrives in time, however its clock ran (here a
// whole round of 90 s played by a program on a ticket issued two minutes before); sent sooner,
// it is refused with its length and the time its ticket had.
TEST(ScoreService, ARoundArrivesNoSoonerThanItCanBePlayed) {
    TestedService service;
    auto client = service.client();
    ServiceProcess ahead({"--db", service.service.database(), "--clock-offset", "60"});
    const IssuedTicket quick = PlayersTicket(ahead.port(), 1);
    const auto [status, error] = Refusal(Submit(client, PlayOnTicket(quick, "Quick", kWholeRound)));
    EXPECT_EQ(status, 422);
    EXPECT_NE(error.find("it lasts 90."), std::string::npos) << error;
    EXPECT_NE(error.find("issued 0.0 s before it arrived"), std::string::npos) << error;

    const auto inTime = Submit(client, PlayOnTicket(service.ticket(), "Real time", kWholeRound));
    ASSERT_TRUE(inTime);
    EXPECT_EQ(inTime->status, 201) << inTime->body;
}

// The ticket rules of server/Tickets.h come between the file's rules and the round's own
// (recording/RecordingRules.h), in their order: a round that breaks two is refused for the
// earlier one. (Each fault alone is refused for its own reason above and below.)
TEST(ScoreService, ARoundBreakingTwoRulesIsRefusedForTheEarlierOne) {
    TestedService service({}, "a-long-secret-token");
    auto client = service.client();
    ServiceProcess behind({"--db", service.service.database(), "--clock-offset", "-1860"},
                          "a-long-secret-token");
    auto late = behind.client();
    ServiceProcess lateDealer({"--db", service.service.database(), "--clock-offset", "-1980"});

    const IssuedTicket ticket = service.ticket();
    const std::vector<uint8_t> round = PlayOnTicket(ticket, "Ada");
    // Another play, stored nowhere.
    const std::vector<uint8_t> otherPlay = PlayOnTicket(service.ticket(), "Cy", ShortRound(2));
    const auto created = Submit(client, round);
    ASSERT_TRUE(created && created->status == 201) << (created ? created->body : "");
    const IssuedTicket unused = service.ticket();
    // A whole round on a ticket of the service itself, sent at once: too soon (T8).
    const std::vector<uint8_t> quick = PlayOnTicket(AskTicket(client), "Quick", kWholeRound);
    std::string altered = unused.text; // its seed changed, as above
    altered[69] = altered[69] == '0' ? '1' : '0';
    // A round stored on a ticket, then removed; the ticket has expired since.
    const std::vector<uint8_t> removed = PlayOnTicket(PlayersTicket(lateDealer.port(), 1), "Late");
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
        {"expired (T6), another seed (T7)", WithTicket(otherPlay, AskTicket(late).text),
         "has expired"},
        {"another seed (T7), a bad name (5)",
         WithTicket(RenamedRound(otherPlay, badName), unused.text),
         "not played on its ticket's seed"},
        {"another seed (T7), too soon (T8)", WithTicket(quick, unused.text),
         "not played on its ticket's seed"},
        {"too soon (T8), a bad name (5)", RenamedRound(quick, badName),
         "arrived sooner after its ticket"},
    };
    for (const auto& c : cases) {
        const auto [status, error] = Refusal(Submit(client, c.bytes));
        EXPECT_EQ(status, 422) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }

    // A copy of the entry under a name the rules refuse is the entry's play (T4), on its ticket
    // or on a fresh one sent at once (T8): answered with the entry before its time or its name is
    // looked at, and stored nowhere.
    for (const std::vector<uint8_t>& copy :
         {RenamedRound(round, badName),
          WithTicket(RenamedRound(round, badName), AskTicket(client).text)}) {
        const auto answer = Submit(client, copy);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200) << answer->body;
        EXPECT_EQ(json::parse(answer->body), json::parse(created->body));
    }
    EXPECT_EQ(Table(client).size(), 1u);
}

TEST(ScoreService, EachBadFileIsRefusedForItsOwnReasonAndNothingIsStored) {
    TestedService service;
    auto client = service.client();
    const std::vector<uint8_t> round = service.round("Ada");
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
        {"a space before the name", RenamedRound(round, " Ada"), "begins or ends with a space"},
        {"a space after the name", RenamedRound(round, "J\xFCrgen M\xFC\xDF    "),
         "begins or ends with a space"},
        {"spaces alone", RenamedRound(round, "     "), "begins or ends with a space"},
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

// A name without spaces around it, and the empty name, go on the table as they are.
TEST(ScoreService, TheEmptyNameIsANameOfItsOwn) {
    TestedService service;
    auto client = service.client();
    const auto created = Submit(client, RenamedRound(service.round("Ada"), ""));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, 201) << created->body;
    EXPECT_EQ(json::parse(created->body)["name"], "");
    EXPECT_EQ(Table(client)[0]["name"], "");
}

// Every page and every round's answer tells its table's size; a page further down begins after
// a line's sort key, where any page may; a week's table holds each name's best round of this
// week.
TEST(ScoreService, PagesTellTheirTablesSizeAndGoOnAfterALine) {
    TestedService service;
    auto client = service.client();
    const std::pair<const char*, int> rounds[] = {{"Ada", 0}, {"Bo", 1}, {"Ada", 2}, {"Cy", 3}};
    std::map<std::string, int> bests;
    int stored = 0;
    for (const auto& [name, variant] : rounds) {
        const auto created = Submit(client, service.round(name, variant));
        ASSERT_TRUE(created && created->status == 201) << (created ? created->body : "");
        const json entry = json::parse(created->body);
        EXPECT_EQ(entry["size"], ++stored) << "rank " << entry["rank"] << " of the table's lines";
        EXPECT_LE(entry["rank"], entry["size"]);
        bests[name] =
            std::max(bests.count(name) ? bests[name] : INT_MIN, entry["score"].get<int>());
    }
    const json table = Page(client, "?limit=10");
    EXPECT_EQ(table["size"], 4);
    ASSERT_EQ(table["scores"].size(), 4u);
    const json second = table["scores"][1];
    const json rest =
        Page(client, "?limit=10&after=" + second["score"].dump() + ":" + second["id"].dump());
    EXPECT_EQ(rest["size"], 4);
    ASSERT_EQ(rest["scores"].size(), 2u);
    EXPECT_EQ(rest["scores"][0], table["scores"][2]);
    EXPECT_EQ(rest["scores"][1], table["scores"][3]);
    EXPECT_EQ(rest["scores"][1]["rank"], 4);

    const json week = Page(client, "?week=" + WeekOfDay(Today(client)));
    EXPECT_EQ(week["size"], 3);
    ASSERT_EQ(week["scores"].size(), 3u);
    for (const json& line : week["scores"])
        EXPECT_EQ(line["score"], bests.at(line["name"].get<std::string>())) << line;
    EXPECT_EQ(Page(client, "?week=2000-W01"), (json{{"scores", json::array()}, {"size", 0}}));
    EXPECT_EQ(Page(client, "?day=2000-01-01&after=100:1"),
              (json{{"scores", json::array()}, {"size", 0}}));

    for (const char* query : {"?after=100:1&offset=0", "?after=100", "?week=2027-W53",
                              "?week=2027-W01&day=2027-01-04", "?offset=10001"}) {
        const auto refused = client.Get(std::string("/api/v1/scores") + query);
        ASSERT_TRUE(refused) << query;
        EXPECT_EQ(refused->status, 400) << query;
    }
}

// The daily round: the same seed on every daily ticket of a day, never a normal ticket's; its
// entries on the day's table, each name's first daily round of the day alone, and on the whole
// table, not on another day's; a name's standing of the day told after its round and before it;
// and a copy of a daily round on a fresh daily ticket, renamed and respelled, is the first's.
// Today's tickets come from the tests' dealer, yesterday's from a process a day and two minutes
// behind, taken by one a day behind.
TEST(ScoreService, TheDailyRoundIsTheSameForEveryoneAndHasItsOwnTable) {
    TestedService service;
    auto client = service.client();
    ServiceProcess dayBehind({"--db", service.service.database(), "--clock-offset", "-86400"});
    ServiceProcess dayBehindDealer(
        {"--db", service.service.database(), "--clock-offset", "-86520"});
    auto yesterdays = dayBehind.client();
    auto dealer = service.dealer.client();
    const std::string today = Today(dealer), yesterday = Today(yesterdays);
    ASSERT_NE(today, yesterday);

    const IssuedTicket first = service.ticket(true), second = service.ticket(true);
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_EQ(first.seed % 2, 1u);
    EXPECT_EQ(first.day, today);
    EXPECT_NE(AskTicket(yesterdays, true).seed, first.seed);

    const auto ada = Submit(client, PlayOnTicket(first, "Ada"));
    ASSERT_TRUE(ada && ada->status == 201) << (ada ? ada->body : "");
    EXPECT_EQ(json::parse(ada->body)["daily"], (json{{"day", today},
                                                     {"rank", 1},
                                                     {"entries", 1},
                                                     {"score", json::parse(ada->body)["score"]},
                                                     {"first", true}}));
    ASSERT_EQ(Submit(client, PlayOnTicket(second, "Bo", ShortRound(1)))->status, 201);
    ASSERT_EQ(Submit(client, service.round("Cy"))->status, 201);
    // Played on yesterday's daily ticket and taken within its time: yesterday's round.
    ASSERT_EQ(Submit(yesterdays, PlayOnTicket(PlayersTicket(dayBehindDealer.port(), 1, true), "Di"))
                  ->status,
              201);

    // Ada again, another play: a round for the whole table, not for the day's, which keeps her
    // first; the answer says how her first stands.
    const auto again = Submit(client, PlayOnTicket(service.ticket(true), "Ada", ShortRound(3)));
    ASSERT_TRUE(again && again->status == 201) << (again ? again->body : "");
    const json later = json::parse(again->body)["daily"];
    EXPECT_EQ(later["first"], false);
    EXPECT_EQ(later["score"], json::parse(ada->body)["score"]);
    EXPECT_EQ(later["entries"], 2);

    json day = Table(client, "?day=" + today);
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ((std::set<std::string>{day[0]["name"], day[1]["name"]}),
              (std::set<std::string>{"Ada", "Bo"}));
    EXPECT_EQ(day[1]["rank"], 2);
    const json adaOnTheDay = day[0]["name"] == "Ada" ? day[0] : day[1];
    EXPECT_EQ(adaOnTheDay["id"], json::parse(ada->body)["id"]);
    EXPECT_EQ(Table(client, "?day=" + yesterday).size(), 1u);
    EXPECT_EQ(Table(client, "?day=" + yesterday)[0]["name"], "Di");
    EXPECT_TRUE(Table(client, "?day=2000-01-01").empty());
    EXPECT_EQ(Table(client).size(), 5u) << "daily rounds are rounds like any other";

    // Ada's daily round copied onto a fresh daily ticket (the day's seed), renamed and every
    // varint written long: the first entry, and nothing stored.
    const std::string recording =
        client.Get("/api/v1/rounds/" + json::parse(ada->body)["id"].dump() + "/recording")->body;
    const std::vector<uint8_t> downloaded(recording.begin(), recording.end());
    for (const std::vector<uint8_t>& copy :
         {WithTicket(downloaded, service.ticket(true).text),
          PaddedVarintsRound(
              RenamedRound(WithTicket(downloaded, service.ticket(true).text), "Copier"))}) {
        const auto copied = Submit(client, copy);
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->status, 200) << copied->body;
        EXPECT_EQ(json::parse(copied->body)["id"], json::parse(ada->body)["id"]);
    }
    EXPECT_EQ(Table(client, "?day=" + today).size(), 2u);
    EXPECT_EQ(Table(client, "?limit=100").size(), 5u);

    // Before a daily round: whether a name has played today's, and how it stands.
    const auto played = dealer.Get("/api/v1/daily?name=Ada");
    ASSERT_TRUE(played && played->status == 200);
    const json standing = json::parse(played->body);
    EXPECT_EQ(standing["day"], today);
    EXPECT_EQ(standing["played"]["id"], json::parse(ada->body)["id"]);
    EXPECT_EQ(standing["played"]["score"], json::parse(ada->body)["score"]);
    EXPECT_EQ(standing["played"]["entries"], 2);
    for (const char* query : {"?name=Cy", "?name=Nobody", "?name=", "?name=J%C3%BCrgen"}) {
        const auto notPlayed = dealer.Get(std::string("/api/v1/daily") + query);
        ASSERT_TRUE(notPlayed && notPlayed->status == 200) << query;
        EXPECT_FALSE(json::parse(notPlayed->body).contains("played")) << query;
    }
    for (const char* query : {"?name=Ada&name=Bo", "?name=%20Ada", "?name=Ada%20", "?name=%3Cb%3E",
                              "?name=%FF", "?name=ABCDEFGHIJKLMNOPQRSTU"}) {
        const auto refused = dealer.Get(std::string("/api/v1/daily") + query);
        ASSERT_TRUE(refused) << query;
        EXPECT_EQ(refused->status, 400) << query;
    }

    const auto daily = client.Get("/api/v1/daily");
    ASSERT_TRUE(daily);
    const json answer = json::parse(daily->body);
    EXPECT_FALSE(answer.contains("seed")) << "the day's seed is for ticket holders alone";
    EXPECT_FALSE(answer.contains("played"));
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
        // Every table of every schema, whichever made it.
        transaction.exec("DROP SCHEMA public CASCADE; CREATE SCHEMA public");
        transaction.commit();
    }
    TestedService first({"--postgres", url});
    ServiceProcess second({"--postgres", url});
    auto one = first.client();
    auto two = second.client();
    // Dealt by a third process, taken by the second, sent again to the first.
    const std::vector<uint8_t> round = PlayOnTicket(first.ticket(), "Ada");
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
    TestedService tested;
    ServiceProcess& service = tested.service;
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
    const auto accepted = Submit(client, tested.round("Ada"));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 201);
}

// A body's end told otherwise than by a Content-Length alone or a last chunked coding would
// let a request ride inside another's body: refused, and the connection closed, so that what
// follows is never read as a request.
TEST(ScoreService, TransferCodingsAreTakenAsRfc9112SaysForAServer) {
    ServiceProcess service;
    const std::string smuggled = "0\r\n\r\nGET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const struct {
        const char* what;
        std::string head;
        const char* status;
    } cases[] = {
        {"chunked, then identity", "Transfer-Encoding: chunked, identity\r\n", "400"},
        {"chunked, then a line of gzip",
         "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n", "400"},
        {"chunked twice", "Transfer-Encoding: chunked, chunked\r\n", "400"},
        {"an unknown coding and a length", "Transfer-Encoding: x-unknown\r\nContent-Length: 5\r\n",
         "400"},
        {"a length and chunked", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", "400"},
        {"identity alone", "Transfer-Encoding: identity\r\n", "501"},
        {"gzip, then chunked", "Transfer-Encoding: gzip, chunked\r\n", "501"},
    };
    for (const auto& c : cases) {
        RawConnection connection(service.port());
        connection.send("POST /api/v1/tickets HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.head + "\r\n" +
                        smuggled);
        const std::string answer = connection.answer();
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.what << answer;
        EXPECT_EQ(connection.answer(), "") << c.what << ": the connection stays open";
    }
    RawConnection http10(service.port());
    http10.send("POST /api/v1/tickets HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n" + smuggled);
    EXPECT_EQ(http10.answer().substr(0, 12), "HTTP/1.0 400");
    EXPECT_EQ(http10.answer(), "");

    // Chunked and nothing else is read, and the connection goes on.
    RawConnection chunked(service.port());
    chunked.send("POST /api/v1/tickets HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                 "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n"
                 "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string ticket = chunked.answer();
    EXPECT_EQ(ticket.substr(0, 12), "HTTP/1.1 201") << ticket;
    EXPECT_EQ(chunked.answer().substr(0, 12), "HTTP/1.1 200");
}

TEST(ScoreService, ARecordingIsTakenWhateverItsContentTypeAndAsCurlSendsIt) {
    TestedService tested;
    ServiceProcess& service = tested.service;
    auto client = service.client();
    // curl --data-binary calls its body a form.
    const auto asForm = client.Post("/api/v1/rounds", Body(tested.round("Form")),
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(asForm);
    EXPECT_EQ(asForm->status, 201) << asForm->body;

    // curl also waits for a go-ahead before a body over 1 KiB; the next request then follows on
    // the same connection.
    const std::string round = Body(tested.round("Curl", 1));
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
    // Reads have a bucket of their own, five seconds' worth at once: the table's pages, the
    // day and the health check, whether answered from memory or the database.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Table(client).empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/api/v1/daily")->status, 200);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(client.Get("/healthz")->status, 200);
    for (const char* path :
         {"/api/v1/scores", "/api/v1/scores?limit=7", "/api/v1/daily", "/healthz"}) {
        const auto overRead = client.Get(path);
        ASSERT_TRUE(overRead);
        EXPECT_EQ(overRead->status, 429) << path;
        EXPECT_EQ(overRead->get_header_value("Retry-After"), "1") << path;
    }
}

constexpr char kHealthCheck[] = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

TEST(ScoreService, AClientHoldsAtMostEightConnectionsWhileOthersGetIn) {
    ServiceProcess service;
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 12; ++i)
        connections.push_back(std::make_unique<RawConnection>(service.port(), "127.0.0.2"));
    int answered = 0;
    for (const auto& connection : connections) {
        connection->send(kHealthCheck);
        if (connection->answer().rfind("HTTP/1.1 200", 0) == 0) ++answered;
    }
    EXPECT_EQ(answered, 8);
    RawConnection other(service.port(), "127.0.0.3");
    other.send(kHealthCheck);
    EXPECT_EQ(other.answer().substr(0, 12), "HTTP/1.1 200");
}

// Every place taken: the connection that has waited idle longest is closed to let a new client
// in (one I/O thread, so that the connections' answers, and with them their idle times, come in
// the order they were asked for).
TEST(ScoreService, AtTheConnectionLimitTheConnectionIdleLongestMakesRoom) {
    ServiceProcess service({"--connections", "4", "--io-threads", "1"});
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"}) {
        connections.push_back(std::make_unique<RawConnection>(service.port(), from));
        connections.back()->send(kHealthCheck);
        ASSERT_EQ(connections.back()->answer().substr(0, 12), "HTTP/1.1 200") << from;
    }
    RawConnection newcomer(service.port(), "127.0.0.6");
    newcomer.send(kHealthCheck);
    EXPECT_EQ(newcomer.answer().substr(0, 12), "HTTP/1.1 200");
    EXPECT_TRUE(connections[0]->closedWithin(std::chrono::seconds(4)));
    for (size_t i = 1; i < connections.size(); ++i) {
        connections[i]->send(kHealthCheck);
        EXPECT_EQ(connections[i]->answer().substr(0, 12), "HTTP/1.1 200") << i;
    }
}

// Closed once idle for five seconds, whether after an answer or from the start, and not before.
TEST(ScoreService, AConnectionIdleForFiveSecondsIsClosed) {
    ServiceProcess service;
    RawConnection silent(service.port()), kept(service.port());
    kept.send(kHealthCheck);
    ASSERT_EQ(kept.answer().substr(0, 12), "HTTP/1.1 200");
    const auto answered = std::chrono::steady_clock::now();
    // (A request's deadline, 10 s, would close it too: the bound is below that.)
    EXPECT_TRUE(kept.closedWithin(std::chrono::seconds(8)));
    const double idle =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - answered).count();
    EXPECT_GE(idle, 4.5);
    EXPECT_LT(idle, 8);
    EXPECT_TRUE(silent.closedWithin(std::chrono::seconds(1)));
}

// A few addresses holding more connections than the service has places, idle and opened again
// as soon as it closes them, while another client reads the table at a steady pace on its own
// kept-alive connection: every read answered, none slow (the full tries, longer and larger, are
// scripts/load-scores crowds).
TEST(ScoreService, AFewAddressesHoldingConnectionsCannotShutAnotherClientOut) {
    ServiceProcess service({"--connections", "64"});
    Crowd crowd(service.port(), {.firstHost = 2, .addresses = 16, .perAddress = 12});
    while (crowd.opened() < 16 * 12) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const PacedReads reads =
        ReadAtAPace(service.port(), 200, "/api/v1/scores", 20, std::chrono::milliseconds(100));
    EXPECT_EQ(reads.answered, 20) << reads.failed << " not answered";
    EXPECT_LT(reads.percentile(100), 1000);
    EXPECT_GT(crowd.closedByService(), 16 * 4) << "the crowd's connections over their share";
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
    TestedService tested(
        {"--workers", "1", "--queue", "1", "--rate-limit", "0", "--client-connections", "0"});
    ServiceProcess& service = tested.service;
    constexpr int kSubmissions = 12;
    std::vector<std::vector<uint8_t>> rounds;
    for (int i = 0; i < kSubmissions; ++i)
        rounds.push_back(tested.round("Queue " + std::to_string(i), i % 3));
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
        TestedService withoutToken;
        auto client = withoutToken.client();
        const auto id =
            json::parse(Submit(client, withoutToken.round("Ada"))->body)["id"].get<int64_t>();
        const auto refused = client.Delete("/api/v1/rounds/" + std::to_string(id));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404); // there is no such action
        EXPECT_EQ(Table(client).size(), 1u);
    }
    TestedService service({}, "a-long-secret-token");
    auto client = service.client();
    const IssuedTicket ticket = service.ticket();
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
    // Its recording is gone, and says so: a cache that held it sees it gone within its minute.
    const auto gone = client.Get(path + "/recording");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 410);
    EXPECT_EQ(Refusal(gone).second, "the round was taken off the table");

    // It stays removed: sent again, renamed (another file, the same play), on a fresh ticket, or
    // another round on its ticket, it is refused.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"sent again", round},
        {"renamed", RenamedRound(round, "Ada 2")},
        {"renamed on a fresh ticket",
         WithTicket(RenamedRound(round, "Ada 2"), service.ticket().text)},
        {"another round on its ticket", PlayOnTicket(ticket, "Ada", ShortRound(1))},
    };
    for (const auto& c : cases) {
        const auto [status, error] = Refusal(Submit(client, c.bytes));
        EXPECT_EQ(status, 422) << c.what;
        EXPECT_EQ(error, "the round was taken off the table and is not taken again") << c.what;
    }
    EXPECT_TRUE(Table(client).empty());
}

// A recording is kept by caches a minute at most, and checked again by its tag.
TEST(ScoreService, ARecordingIsCachedBrieflyAndByItsTag) {
    TestedService service;
    auto client = service.client();
    const auto created = Submit(client, service.round("Ada"));
    ASSERT_TRUE(created && created->status == 201);
    const std::string path =
        "/api/v1/rounds/" + json::parse(created->body)["id"].dump() + "/recording";
    const auto recording = client.Get(path);
    ASSERT_TRUE(recording && recording->status == 200);
    EXPECT_EQ(recording->get_header_value("Cache-Control"), "public, max-age=60");
    const std::string etag = recording->get_header_value("ETag");
    EXPECT_EQ(etag.size(), 34u) << etag;
    const auto same = client.Get(path, {{"If-None-Match", etag}});
    ASSERT_TRUE(same);
    EXPECT_EQ(same->status, 304);
    EXPECT_TRUE(same->body.empty());
    EXPECT_EQ(same->get_header_value("ETag"), etag);
    const auto other = client.Get(path, {{"If-None-Match", "\"0123\""}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(other->body, recording->body);
}

// Every ticket is an attempt, and a client holds one seed at a time: tickets asked for
// together carry one seed, a lost one comes back once it is clearly not in play, and a new seed
// comes once the client has sent a round on each of its tickets and a round's time has passed.
// Later moments are seen through processes on the same database whose clocks run ahead.
TEST(ScoreService, EveryTicketIsAnAttemptAndAClientHoldsOneSeedAtATime) {
    TestedService service;
    auto client = service.client();
    ServiceProcess minutesLater({"--db", service.service.database(), "--clock-offset", "150"});
    ServiceProcess fiveMinutesLater({"--db", service.service.database(), "--clock-offset", "300"});
    auto later = minutesLater.client();

    const IssuedTicket first = AskTicket(client), second = AskTicket(client),
                       third = AskTicket(client);
    EXPECT_EQ(second.seed, first.seed);
    EXPECT_EQ(third.seed, first.seed);
    EXPECT_NE(second.text, first.text) << "a second player behind the address";
    EXPECT_NE(third.text, second.text);
    const IssuedTicket daily = AskTicket(client, true);
    EXPECT_NE(daily.seed, first.seed);
    EXPECT_NE(PlayersTicket(service.service.port(), 7).seed, first.seed)
        << "another address, another seed";

    // Two and a half minutes later, none of them sent: the oldest (of one second) comes back
    // as it was.
    const std::string back = AskTicket(later).text;
    EXPECT_TRUE(back == first.text || back == second.text || back == third.text) << back;
    // Each sent, the next ticket brings a new seed.
    for (const auto& [ticket, variant] : {std::pair{first, 0}, {second, 1}, {third, 2}}) {
        const auto sent = Submit(later, PlayOnTicket(ticket, "Ada", ShortRound(variant)));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->status, 201) << sent->body;
    }
    const IssuedTicket next = AskTicket(later);
    EXPECT_NE(next.seed, first.seed);
    // Its round ended with F12 and sent: the seed stays for a round's time.
    auto evenLater = fiveMinutesLater.client();
    ASSERT_EQ(Submit(evenLater, PlayOnTicket(next, "Ada", ShortRound(3)))->status, 201);
    EXPECT_EQ(AskTicket(later).seed, next.seed);

    const auto stats = client.Get("/api/v1/stats");
    ASSERT_TRUE(stats && stats->status == 200);
    const json counts = json::parse(stats->body);
    // Three tickets and the daily one from 127.0.0.1, one from another address, two later (a
    // ticket handed back is no new attempt).
    EXPECT_EQ(counts["allTime"], (json{{"attempts", 7}, {"rounds", 4}}));
    EXPECT_EQ(counts["today"]["day"], Today(client));
    if (Today(later) == Today(client)) { // not across midnight
        EXPECT_EQ(counts["today"], (json{{"day", Today(client)}, {"attempts", 7}, {"rounds", 4}}));
    }
}

// Guessing the token costs a client its tries: after ten wrong ones a minute, every try is
// refused, the right token too (or a guess would learn it was right), while other clients go
// on.
TEST(ScoreService, WrongAdminTokensAreLimitedPerClient) {
    ServiceProcess service({}, "a-long-secret-token");
    auto client = service.client();
    const auto remove = [&](const std::string& token) {
        const auto answer =
            client.Delete("/api/v1/rounds/1", {{"Authorization", "Bearer " + token}});
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(remove("a-long-secret-token"), 404) << "the right one costs nothing";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(remove("guess-" + std::to_string(i)), 403) << i;
    const auto limited = client.Delete("/api/v1/rounds/1", {{"Authorization", "Bearer guess"}});
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_GE(std::stoi(limited->get_header_value("Retry-After")), 1);
    EXPECT_EQ(remove("a-long-secret-token"), 429);

    RawConnection other(service.port(), "127.0.0.2");
    other.send("DELETE /api/v1/rounds/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Authorization: Bearer a-long-secret-token\r\n\r\n");
    const std::string answer = other.answer();
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 404") << answer;
}

// The token comes from its file, as systemd's LoadCredential= hands it over, and from nowhere
// else: the variable of old is wiped from the process's environment, as shown to others in
// /proc, and the token is in none of the service's output.
TEST(ScoreService, TheAdminTokenIsReadFromItsFileAndNeverFromTheEnvironment) {
    setenv("ZANDREL_SCORES_ADMIN_TOKEN", "the-token-of-old", 1);
    ServiceProcess service({}, "the-token-from-its-file");
    unsetenv("ZANDREL_SCORES_ADMIN_TOKEN");
    auto client = service.client();
    const auto remove = [&](const std::string& token) {
        const auto answer =
            client.Delete("/api/v1/rounds/1", {{"Authorization", "Bearer " + token}});
        return answer ? Refusal(answer) : std::make_pair(0, std::string());
    };
    EXPECT_EQ(remove("the-token-from-its-file"), std::make_pair(404, std::string("no such entry")));
    EXPECT_EQ(remove("the-token-of-old").first, 403);

    std::ifstream environFile("/proc/" + std::to_string(service.pid()) + "/environ");
    const std::string environment(std::istreambuf_iterator<char>(environFile), {});
    EXPECT_NE(environment.find("PATH="), std::string::npos) << "the environment was read";
    const std::string said = service.errors();
    EXPECT_NE(said.find("ZANDREL_SCORES_ADMIN_TOKEN is not read any more"), std::string::npos)
        << said;
    for (const char* token : {"the-token-of-old", "the-token-from-its-file"}) {
        EXPECT_EQ(environment.find(token), std::string::npos) << token;
        EXPECT_EQ(said.find(token), std::string::npos) << token;
    }
    service.stop();
    std::string printed;
    for (std::string line; !(line = service.nextLine()).empty();) printed += line;
    EXPECT_EQ(printed.find("the-token"), std::string::npos) << printed;

    // A file that holds nothing: no admin action. One that cannot be read: no service.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() /
                                        ("zandrel-empty-token-" + std::to_string(getpid()));
    std::ofstream(empty) << "\n";
    {
        ServiceProcess withoutAdmin({"--admin-token-file", empty.string()});
        auto other = withoutAdmin.client();
        const auto answer = other.Delete("/api/v1/rounds/1", {{"Authorization", "Bearer x"}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(Refusal(answer), std::make_pair(404, std::string("no such resource")));
    }
    std::filesystem::remove(empty);
    ServiceProcess missing({"--admin-token-file", empty.string()}, "",
                           ServiceProcess::Ready::Started);
    EXPECT_EQ(missing.waitForExit(std::chrono::seconds(30)), 1);
    EXPECT_NE(missing.errors().find("the admin token file " + empty.string() + " cannot be read"),
              std::string::npos)
        << missing.errors();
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
    TestedService tested({"--workers", "1", "--queue", "8"});
    ServiceProcess& service = tested.service;
    std::vector<std::vector<uint8_t>> rounds;
    for (int i = 0; i < 4; ++i) rounds.push_back(tested.round("Stop " + std::to_string(i)));
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, [&service, &rounds, i] {
            auto client = service.client();
            const auto answer = Submit(client, rounds[i]);
            return answer ? answer->status : 0;
        }));
    // The stop comes while the submissions are being checked, one after the other: once the
    // first is answered, however long this machine takes for it, the others wait for the worker.
    const auto longest = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (bool answered = false; !answered && std::chrono::steady_clock::now() < longest;)
        for (auto& answer : answers)
            answered = answered ||
                       answer.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
    EXPECT_EQ(service.stop(), 0);
    int taken = 0;
    for (auto& answer : answers) {
        const int status = answer.get();
        // Every submission the service had taken is answered as if no stop came; one it had
        // not yet taken finds the door closed.
        EXPECT_TRUE(status == 201 || status == 0) << status;
        taken += status == 201;
    }
    EXPECT_GE(taken, 1);
}
