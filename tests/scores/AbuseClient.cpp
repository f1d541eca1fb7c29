// zandrel-scores-abuse: the score service under abuse (scripts/load-scores), on loopback only,
// bounded in count and time.
//
//   zandrel-scores-abuse crowds PORT [SECONDS]
//     Four crowds try to hold every connection of the service, each opening again every
//     connection the service closes, while a reader from 127.0.0.250 reads the table's first
//     page five times a second on a kept-alive connection for SECONDS (20) each: 16 addresses
//     with 63 connections each that send a GET /api/v1/daily every 8 s; the same, idle; 3,000
//     idle connections from 100 addresses; 1,280 idle from 160 addresses, more than the
//     service's 1,000 places (tests/scores/CrowdTries.cpp). Exit 1 when the reader is answered
//     less than 99% of the time or its p99 passes 50 ms in any of them.
//   zandrel-scores-abuse PORT VALID HOSTILE [SECONDS]
//     Reads the table's first page from 127.0.0.1 on one kept-alive connection throughout:
//     first alone for 2 s, then while
//     1. for SECONDS (12), 200 connections from 127.0.0.2 ... 127.0.0.201 each send a byte of a
//        request a second, and 200 more from the same addresses send nothing (any of them the
//        service closes is opened again); halfway, the round VALID is sent from 127.0.0.1 and
//        must be taken;
//     2. the recording HOSTILE is sent 100 times, from 10 connections at once (again after a
//        503), and must be refused every time.
//     Prints the reads' latency in each part (the second: from the first post until 2 s after
//     it, or the last answer). Exit 1 when a part makes the reads' p99 pass 50 ms, or a
//     submission is answered otherwise than it must be.
#include "CrowdTries.h"
#include "Crowds.h"
#include "Latencies.h"

#include <httplib.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using scores_testing::ClosedByService;
using scores_testing::ConnectFrom;
using scores_testing::Latencies;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSlowAddresses = 200;
constexpr int kHostilePosts = 100;
constexpr int kHostileSenders = 10;
constexpr auto kAfterHostilePosts = std::chrono::seconds(2);
constexpr double kMostReadP99Ms = 50;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the table over and over on one kept-alive connection, each read into the part it
// falls in.
class Reader {
  public:
    explicit Reader(int port) : FThread([this, port] { run(port); }) {}
    ~Reader() {
        FRunning = false;
        FThread.join();
    }
    // Where the next reads' latencies go; nowhere for nullptr.
    void into(Latencies* part) { FPart = part; }
    int failures() const { return FFailures; }

  private:
    void run(int port) {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(10);
        while (FRunning) {
            const auto sent = Clock::now();
            const auto answer = client.Get("/api/v1/scores?limit=10");
            if (!answer || answer->status != 200)
                ++FFailures;
            else if (Latencies* part = FPart)
                part->add(Clock::now() - sent);
        }
    }

    std::atomic<bool> FRunning{true};
    std::atomic<Latencies*> FPart{nullptr};
    std::atomic<int> FFailures{0};
    std::thread FThread; // last: it runs on the members above
};

bool Report(const char* part, Latencies& reads) {
    std::printf("%s: %zu table reads, p50 %.2f ms, p99 %.2f ms, max %.1f ms\n", part, reads.count(),
                reads.percentile(50), reads.percentile(99), reads.percentile(100));
    if (reads.count() == 0 || reads.percentile(99) > kMostReadP99Ms) {
        std::printf("FAILED: %s: the table's p99 is over %.0f ms\n", part, kMostReadP99Ms);
        return false;
    }
    return true;
}

// Part 1: slow and silent connections from many addresses; a round sent meanwhile.
bool SlowClients(int port, const std::string& valid, int seconds, Reader& reader) {
    std::vector<int> trickling(kSlowAddresses, -1), silent(kSlowAddresses, -1);
    std::vector<size_t> sent(kSlowAddresses, 0);
    const std::string request =
        "GET /api/v1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(4096, 'z');
    int reopened = 0;
    Latencies reads;
    reader.into(&reads);
    int status = 0;
    double submissionMs = 0;
    std::thread submitter([&] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds) / 2);
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30);
        const auto started = Clock::now();
        const auto answer = client.Post("/api/v1/rounds", valid, "application/octet-stream");
        submissionMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        status = answer ? answer->status : 0;
    });
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        const auto tick = Clock::now();
        for (int i = 0; i < kSlowAddresses; ++i) {
            for (int* sock : {&trickling[i], &silent[i]}) {
                if (*sock >= 0 && ClosedByService(*sock)) {
                    close(*sock);
                    *sock = -1;
                    ++reopened;
                }
                if (*sock < 0) {
                    *sock = ConnectFrom(2 + i, port);
                    if (sock == &trickling[i]) sent[i] = 0;
                }
            }
            if (trickling[i] >= 0 &&
                send(trickling[i], &request[sent[i] % request.size()], 1, MSG_NOSIGNAL) == 1)
                ++sent[i];
        }
        std::this_thread::sleep_until(tick + std::chrono::seconds(1));
    }
    submitter.join();
    for (int sock : trickling) close(sock);
    for (int sock : silent) close(sock);
    reader.into(nullptr);

    std::printf("slow clients: %d connections from %d addresses, a byte a second or nothing, "
                "for %d s; the service closed %d of them\n",
                2 * kSlowAddresses, kSlowAddresses, seconds, reopened);
    std::printf("slow clients: a round sent meanwhile was answered %d in %.0f ms\n", status,
                submissionMs);
    bool ok = Report("slow clients", reads);
    if (status != 201 && status != 200) {
        std::printf("FAILED: the round sent among slow clients was answered %d\n", status);
        ok = false;
    }
    return ok;
}

// Part 2: a recording that unpacks to far more than a round holds, sent many times at once.
bool HostilePosts(int port, const std::string& hostile, Reader& reader) {
    Latencies reads, posts;
    reader.into(&reads);
    std::atomic<int> next{0}, refused{0}, other{0};
    std::vector<std::thread> senders;
    const auto started = Clock::now();
    for (int s = 0; s < kHostileSenders; ++s)
        senders.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(60);
            while (next++ < kHostilePosts) {
                const auto sent = Clock::now();
                auto answer = client.Post("/api/v1/rounds", hostile, "application/octet-stream");
                // A full queue is told to come back: it does, as the game does.
                while (answer && answer->status == 503) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    answer = client.Post("/api/v1/rounds", hostile, "application/octet-stream");
                }
                posts.add(Clock::now() - sent);
                if (answer && answer->status == 422) {
                    ++refused;
                } else {
                    ++other;
                    std::printf("a hostile post was answered %d %s\n", answer ? answer->status : 0,
                                answer ? answer->body.c_str() : "");
                }
            }
        });
    for (std::thread& sender : senders) sender.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // The reads of the burst and of the moments after it, when work it left would show.
    std::this_thread::sleep_until(started + kAfterHostilePosts);
    reader.into(nullptr);
    std::printf("hostile posts: %d of %zu bytes from %d connections, all answered in %.2f s;"
                " %d refused, %d answered otherwise; p99 %.1f ms each\n",
                kHostilePosts, hostile.size(), kHostileSenders, seconds, refused.load(),
                other.load(), posts.percentile(99));
    bool ok = Report("hostile posts", reads);
    if (other > 0) {
        std::printf("FAILED: %d hostile posts were not refused\n", other.load());
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "crowds")
        return scores_testing::CrowdTries(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 20)
                   ? 0
                   : 1;
    if (argc < 4) {
        std::fprintf(stderr, "Usage: zandrel-scores-abuse crowds PORT [SECONDS]\n"
                             "       zandrel-scores-abuse PORT VALID HOSTILE [SECONDS]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string valid = ReadFile(argv[2]), hostile = ReadFile(argv[3]);
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 12;

    Reader reader(port);
    Latencies alone;
    reader.into(&alone);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    reader.into(nullptr);
    bool ok = Report("alone", alone);
    ok = SlowClients(port, valid, seconds, reader) && ok;
    ok = HostilePosts(port, hostile, reader) && ok;
    if (reader.failures() > 0) {
        std::printf("FAILED: %d table reads were not answered 200\n", reader.failures());
        ok = false;
    }
    return ok ? 0 : 1;
}
