// zandrel-scores: the online high score table. Run with --help for its options;
// docs/scores-api.md describes the API.
#include "server/AdminToken.h"
#include "server/RateLimiter.h"
#include "server/ScoreStore.h"
#include "server/ScoresApi.h"
#include "server/Settings.h"
#include "server/Tickets.h"
#include "server/VerificationPool.h"

#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

// Spare request threads beyond those that may wait for a verdict: they answer table reads
// while every worker and queue place is taken.
constexpr int kReadingThreads = 16;
// Connections to PostgreSQL: one per request thread would be wasteful; this many answer
// thousands of short queries a second.
constexpr int kPostgresConnections = 8;
constexpr int kRequestTimeoutSeconds = 10;

std::unique_ptr<scores::ScoreStore> OpenStore(const scores::Settings& settings) {
    if (!settings.postgres.empty())
        return scores::OpenPostgresStore(settings.postgres, kPostgresConnections);
    return scores::OpenSqliteStore(settings.database);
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
    const std::chrono::milliseconds cpuLimit =
        settings.replayCpuLimit.count() > 0 ? settings.replayCpuLimit : kDefaultReplayCpuLimit;

    // SIGTERM and SIGINT are taken by one thread (below), which stops the server in order; a
    // client that hangs up never kills the process.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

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
                          [cpuLimit](const std::vector<uint8_t>& bytes) {
                              return recording::CheckRecording(bytes, cpuLimit);
                          });
    RateLimiter limiter(settings.rateLimit), ticketLimiter(settings.rateLimit);
    TableCache tableCache(settings.tableCacheLifetime);
    ServiceParts parts{*store,     pool,         limiter,
                       tableCache, settings,     AdminToken::FromEnvironment(),
                       *tickets,   ticketLimiter};

    httplib::Server server;
    const int httpThreads = settings.httpThreads;
    server.new_task_queue = [httpThreads] { return new httplib::ThreadPool(httpThreads); };
    server.set_payload_max_length(kLargestSubmission);
    server.set_read_timeout(kRequestTimeoutSeconds);
    server.set_write_timeout(kRequestTimeoutSeconds);
    AddRoutes(server, parts);
    if (!settings.webFolder.empty() && !server.set_mount_point("/", settings.webFolder)) {
        std::fprintf(stderr, "zandrel-scores: %s: not a folder\n", settings.webFolder.c_str());
        return 1;
    }

    const int port = settings.port == 0
                         ? server.bind_to_any_port(settings.bind)
                         : (server.bind_to_port(settings.bind, settings.port) ? settings.port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "zandrel-scores: cannot listen on %s port %d\n", settings.bind.c_str(),
                     settings.port);
        return 1;
    }
    std::printf("zandrel-scores: listening on http://%s:%d (%s, %d workers)%s\n",
                settings.bind.c_str(), port, store->kind(), settings.workers,
                parts.adminToken ? ", admin enabled" : "");
    std::fflush(stdout);

    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Stops accepting; requests in flight are finished and answered first.
        server.stop();
    });
    const bool listened = server.listen_after_bind();
    if (stopper.joinable()) {
        // Ended without a signal (the socket failed): wake the stopper so that it can end.
        if (!listened) kill(getpid(), SIGTERM);
        stopper.join();
    }
    std::printf("zandrel-scores: stopped\n");
    return listened ? 0 : 1;
}
