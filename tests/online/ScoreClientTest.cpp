// The desktop game's online client against a small HTTP server on 127.0.0.1 that answers as a
// score service would, or as something else at that address would: every answer that is not
// the API's is an outcome with a reason, never an exception.
#include "online/ScoreClient.h"
#include "online/IsoWeek.h"
#include "online/ServiceClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

using engine::ScoreAnswer;
using Outcome = ScoreAnswer::Outcome;
using engine::TableKind;
using Problem = engine::TableProblem::Kind;

namespace {

// Answers every POST to /api/v1/rounds and /api/v1/tickets, and every GET of the table, the
// daily round and a recording, with `status` and `body` (and a Location header where one is set),
// and keeps what it was sent.
class FakeService {
  public:
    // The order matters: handlers first, then the port, then the thread. bind_to_any_port lets the
    // system pick a free port and returns it here, so FPort is set before the listening thread
    // starts and before a test can call address().
    FakeService() {
        // Runs on the server's thread and reads the fields at the time of the request, so one fake
        // can give a different answer to each call. Nothing locks the fields: a test sets them
        // before it calls the client and reads them after the call has returned, not while a
        // request is under way.
        const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
            received = request.body;
            receivedType = request.get_header_value("Content-Type");
            // httplib has already decoded the percent escapes of the query, so this holds the
            // name's plain bytes. A request without a name leaves it empty, which also clears the
            // one before.
            receivedName = request.has_param("name") ? request.get_param_value("name") : "";
            response.status = status;
            // Sent with whatever status is set, for as long as location is not empty; a test that
            // sets it gets the header on its later answers too.
            if (!location.empty()) response.set_header("Location", location);
            response.set_content(body, contentType);
        };
        FServer.Post("/api/v1/rounds", answer);
        FServer.Post("/api/v1/tickets", answer);
        // Takes answer by copy, because the handlers outlive this constructor, where answer is a
        // local. The copy still works on the same fields, since it holds nothing but this.
        const auto read = [this, answer](const httplib::Request& request,
                                         httplib::Response& response) {
            // The raw path with its query, not decoded, so a test can check the exact parameters
            // and their order. POST requests leave it alone.
            target = request.target;
            answer(request, response);
        };
        FServer.Get("/api/v1/scores", read);
        FServer.Get("/api/v1/daily", read);
        // Matches digits alone as the id; a path with any other id has no handler here, and
        // httplib answers it with a 404 of its own.
        FServer.Get(R"(/api/v1/rounds/\d+/recording)", read);
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        // Connections wait in the bound socket's queue meanwhile; stop() needs the loop running.
        while (!FServer.is_running()) std::this_thread::yield();
    }
    // stop() makes listen_after_bind() return, which ends the thread. Without it join() would wait
    // forever, and without join() the destructor of a thread still running would end the whole
    // process.
    ~FakeService() {
        FServer.stop();
        FThread.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(FPort); }

    // The status of an accepted POST; the tests that read with GET set 200 first.
    int status = 201;
    std::string body;
    std::string contentType = "application/json";
    std::string location;
    std::string received, receivedType, receivedName;
    std::string target; // of the last GET

  private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
};

} // namespace

// One service for the whole test, its fields changed between the calls. The redirect comes last
// because the location it sets would go out with any answer after it.
TEST(ScoreClient, ReadsEveryAnswerOfTheService) {
    struct Case {
        int status;
        std::string body;
        Outcome outcome;
        // 0 in the rows where the round got no place.
        int rank;
        // Empty for a round on the table; otherwise the exact text expected, with the HTTP status
        // in it where the service gave no usable words of its own.
        std::string reason;
    };
    // The status alone does not decide: 200 and 201 need a whole-number rank and score, and 422
    // needs its error as a string. A rank of "1", 1.5 or 99999999999 (more than 32 bits hold)
    // makes the answer not understood. 429 and 503 are busy whatever their body, so the error text
    // "too many" is not passed on.
    const Case cases[] = {
        {201, R"({"id":7,"name":"Ada","score":560,"rank":3})", Outcome::OnTheTable, 3, ""},
        {201,
         R"({"id":7,"name":"Ada","score":560,"rank":3,)"
         R"("daily":{"day":"2026-12-16","rank":2,"entries":41,"score":600,"first":false}})",
         Outcome::OnTheTable, 3, ""},
        {200, R"({"id":7,"name":"Ada","score":560,"rank":4})", Outcome::OnTheTable, 4, ""},
        {422, R"({"error":"the round does not verify: its checksum does not match"})",
         Outcome::Refused, 0, "the round does not verify: its checksum does not match"},
        {413, R"({"error":"a recording is at most 64 KiB"})", Outcome::Refused, 0,
         "a recording is at most 64 KiB"},
        {429, R"({"error":"too many"})", Outcome::Busy, 0, "busy (HTTP 429)"},
        {503, "", Outcome::Busy, 0, "busy (HTTP 503)"},
        // Not a score service: a web server's page, a proxy's error, a broken answer.
        {404, "<html>Not Found</html>", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 404)"},
        {422, "<html>?</html>", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 422)"},
        {201, R"({"id":7})", Outcome::NotUnderstood, 0, "not a score service's answer (HTTP 201)"},
        {201, R"({"id":7,"name":"Ada","score":560,"rank":"1"})", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 201)"},
        {201, R"({"id":7,"name":"Ada","score":"560","rank":1})", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 201)"},
        {201, R"({"rank":1.5,"score":560})", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 201)"},
        {201, R"({"rank":99999999999,"score":560})", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 201)"},
        {200, R"([1,2,3])", Outcome::NotUnderstood, 0, "not a score service's answer (HTTP 200)"},
        {200, "<html>Welcome</html>", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 200)"},
        {500, R"({"error":"boom"})", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 500)"},
        {422, R"({"error":7})", Outcome::NotUnderstood, 0,
         "not a score service's answer (HTTP 422)"},
        // The one refusal the client keeps apart: a round of another version of the game.
        {422, R"({"error":"the round does not verify: another version","gameVersion":"2.0.0"})",
         Outcome::OtherVersion, 0,
         "the service plays version 2.0.0: the round does not verify: another version"},
    };
    FakeService service;
    // The zero byte in the middle is there on purpose: a client that treated the recording as a C
    // string would send four bytes instead of seven, and the comparison with received would fail.
    const std::vector<uint8_t> recording = {'Z', 'N', 'D', 'L', 0, 1, 2};
    for (const Case& c : cases) {
        service.status = c.status;
        service.body = c.body;
        const ScoreAnswer answer = online::MakeScoreClient(service.address())->submit(recording);
        EXPECT_EQ(answer.outcome, c.outcome) << c.status << " " << c.body;
        EXPECT_EQ(answer.rank, c.rank) << c.body;
        EXPECT_EQ(answer.reason, c.reason) << c.body;
        EXPECT_EQ(service.received, std::string(recording.begin(), recording.end()));
    }
    // A daily round's standing of the day, read only where it is whole.
    service.status = 201;
    // The expected values stand in the order score, rank, entries. A rank must lie between 1 and
    // entries, so 0 and 42 of 41 are dropped, and a missing score or a rank in quotes drops the
    // standing as a whole rather than in part.
    const struct {
        std::string daily;
        engine::DayStanding today;
    } days[] = {
        {R"({"day":"2026-12-16","rank":2,"entries":41,"score":600,"first":false})", {600, 2, 41}},
        {R"({"rank":2,"entries":41})", {}},
        {R"({"rank":0,"entries":41,"score":1})", {}},
        {R"({"rank":42,"entries":41,"score":1})", {}},
        {R"({"rank":"2","entries":41,"score":1})", {}},
        {R"(7)", {}},
    };
    for (const auto& day : days) {
        // The row is pasted in as raw JSON, so the last one gives "daily":7, a number where an
        // object belongs. A bad standing costs only itself: the round is still on the table at
        // rank 3.
        service.body = R"({"id":7,"name":"Ada","score":560,"rank":3,"daily":)" + day.daily + "}";
        const ScoreAnswer answer = online::MakeScoreClient(service.address())->submit(recording);
        EXPECT_EQ(answer.outcome, Outcome::OnTheTable) << day.daily;
        EXPECT_EQ(answer.rank, 3) << day.daily;
        EXPECT_EQ(answer.today.rank, day.today.rank) << day.daily;
        EXPECT_EQ(answer.today.entries, day.today.entries) << day.daily;
        EXPECT_EQ(answer.today.score, day.today.score) << day.daily;
    }
    // The table's size, read only where it is a whole number that holds the rank.
    const std::pair<const char*, int32_t> sizes[] = {
        {R"(,"size":41207)", 41207}, {R"(,"size":3)", 3},   {"", 0},
        {R"(,"size":2)", 0},         {R"(,"size":"9")", 0}, {R"(,"size":99999999999)", 0},
        {R"(,"size":4.5)", 0},
    };
    // The rank is 3 in every row, so a size of 3 is the smallest that is taken; 2 could not hold
    // the rank and reads as 0, the same as no size at all. 99999999999 does not fit the 32-bit
    // count and gives 0 too.
    for (const auto& [size, entries] : sizes) {
        service.body = std::string(R"({"id":7,"name":"Ada","score":560,"rank":3)") + size + "}";
        const ScoreAnswer answer = online::MakeScoreClient(service.address())->submit(recording);
        EXPECT_EQ(answer.outcome, Outcome::OnTheTable) << size;
        EXPECT_EQ(answer.rank, 3) << size;
        EXPECT_EQ(answer.entries, entries) << size;
    }

    // The address may end in a slash, or lead to the service under a path of its own. An entry
    // on the table names its share page, beside the API.
    service.status = 201;
    service.body = R"({"id":1,"name":"Bo","score":1,"rank":1})";
    // The slash at the end must not be doubled: the page expected is the address, one slash, then
    // r/1, with the id taken from the answer.
    const ScoreAnswer slash = online::MakeScoreClient(service.address() + "/")->submit(recording);
    EXPECT_EQ(slash.rank, 1);
    EXPECT_EQ(slash.page, service.address() + "/r/1");
    service.body = R"({"id":-1,"name":"Bo","score":1,"rank":1})";
    EXPECT_EQ(online::MakeScoreClient(service.address())->submit(recording).page, "")
        << "no page for an id that is none";

    // A redirect is not followed: a score service never sends one.
    service.status = 302;
    service.body = "";
    // Nothing is served at this path. A client that followed the redirect would meet a 404 there,
    // and the reason checked below would name 404 instead of 302.
    service.location = service.address() + "/elsewhere";
    const ScoreAnswer redirected = online::MakeScoreClient(service.address())->submit(recording);
    EXPECT_EQ(redirected.outcome, Outcome::NotUnderstood);
    EXPECT_EQ(redirected.reason, "not a score service's answer (HTTP 302)");
}

// The same client asks throughout, so an answer it refuses must not stop it from asking again. A
// normal ticket is asked for with an empty JSON object, the day's with daily set to true.
TEST(ScoreClient, AsksForTicketsAndReadsOnlyTheApisAnswer) {
    FakeService service;
    const auto client = online::MakeScoreClient(service.address());
    std::string why;
    service.status = 201;
    // The seed is above 2147483647, the largest signed 32-bit number, so it comes through whole
    // only if it is read as unsigned.
    service.body = R"({"ticket":"01ab","seed":4294967294,"expires":"2026-12-15T20:30:00Z"})";
    std::optional<engine::Ticket> ticket = client->ticket(false, why);
    ASSERT_TRUE(ticket) << why;
    EXPECT_EQ(ticket->text, "01ab");
    EXPECT_EQ(ticket->seed, 4294967294u);
    // No day in the answer leaves the field empty, which is how a normal ticket differs from a
    // daily one.
    EXPECT_EQ(ticket->day, "");
    EXPECT_EQ(service.received, "{}");
    EXPECT_EQ(service.receivedType, "application/json");

    service.body = R"({"ticket":"02cd","seed":7,"expires":"x","day":"2026-12-15"})";
    ticket = client->ticket(true, why);
    ASSERT_TRUE(ticket) << why;
    EXPECT_EQ(ticket->day, "2026-12-15");
    EXPECT_EQ(service.received, R"({"daily":true})");

    // Unlike a sent round, a ticket needs status 201: the 200 row has a good body and is still
    // refused. The seed must fit 32 bits unsigned, so 4294967296, one past the largest, fails as
    // -7 does. The text must be a string that is not empty, has no space and is not 2000
    // characters long, and a day of the wrong type refuses the whole ticket.
    const struct {
        int status;
        std::string body;
        std::string why;
    } refusals[] = {
        {429, R"({"error":"too many"})", "busy (HTTP 429)"},
        {503, "", "busy (HTTP 503)"},
        {500, "", "not a score service's answer (HTTP 500)"},
        {404, "<html>Not Found</html>", "not a score service's answer (HTTP 404)"},
        {200, R"({"ticket":"01ab","seed":7})", "not a score service's answer (HTTP 200)"},
        {201, R"({"ticket":"01ab","seed":"7"})", "not a score service's answer (HTTP 201)"},
        {201, R"({"ticket":"01ab","seed":-7})", "not a score service's answer (HTTP 201)"},
        {201, R"({"ticket":"01ab","seed":4294967296})", "not a score service's answer (HTTP 201)"},
        {201, R"({"ticket":"","seed":7})", "not a score service's answer (HTTP 201)"},
        {201, R"({"ticket":"a b","seed":7})", "not a score service's answer (HTTP 201)"},
        {201, R"({"ticket":7,"seed":7})", "not a score service's answer (HTTP 201)"},
        {201, R"({"seed":7})", "not a score service's answer (HTTP 201)"},
        {201, R"({"ticket":"01ab","seed":7,"day":1})", "not a score service's answer (HTTP 201)"},
        {201, "{\"ticket\":\"" + std::string(2000, 'a') + "\",\"seed\":7}",
         "not a score service's answer (HTTP 201)"},
    };
    for (const auto& refusal : refusals) {
        service.status = refusal.status;
        service.body = refusal.body;
        // Cleared so that the text left by the row before cannot pass for this one's.
        why.clear();
        EXPECT_FALSE(client->ticket(false, why)) << refusal.body;
        EXPECT_EQ(why, refusal.why) << refusal.body;
    }
}

TEST(ScoreClient, NoServiceAtTheAddressIsUnreachable) {
    int closedPort = 0;
    {
        // Started and stopped at once, just to learn a port that was free a moment ago and that
        // nobody listens on any more.
        FakeService gone;
        closedPort = std::stoi(gone.address().substr(gone.address().rfind(':') + 1));
    }
    for (const std::string& address :
         {"http://127.0.0.1:" + std::to_string(closedPort), std::string("ftp://127.0.0.1/"),
          std::string("not an address")}) {
        // Making a client from a wrong scheme or from text that is no address does not fail; the
        // trouble shows as a reason once something is asked of it.
        const auto client = online::MakeScoreClient(address);
        const ScoreAnswer answer = client->submit({1, 2, 3});
        EXPECT_EQ(answer.outcome, Outcome::Unreachable) << address;
        EXPECT_FALSE(answer.reason.empty()) << address;
        std::string why;
        EXPECT_FALSE(client->ticket(false, why)) << address;
        EXPECT_FALSE(why.empty()) << address;
    }
}

// Whether a name has played today's round: asked with the name in UTF-8 in the query, and read
// only from the API's answer.
TEST(ScoreClient, AsksWhetherANameHasPlayedToday) {
    using State = engine::StandingRequest::State;
    FakeService service;
    const auto client = online::MakeScoreClient(service.address());
    // The expected standing is in the order score, rank, entries. A day without "played" means not
    // played yet, but a "played" that lacks its rank, or an answer without its day, is a failure:
    // a broken answer must not be taken for a name that still has its round to play.
    const struct {
        int status;
        std::string body;
        State state;
        engine::DayStanding standing;
    } cases[] = {
        {200,
         R"({"day":"2026-12-16","ends":"x","played":{"id":1,"score":560,"rank":3,"entries":41}})",
         State::Played,
         {560, 3, 41}},
        {200, R"({"day":"2026-12-16","ends":"x"})", State::NotPlayed, {}},
        {200, R"({"day":"2026-12-16","played":{"score":560}})", State::Failed, {}},
        {200, R"({"played":{"score":560,"rank":3,"entries":41}})", State::Failed, {}},
        {400, R"({"error":"name must be given once"})", State::Failed, {}},
        {404, "<html>Not Found</html>", State::Failed, {}},
        {200, "<html>Welcome</html>", State::Failed, {}},
    };
    for (const auto& c : cases) {
        service.status = c.status;
        service.body = c.body;
        engine::DayStanding standing;
        // The game's names are Windows-1252, one byte for each letter, and go out as UTF-8. The &
        // has to be escaped, or the query would end the name there and the service would see it
        // cut short.
        EXPECT_EQ(client->standing("J\xFCrgen M\xFC\xDF & Co", standing), c.state) << c.body;
        EXPECT_EQ(service.receivedName, "J\u00FCrgen M\u00FC\u00DF & Co") << c.body;
        // What the other states leave in standing is not checked, so a caller should read it only
        // after Played.
        if (c.state == State::Played) {
            EXPECT_EQ(standing.score, c.standing.score);
            EXPECT_EQ(standing.rank, c.standing.rank);
            EXPECT_EQ(standing.entries, c.standing.entries);
        }
    }
    // Letters and ~._- stay as they are. A space becomes %20, not +, and a letter beyond ASCII is
    // escaped byte by byte, so the two bytes of ü give %C3%BC.
    EXPECT_EQ(online::QueryText("a b+&=%/\xC3\xBC~._-"), "a%20b%2B%26%3D%25%2F%C3%BC~._-");

    int closedPort = 0;
    {
        FakeService gone;
        closedPort = std::stoi(gone.address().substr(gone.address().rfind(':') + 1));
    }
    engine::DayStanding standing;
    // With nobody listening the question fails; it does not come back as not played.
    EXPECT_EQ(online::MakeScoreClient("http://127.0.0.1:" + std::to_string(closedPort))
                  ->standing("Ada", standing),
              State::Failed);
}

TEST(ScoreClient, ReadsTheTablesPagesAndOnlyTheApisAnswer) {
    FakeService service;
    const auto client = online::MakeScoreClient(service.address());
    engine::TableProblem problem;
    service.status = 200;
    // The first name holds a JSON escape, which has to end up as the single byte FC. The second
    // entry has neither a date nor a watched count, and both may be missing.
    service.body = R"({"scores":[)"
                   R"({"rank":11,"name":"J\u00fcrgen","score":900,"date":"x","id":4,"watched":3},)"
                   R"({"rank":12,"name":"Bo","score":800,"id":9}],"size":30})";
    std::optional<engine::TablePage> page =
        client->page(TableKind::Today, "2026-12-16", 10, 10, problem);
    ASSERT_TRUE(page) << problem.why;
    EXPECT_EQ(service.target, "/api/v1/scores?limit=10&offset=10&day=2026-12-16");
    EXPECT_EQ(page->kind, TableKind::Today);
    EXPECT_EQ(page->period, "2026-12-16");
    EXPECT_EQ(page->offset, 10);
    // The size counts the whole table, not this page, which holds two entries.
    EXPECT_EQ(page->size, 30);
    ASSERT_EQ(page->entries.size(), 2u);
    EXPECT_EQ(page->entries[0].name, "J\xFCrgen") << "in Windows-1252, as the game draws names";
    EXPECT_EQ(page->entries[0].rank, 11);
    EXPECT_EQ(page->entries[0].id, 4);
    EXPECT_EQ(page->entries[0].watched, 3);
    // -1 keeps a service that does not count apart from an entry nobody has watched, which has 0.
    EXPECT_EQ(page->entries[1].watched, -1) << "not given";
    // The body is still the one above, with the date "x" in one entry and none in the other. Dates
    // that cannot be read do not speak against a week's table; only a readable one outside the
    // week does.
    ASSERT_TRUE(client->page(TableKind::Week, "2026-W51", 0, 10, problem));
    EXPECT_EQ(service.target, "/api/v1/scores?limit=10&offset=0&week=2026-W51");
    // An empty table is a proper answer, not a problem.
    service.body = R"({"scores":[]})";
    page = client->page(TableKind::Whole, "", 0, 10, problem);
    ASSERT_TRUE(page);
    EXPECT_EQ(service.target, "/api/v1/scores?limit=10&offset=0");
    EXPECT_EQ(page->size, -1) << "not given";

    // NotKept says that the service has no such table (400 and 404); Unreachable covers the rest,
    // from a server error to JSON of the wrong shape. One bad entry refuses the page: an id of 0,
    // a rank in quotes, or a watched count of -1, which is this client's own sign for a count not
    // given.
    const struct {
        int status;
        std::string body;
        Problem kind;
    } refusals[] = {
        // A service without the week's table refuses the question.
        {400, R"({"error":"week is not a parameter"})", Problem::NotKept},
        {404, "<html>Not Found</html>", Problem::NotKept},
        {503, "", Problem::Unreachable},
        {500, R"({"error":"boom"})", Problem::Unreachable},
        {200, R"([1,2])", Problem::Unreachable},
        {200, R"({"scores":{}})", Problem::Unreachable},
        {200, R"({"scores":[{"rank":"1","name":"A","score":1,"id":1}]})", Problem::Unreachable},
        {200, R"({"scores":[{"rank":1,"name":"A","score":1,"id":0}]})", Problem::Unreachable},
        {200, R"({"scores":[{"rank":1,"name":"A","score":1,"id":1,"watched":-1}]})",
         Problem::Unreachable},
        {200, R"({"scores":[{"rank":1,"name":7,"score":1,"id":1}]})", Problem::Unreachable},
    };
    // A service that knows no week's table answers with the whole one: this week's rounds (and
    // one sent in the half hour after, on a ticket of its last minutes) make a week's table; a
    // round of another week shows it is none.
    service.status = 200;
    // Week 51 runs from Monday 2026-12-14 to Monday 2026-12-21, both at 00:00 UTC. The first entry
    // is from its very first second, the second from the last second of the half hour allowed
    // after its end.
    service.body =
        R"({"scores":[{"rank":1,"name":"A","score":9,"id":1,"date":"2026-12-14T00:00:00Z"},)"
        R"({"rank":2,"name":"B","score":8,"id":2,"date":"2026-12-21T00:29:59Z"}]})";
    EXPECT_TRUE(client->page(TableKind::Week, "2026-W51", 0, 10, problem)) << problem.why;
    // One second before the week, the first second past the half hour, and a day in December a
    // year earlier, which a check without the year would let through.
    for (const char* date :
         {"2026-12-13T23:59:59Z", "2026-12-21T00:30:00Z", "2025-12-16T12:00:00Z"}) {
        service.body = std::string(R"({"scores":[{"rank":1,"name":"A","score":9,"id":1,"date":")") +
                       date + R"("}]})";
        EXPECT_FALSE(client->page(TableKind::Week, "2026-W51", 0, 10, problem)) << date;
        EXPECT_EQ(problem.kind, Problem::NotKept) << date;
        // The same body is good as the whole table, which shows that the date was the reason for
        // the refusal.
        EXPECT_TRUE(client->page(TableKind::Whole, "", 0, 10, problem)) << date;
    }

    for (const auto& refusal : refusals) {
        service.status = refusal.status;
        service.body = refusal.body;
        // Asked for a week's table, since that is the one a service may not keep.
        EXPECT_FALSE(client->page(TableKind::Week, "2026-W51", 0, 10, problem)) << refusal.body;
        EXPECT_EQ(problem.kind, refusal.kind) << refusal.body;
        EXPECT_FALSE(problem.why.empty()) << refusal.body;
    }
}

TEST(ScoreClient, ReadsTodayAndAnEntrysRecording) {
    FakeService service;
    const auto client = online::MakeScoreClient(service.address());
    std::string why;
    service.status = 200;
    service.body = R"({"day":"2026-12-16","ends":"2026-12-17T00:00:00Z"})";
    EXPECT_EQ(client->today(why), "2026-12-16");
    EXPECT_EQ(service.target, "/api/v1/daily");
    // The right shape but no such month: the day is checked against the calendar, not just for its
    // digits and dashes.
    service.body = R"({"day":"2026-13-01"})";
    EXPECT_FALSE(client->today(why));
    EXPECT_FALSE(why.empty());

    engine::TableProblem problem;
    service.contentType = "application/octet-stream";
    // The length is given because the bytes hold a zero: without it the string would end after
    // ZNDL.
    service.body = std::string("ZNDL\0\x01", 6);
    EXPECT_EQ(client->recording(17, problem), (std::vector<uint8_t>{'Z', 'N', 'D', 'L', 0, 1}));
    EXPECT_EQ(service.target, "/api/v1/rounds/17/recording");
    // The body is still the good recording from above, so it is the status that decides here and
    // in the 500 below.
    service.status = 404;
    EXPECT_FALSE(client->recording(17, problem));
    EXPECT_EQ(problem.kind, Problem::NotKept);
    service.status = 500;
    EXPECT_FALSE(client->recording(17, problem));
    EXPECT_EQ(problem.kind, Problem::Unreachable);
    // More than any recording: cut off, not kept.
    service.status = 200;
    // 1048577 bytes, one more than 1 MiB. The caller gets no recording at all rather than the
    // first part of one.
    service.body = std::string((1 << 20) + 1, 'x');
    EXPECT_FALSE(client->recording(17, problem));
    EXPECT_EQ(problem.kind, Problem::Unreachable);
}

TEST(ScoreClient, TheWeeksTableIsNamedByTheIsoWeekOfToday) {
    // An ISO week belongs to the year that holds its Thursday. 2021-01-03 is a Sunday whose
    // Thursday was 2020-12-31, hence 2020-W53; 2024-12-30 is a Monday whose Thursday is
    // 2025-01-02, hence 2025-W01. A day that does not exist, such as 2023-02-29, or text of
    // another shape gives an empty string.
    const std::pair<const char*, const char*> weeks[] = {
        {"2026-12-16", "2026-W51"},
        {"2026-01-01", "2026-W01"}, // a Thursday: the year's first week
        {"2027-01-01", "2026-W53"}, // a Friday: the year before's last
        {"2024-12-30", "2025-W01"}, // a Monday of the next year's first
        {"2021-01-03", "2020-W53"},
        {"2024-02-29", "2024-W09"}, // a Sunday; a leap day
        {"2025-12-29", "2026-W01"},
        {"2023-01-01", "2022-W52"},
        {"2023-02-29", ""},
        {"2026-12-1", ""},
        {"2026-12-16x", ""},
        {"26-12-2016", ""},
        {"", ""},
    };
    for (const auto& [day, week] : weeks) EXPECT_EQ(online::IsoWeek(day), week) << day;

    // From Monday to Monday, UTC.
    const auto days = [](int64_t count) { return count * 86400; };
    // Seconds since 1970-01-01, written as days: 2026-12-14 is day 20801, and the span ends seven
    // days later, where the next week starts.
    EXPECT_EQ(online::WeekSpan("2026-W51"), std::pair(days(20801), days(20808))); // 2026-12-14
    // The first week of 2026 starts in the year before, because its Thursday is 2026-01-01.
    EXPECT_EQ(online::WeekSpan("2026-W01"), std::pair(days(20451), days(20458))); // 2025-12-29
    // 2026 begins on a Thursday and so has 53 weeks. 2027 has 52, which is why its week 53 is
    // among the refused names below.
    EXPECT_EQ(online::WeekSpan("2026-W53"), std::pair(days(20815), days(20822))); // 2026-12-28
    // A week the year does not have, week 0, a missing W, a week of one digit, and nothing at all.
    for (const char* bad : {"2027-W53", "2026-W00", "2026-51", "2026-W5", ""})
        EXPECT_FALSE(online::WeekSpan(bad)) << bad;
    // One day, then 1 hour, 2 minutes and 3 seconds: 3600 + 120 + 3 = 3723.
    EXPECT_EQ(online::SecondsOfTime("1970-01-02T01:02:03Z"), 86400 + 3723);
    // The T and the closing Z are required, 30 February is no day, and the hours end at 23.
    for (const char* bad : {"1970-01-02 01:02:03Z", "1970-01-02T01:02:03", "1970-02-30T00:00:00Z",
                            "1970-01-02T24:00:00Z"})
        EXPECT_FALSE(online::SecondsOfTime(bad)) << bad;
}
