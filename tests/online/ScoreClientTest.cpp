// The desktop game's online client against a small HTTP server on 127.0.0.1 that answers as a
// score service would, or as something else at that address would.
#include "online/ScoreClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

using online::ScoreAnswer;
using Outcome = ScoreAnswer::Outcome;

namespace {

// Answers every POST to /api/v1/rounds with `status` and `body`, and keeps what it was sent.
class FakeService {
  public:
    FakeService() {
        FServer.Post("/api/v1/rounds",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         received = request.body;
                         response.status = status;
                         response.set_content(body, contentType);
                     });
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        // Connections wait in the bound socket's queue meanwhile; stop() needs the loop running.
        while (!FServer.is_running()) std::this_thread::yield();
    }
    ~FakeService() {
        FServer.stop();
        FThread.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(FPort); }

    int status = 201;
    std::string body;
    std::string contentType = "application/json";
    std::string received;

  private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
};

} // namespace

TEST(ScoreClient, ReadsEveryAnswerOfTheService) {
    struct Case {
        int status;
        std::string body;
        Outcome outcome;
        int rank;
        std::string reason;
    };
    const Case cases[] = {
        {201, R"({"id":7,"name":"Ada","score":560,"rank":3})", Outcome::OnTheTable, 3, ""},
        {200, R"({"id":7,"name":"Ada","score":560,"rank":4})", Outcome::OnTheTable, 4, ""},
        {422, R"({"error":"the round does not verify: its checksum does not match"})",
         Outcome::Refused, 0, "the round does not verify: its checksum does not match"},
        {413, R"({"error":"a recording is at most 64 KiB"})", Outcome::Refused, 0,
         "a recording is at most 64 KiB"},
        {429, R"({"error":"too many"})", Outcome::Busy, 0, "busy (HTTP 429)"},
        {503, "", Outcome::Busy, 0, "busy (HTTP 503)"},
        // Not a score service: a web server's page, a proxy's error, a broken answer.
        {404, "<html>Not Found</html>", Outcome::Unreachable, 0,
         "not a score service's answer (HTTP 404)"},
        {422, "<html>?</html>", Outcome::Unreachable, 0, "not a score service's answer (HTTP 422)"},
        {201, R"({"id":7})", Outcome::Unreachable, 0, "not a score service's answer (HTTP 201)"},
    };
    FakeService service;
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
    // The address may end in a slash, or lead to the service under a path of its own.
    service.status = 201;
    service.body = R"({"id":1,"name":"Bo","score":1,"rank":1})";
    EXPECT_EQ(online::MakeScoreClient(service.address() + "/")->submit(recording).rank, 1);
}

TEST(ScoreClient, NoServiceAtTheAddressIsUnreachable) {
    int closedPort = 0;
    {
        FakeService gone;
        closedPort = std::stoi(gone.address().substr(gone.address().rfind(':') + 1));
    }
    for (const std::string& address :
         {"http://127.0.0.1:" + std::to_string(closedPort), std::string("ftp://127.0.0.1/"),
          std::string("not an address")}) {
        const ScoreAnswer answer = online::MakeScoreClient(address)->submit({1, 2, 3});
        EXPECT_EQ(answer.outcome, Outcome::Unreachable) << address;
        EXPECT_FALSE(answer.reason.empty()) << address;
    }
}
