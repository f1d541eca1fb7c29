#include "CrowdTries.h"

#include "Crowds.h"

#include <cstdio>
#include <string>
#include <thread>

namespace scores_testing {
namespace {

using namespace std::chrono_literals;

constexpr int kReaderHost = 250; // 127.0.0.250: none of the crowds' addresses
constexpr auto kReadPeriod = 200ms;
constexpr double kLeastAnswered = 0.99;
constexpr double kMostP99Ms = 50;
// The crowd's connections are all tried before the reader begins, within this long.
constexpr auto kLongestGathering = 10s;

struct Try {
    const char* what;
    Crowd::Plan plan;
};

const Try kTries[] = {
    {"kept alive: 16 addresses, 63 connections each, a GET /api/v1/daily every 8 s on each",
     {.firstHost = 2,
      .addresses = 16,
      .perAddress = 63,
      .requestEvery = 8s,
      .request = "GET /api/v1/daily HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"}},
    {"idle: 16 addresses, 63 connections each",
     {.firstHost = 2, .addresses = 16, .perAddress = 63}},
    {"idle: 3,000 connections from 100 addresses",
     {.firstHost = 2, .addresses = 100, .perAddress = 30}},
    {"idle at the limit: 160 addresses, 8 connections each (1,280, more than the service's places)",
     {.firstHost = 2, .addresses = 160, .perAddress = 8}},
};

bool RunTry(int port, const Try& attempt, int seconds) {
    const int size = attempt.plan.addresses * attempt.plan.perAddress;
    Crowd crowd(port, attempt.plan);
    const auto gathering = std::chrono::steady_clock::now();
    while (crowd.opened() < size &&
           std::chrono::steady_clock::now() - gathering < kLongestGathering)
        std::this_thread::sleep_for(10ms);
    const int reads = static_cast<int>(seconds * (1s / kReadPeriod));
    const PacedReads read =
        ReadAtAPace(port, kReaderHost, "/api/v1/scores?limit=10", reads, kReadPeriod);
    std::printf("crowd, %s (each opened again as soon as the service closes it), for %d s:\n"
                "  the crowd opened %d connections, the service closed %d of them;\n"
                "  a reader from 127.0.0.%d, 5 reads a second: %d of %d answered on %d "
                "connections, p50 %.2f ms, p99 %.2f ms, max %.1f ms\n",
                attempt.what, seconds, crowd.opened(), crowd.closedByService(), kReaderHost,
                read.answered, reads, read.connections, read.percentile(50), read.percentile(99),
                read.percentile(100));
    const bool ok = read.answered >= kLeastAnswered * reads && read.percentile(99) <= kMostP99Ms;
    if (!ok)
        std::printf("FAILED: the reader was not answered 99%% of the time within a p99 of %.0f "
                    "ms\n",
                    kMostP99Ms);
    return ok;
}

} // namespace

bool CrowdTries(int port, int seconds) {
    RaiseFileLimit();
    bool ok = true;
    for (const Try& attempt : kTries) ok = RunTry(port, attempt, seconds) && ok;
    return ok;
}

} // namespace scores_testing
