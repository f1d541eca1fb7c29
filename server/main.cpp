// zandrel-scores: the online high score table. Run with --help for its options;
// docs/scores-api.md describes the API.
#include "server/AdminToken.h"
#include "server/HttpServer.h"
#include "server/RateLimiter.h"
#include "server/ScoreStore.h"
#include "server/ScoresApi.h"
#include "server/Settings.h"
#include "server/SharePages.h"
#include "server/Tickets.h"
#include "server/VerificationPool.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Spare answering threads beyond those that may wait for a verdict: they answer table reads
// while every worker and queue place is taken.
constexpr int kReadingThreads = 16;
// Connections to PostgreSQL: one per answering thread would be wasteful; this many answer
// thousands of short queries a second.
constexpr int kPostgresConnections = 8;
// Sent to itself to wake the thread that waits for a stop signal when the service ends
// without one.
constexpr int kWakeSignal = SIGUSR1;

std::unique_ptr<scores::ScoreStore> OpenStore(const scores::Settings& settings) {
    if (!settings.postgres.empty())
        return scores::OpenPostgresStore(settings.postgres, kPostgresConnections);
    return scores::OpenSqliteStore(settings.database);
}

// Every open connection takes a file descriptor: as many as the system lets this process have.
void RaiseFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

// SIGTERM and SIGINT, taken by a thread of their own from the first moment. While the service
// starts (opening and migrating the database may wait seconds for an answer) a stop ends the
// process at once: nothing has been acknowledged yet. Once it serves, a stop ends it in order.
class StopSignals {
  public:
    StopSignals() {
        sigemptyset(&FSignals);
        sigaddset(&FSignals, SIGTERM);
        sigaddset(&FSignals, SIGINT);
        sigaddset(&FSignals, kWakeSignal);
        // Blocked in every thread started from here on, so that only the waiting thread takes
        // them.
        pthread_sigmask(SIG_BLOCK, &FSignals, nullptr);
        FWaiter = std::thread([this] { wait(); });
    }
    ~StopSignals() {
        {
            std::lock_guard lock(FLock);
            FServer = nullptr;
        }
        kill(getpid(), kWakeSignal);
        FWaiter.join();
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on a stop signal stops `server`; nullptr: the service is ending.
    void serving(scores::HttpServer* server) {
        std::lock_guard lock(FLock);
        FServer = server;
    }

  private:
    void wait() {
        int signal = 0;
        sigwait(&FSignals, &signal);
        if (signal == kWakeSignal) return;
        std::lock_guard lock(FLock);
        if (FServer) {
            // Stops accepting; requests read whole are answered first.
            FServer->stop();
            return;
        }
        std::printf("zandrel-scores: stopped while starting\n");
        std::fflush(stdout);
        std::_Exit(0);
    }

    sigset_t FSignals;
    std::mutex FLock;
    scores::HttpServer* FServer = nullptr;
    std::thread FWaiter;
};

// glibc gives each thread that allocates an arena of its own, up to eight a core, and part of
// every arena stays taken even once the pool has given back what it can (VerificationPool.cpp):
// after a burst of submissions the hundred answering threads held some 35 MB that way. One arena
// for each replay worker and one for the threads that answer requests keep the memory at rest
// small, and the workers no slower.
void BoundMallocArenas(int workers) {
    mallopt(M_ARENA_MAX, workers + 1);
}

} // namespace

int main(int argc, char** argv) {
    using namespace scores;
    std::string message;
    int exitCode = 0;
    std::optional<Settings> parsed = ParseCommandLine(argc, argv, message, exitCode);
    if (!parsed) {
        std::fputs(message.c_str(), exitCode == 0 ? stdout : stderr);
        return exitCode;
    }
    Settings settings = *parsed;
    if (settings.workers == 0) settings.workers = DefaultWorkerCount();
    if (settings.queue == 0) settings.queue = 4 * settings.workers;
    if (settings.httpThreads == 0)
        settings.httpThreads = settings.workers + settings.queue + kReadingThreads;
    if (settings.ioThreads == 0)
        settings.ioThreads = std::min(kDefaultIoThreads, DefaultWorkerCount());
    BoundMallocArenas(settings.workers);
    const recording::CheckLimits checkLimits = SubmissionLimits(settings);

    StopSignals stopSignals;
    // A client that hangs up never kills the process.
    std::signal(SIGPIPE, SIG_IGN);
    RaiseFileLimit();

    if (!settings.webFolder.empty()) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::canonical(settings.webFolder, error);
        if (error || !std::filesystem::is_directory(folder)) {
            std::fprintf(stderr, "zandrel-scores: %s: not a folder\n", settings.webFolder.c_str());
            return 1;
        }
        settings.webFolder = folder.string();
    }

    if (WipeAdminTokenFromEnvironment())
        std::fprintf(stderr, "zandrel-scores: ZANDREL_SCORES_ADMIN_TOKEN is not read any more and "
                             "was wiped from the environment; give the token in a file "
                             "(--admin-token-file)\n");
    std::optional<AdminToken> adminToken;
    if (!settings.adminTokenFile.empty()) {
        try {
            adminToken = AdminToken::FromFile(settings.adminTokenFile);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "zandrel-scores: %s\n", error.what());
            return 1;
        }
        if (ReadableByOthers(settings.adminTokenFile))
            std::fprintf(stderr, "zandrel-scores: warning: other users may read %s\n",
                         settings.adminTokenFile.c_str());
    }

    std::unique_ptr<ScoreStore> store;
    try {
        store = OpenStore(settings);
    } catch (const std::exception& error) {
        // The message names the database's refusal, never the connection string (it may hold
        // a password).
        std::fprintf(stderr, "zandrel-scores: the database cannot be opened: %s\n", error.what());
        return 1;
    }
    std::optional<TicketOffice> tickets;
    try {
        tickets.emplace(store->ticketSecret(NewTicketSecret()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-scores: the tickets' secret cannot be read: %s\n",
                     error.what());
        return 1;
    }
    VerificationPool pool(settings.workers, static_cast<size_t>(settings.queue),
                          [checkLimits](const std::vector<uint8_t>& bytes) {
                              return recording::CheckRecording(bytes, checkLimits);
                          });
    RateLimiter submissions(settings.rateLimit, kRoundsPerMinute);
    RateLimiter ticketLimiter(settings.rateLimit, kRoundsPerMinute);
    RateLimiter reads(settings.readLimit * kReadBurstSeconds, settings.readLimit * 60.0);
    RateLimiter adminGuesses(kAdminGuessesPerMinute, kAdminGuessesPerMinute);
    TableCache tableCache(settings.tableCacheLifetime);
    ServiceParts parts{*store,       pool,       submissions, ticketLimiter, reads,
                       adminGuesses, tableCache, settings,    adminToken,    *tickets};
    ScoresApi api(parts);
    SharePages pages(parts, api);

    HttpLimits limits;
    limits.largestBody = kLargestSubmission;
    limits.connections = settings.connections;
    limits.connectionsPerClient = settings.connectionsPerClient;
    limits.answeringThreads = settings.httpThreads;
    limits.ioThreads = settings.ioThreads;
    std::optional<HttpServer> server;
    try {
        server.emplace(settings.bind, settings.port, limits, pages);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-scores: cannot listen on %s port %d: %s\n",
                     settings.bind.c_str(), settings.port, error.what());
        return 1;
    }
    stopSignals.serving(&*server);
    // Printed once the socket listens: a client may connect as soon as it reads this line.
    std::printf("zandrel-scores: listening on http://%s:%d (%s, %d workers)%s\n",
                settings.bind.c_str(), server->port(), store->kind(), settings.workers,
                parts.adminToken ? ", admin enabled" : "");
    std::fflush(stdout);
    server->run();
    stopSignals.serving(nullptr);
    std::printf("zandrel-scores: stopped\n");
    return 0;
}
