#pragma once
// The service's settings, from its command line. Secrets are never taken from here (a command
// line is visible to every user of the machine): the admin token comes from a file.
#include "recording/RecordingRules.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace scores {

// A 90-second round replays undrawn in 73 to 122 ms of CPU, by build and load
// (docs/performance.md): the default leaves some 40 times that for a slower or busier machine.
inline constexpr std::chrono::milliseconds kDefaultReplayCpuLimit{5000};
// A client's rounds: a burst of --rate-limit (20: the unsent rounds a game may have kept), then
// one a minute. A replay is charged a round for every 0.5 s of CPU it takes (an honest one
// takes 0.1 to 0.3 s), so that a client's rounds cost at most about 1% of a core over time.
inline constexpr double kRoundsPerMinute = 1;
inline constexpr std::chrono::milliseconds kReplayCpuPerRound{500};
// A client's table reads and recordings fetched: --read-limit a second, in bursts of five
// seconds' worth.
inline constexpr double kReadBurstSeconds = 5;
// Threads serving connections, by default, one per core up to this many: on 15 cores, reading
// a kept page from 256 connections, 4 threads answered 0.74 of nginx's reads of a static file,
// 8 threads 1.47 and 15 no more than 8 (docs/performance.md).
inline constexpr int kDefaultIoThreads = 8;
// Wrong admin tokens a client may present: a burst of this many, then as many a minute; with
// none left every try is refused (429), the right token's too, so that guessing learns nothing.
inline constexpr double kAdminGuessesPerMinute = 10;

struct Settings {
    std::string bind = "127.0.0.1";
    int port = 8080;
    std::string database = "zandrel-scores.db"; // SQLite file, unless postgres is set
    std::string postgres;                       // libpq connection string or URI
    std::string webFolder;                      // served as static files at /, when set
    int workers = 0;                            // 0: one per core
    int queue = 0;                              // waiting submissions; 0: four per worker
    int httpThreads = 0;                        // 0: enough for workers, queue and readers
    int ioThreads = 0;                          // serving connections; 0: kDefaultIoThreads
    int connections = 1000;                     // open at once, in all
    int connectionsPerClient = 8;               // open at once per client; 0: no cap
    int rateLimit = 20;                         // a client's burst of rounds; 0: no limit
    int readLimit = 10;                         // a client's table reads a second; 0: no limit
    bool trustForwardedFor = false;          // behind a proxy: its X-Forwarded-For names the client
    std::vector<std::string> allowedOrigins; // sent CORS headers
    std::string adminTokenFile;              // the admin token's file; none: no admin action
    std::chrono::milliseconds replayCpuLimit{0};        // 0: kDefaultReplayCpuLimit
    std::chrono::milliseconds tableCacheLifetime{1000}; // how long a page read may be reused
    // How far the service's clock (tickets, days, submission times) is set from the system's:
    // a hidden option, so that a test sees a ticket expire, a day change or a round's time pass
    // without waiting (docs/testing.md: a second process on the same database deals tickets).
    std::chrono::seconds clockOffset{0};
};

// The limits a submitted round is checked within: those of a round sent to the table, and the
// CPU limit of the settings.
recording::CheckLimits SubmissionLimits(const Settings& settings);

// The settings, or nothing with `message` set: the usage for --help (`exitCode` 0), the
// version for --version (0), or what is wrong (2).
std::optional<Settings> ParseCommandLine(int argc, const char* const* argv, std::string& message,
                                         int& exitCode);

} // namespace scores
