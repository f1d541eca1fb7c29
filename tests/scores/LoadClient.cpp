// zandrel-scores-load: the load test's clients (scripts/load-scores), on loopback only.
//
//   zandrel-scores-load send PORTS FOLDER ACCEPTED [CLIENTS] [READERS] [SECONDS]
//     CLIENTS threads (8) send every *.zrec file of FOLDER, in a fixed shuffled order, each
//     submission until it is answered other than 503; READERS threads (2) read the table's
//     first page meanwhile. PORTS is one port, or several ("8081,8082"): processes sharing one
//     database, each request to the next of them in turn. Every entry answered 201 or 200 goes
//     into ACCEPTED as it comes ("id name"). Prints throughput and latency percentiles. Stops
//     after SECONDS (120) or when the service cannot be reached. Exit 1 when a valid-* or
//     copy-* file was refused or an invalid-* file accepted. (A copy is answered with its
//     round's entry, 200, or, when it comes before its round, stored in its place: one entry per
//     play either way.)
//   zandrel-scores-load check PORT ACCEPTED [EXPECTED]
//     Reads the whole table, page after page: every entry of ACCEPTED must be there, and with
//     EXPECTED, exactly that many entries, all of them "Load NNNN" (the valid files' names),
//     each once.
#include "Latencies.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;
using scores_testing::Latencies;

namespace {

// The whole file as raw bytes, with no newline translation. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// "8081,8082": the ports of processes on one database.
std::vector<int> Ports(const std::string& list) {
    std::vector<int> ports;
    for (size_t at = 0; at < list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        ports.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return ports;
}

// One client's connections to every process, each request to the next in turn.
class RoundRobin {
  public:
    explicit RoundRobin(const std::vector<int>& ports, size_t first) : FNext(first) {
        for (const int port : ports) {
            FClients.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
            FClients.back()->set_read_timeout(60);
        }
    }
    httplib::Client& next() { return *FClients[FNext++ % FClients.size()]; }

  private:
    std::vector<std::unique_ptr<httplib::Client>> FClients;
    size_t FNext;
};

int Send(const std::vector<int>& ports, const fs::path& folder, const std::string& acceptedPath,
         int clients, int readers, int seconds) {
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.path().extension() == ".zrec") files.push_back(item.path());
    std::sort(files.begin(), files.end());
    std::shuffle(files.begin(), files.end(), std::mt19937(2026));

    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<size_t> next{0};
    std::atomic<bool> submitting{true}, unreachable{false};
    std::atomic<int> accepted{0}, created{0}, refused{0}, busy{0}, wrong{0}, failed{0};
    Latencies submissionTimes, readTimes, busyTimes;
    std::mutex logLock;
    FILE* log = std::fopen(acceptedPath.c_str(), "a");
    if (!log) return 1;

    const auto submitter = [&](int c) {
        RoundRobin processes(ports, static_cast<size_t>(c));
        for (size_t i; !unreachable && Clock::now() < deadline && (i = next++) < files.size();) {
            const std::string body = ReadFile(files[i]);
            const std::string file = files[i].filename().string();
            const bool valid = file.rfind("valid-", 0) == 0 || file.rfind("copy-", 0) == 0;
            for (;;) {
                const auto sent = Clock::now();
                const auto answer =
                    processes.next().Post("/api/v1/rounds", body, "application/octet-stream");
                if (!answer) {
                    ++failed;
                    unreachable = true; // the service is gone (the crash test kills it)
                    break;
                }
                submissionTimes.add(Clock::now() - sent);
                if (answer->status == 503 && Clock::now() < deadline) {
                    busyTimes.add(Clock::now() - sent);
                    ++busy;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    continue;
                }
                if (answer->status == 201 || answer->status == 200) {
                    ++accepted;
                    if (answer->status == 201) ++created;
                    const json entry = json::parse(answer->body);
                    std::lock_guard guard(logLock);
                    std::fprintf(log, "%lld %s\n",
                                 static_cast<long long>(entry["id"].get<int64_t>()),
                                 entry["name"].get<std::string>().c_str());
                    std::fflush(log);
                } else {
                    ++refused;
                }
                if (valid != (answer->status == 201 || answer->status == 200)) {
                    ++wrong;
                    std::fprintf(stderr, "%s: answered %d %s\n", files[i].filename().c_str(),
                                 answer->status, answer->body.c_str());
                }
                break;
            }
        }
    };
    const auto reader = [&](int r) {
        RoundRobin processes(ports, static_cast<size_t>(r));
        int reads = 0;
        while (submitting && !unreachable && Clock::now() < deadline) {
            const auto sent = Clock::now();
            const auto answer = processes.next().Get("/api/v1/scores?limit=10");
            if (!answer) break;
            readTimes.add(Clock::now() - sent);
            ++reads;
        }
    };

    const auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) threads.emplace_back(reader, r);
    std::vector<std::thread> senders;
    for (int c = 0; c < clients; ++c) senders.emplace_back(submitter, c);
    for (std::thread& thread : senders) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    submitting = false;
    for (std::thread& thread : threads) thread.join();
    std::fclose(log);

    const int answered = accepted + refused;
    std::printf("submissions: %d answered (%d accepted, %d of them stored; %d refused) of %zu in"
                " %.1f s, %.1f per s; %d answers 503 (retried), %d not answered\n",
                answered, accepted.load(), created.load(), refused.load(), files.size(), elapsed,
                answered / elapsed, busy.load(), failed.load());
    std::printf("submission latency: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                submissionTimes.percentile(50), submissionTimes.percentile(90),
                submissionTimes.percentile(99), submissionTimes.percentile(100));
    if (busy > 0)
        std::printf("answers 503 (a full queue, the database away): p50 %.1f ms, max %.1f ms\n",
                    busyTimes.percentile(50), busyTimes.percentile(100));
    if (readTimes.count() > 0)
        std::printf("table reads meanwhile: %zu, %.0f per s; p50 %.2f ms, p99 %.2f ms\n",
                    readTimes.count(), readTimes.count() / elapsed, readTimes.percentile(50),
                    readTimes.percentile(99));
    if (wrong > 0) std::printf("FAILED: %d files answered wrongly\n", wrong.load());
    if (next < files.size() && !unreachable)
        std::printf("FAILED: only %zu of the %zu files were sent within %d s\n",
                    std::min(next.load(), files.size()), files.size(), seconds);
    return wrong > 0 ? 1 : 0;
}

int Check(int port, const std::string& acceptedPath, int expected) {
    httplib::Client client("127.0.0.1", port);
    std::set<int64_t> ids;
    std::set<std::string> names;
    int64_t lines = 0;
    for (std::string after;;) {
        const auto answer =
            client.Get("/api/v1/scores?limit=100" + (after.empty() ? "" : "&after=" + after));
        if (!answer || answer->status != 200) {
            std::printf("FAILED: the table cannot be read\n");
            return 1;
        }
        const json page = json::parse(answer->body)["scores"];
        for (const json& line : page) {
            ids.insert(line["id"].get<int64_t>());
            names.insert(line["name"].get<std::string>());
            ++lines;
        }
        if (page.size() < 100) break;
        after = page.back()["score"].dump() + ":" + page.back()["id"].dump();
    }
    if (lines != static_cast<int64_t>(ids.size())) {
        std::printf("FAILED: %lld lines read for %zu entries\n", static_cast<long long>(lines),
                    ids.size());
        return 1;
    }
    int acknowledged = 0, missing = 0;
    std::ifstream log(acceptedPath);
    long long id;
    std::string name;
    while (log >> id && std::getline(log, name)) {
        ++acknowledged;
        if (!ids.count(id)) {
            ++missing;
            std::printf("missing: entry %lld%s\n", id, name.c_str());
        }
    }
    bool ok = missing == 0;
    std::printf("table: %zu entries; %d acknowledged submissions, %d of them missing\n", ids.size(),
                acknowledged, missing);
    if (expected >= 0) {
        const bool onlyValid = std::all_of(names.begin(), names.end(), [](const std::string& n) {
            return n.rfind("Load ", 0) == 0;
        });
        // Every valid round has a name of its own: a name twice is a round stored twice.
        if (static_cast<int>(ids.size()) != expected || names.size() != ids.size() || !onlyValid) {
            std::printf("FAILED: expected exactly the %d valid rounds on the table, each once\n",
                        expected);
            ok = false;
        }
    }
    if (!ok && missing) std::printf("FAILED: acknowledged submissions are missing\n");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "send" && argc >= 5)
        return Send(Ports(argv[2]), argv[3], argv[4], argc > 5 ? std::atoi(argv[5]) : 8,
                    argc > 6 ? std::atoi(argv[6]) : 2, argc > 7 ? std::atoi(argv[7]) : 120);
    if (mode == "check" && argc >= 4)
        return Check(std::atoi(argv[2]), argv[3], argc > 4 ? std::atoi(argv[4]) : -1);
    std::fprintf(stderr, "Usage: zandrel-scores-load send PORTS FOLDER ACCEPTED [CLIENTS] [READERS]"
                         " [SECONDS]\n       zandrel-scores-load check PORT ACCEPTED [EXPECTED]\n");
    return 2;
}
