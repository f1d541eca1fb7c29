#include "server/ScoresApi.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
#include "server/RequestParsing.h"
#include "server/Sha256.h"
#include "server/StaticFiles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace scores {
namespace {

using nlohmann::json;

constexpr char kJson[] = "application/json";
constexpr char kRemovedRound[] = "the round was taken off the table and is not taken again";
constexpr char kText[] = "text/plain; charset=utf-8";
// What a client is told to wait when the database does not answer, in seconds.
constexpr int kDatabaseRetryAfter = 5;

void Reply(Response& response, int status, const json& body) {
    response.status = status;
    response.setContent(body.dump(), kJson);
}

void Refuse(Response& response, int status, const std::string& why) {
    Reply(response, status, json{{"error", why}});
}

std::string IsoDate(int64_t secondsSince1970) {
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

json EntryJson(const TableEntry& entry) {
    return {{"id", entry.id}, {"name", entry.name}, {"score", entry.score}, {"rank", entry.rank}};
}

// Who sent the request, as the limits count clients.
std::string Client(const Request& request, const Settings& settings) {
    if (settings.trustForwardedFor) {
        // Every X-Forwarded-For line, in order: the last value is the one the service's own
        // proxy added, whatever lines the client sent before it.
        if (auto forwarded = LastForwardedAddress(request.header("X-Forwarded-For")))
            return ClientKey(*forwarded);
    }
    return ClientKey(request.clientAddress);
}

// Whether the client may go on; if not, the answer says when it may.
bool WithinLimit(RateLimiter& limiter, const std::string& client, const char* what,
                 Response& response) {
    std::chrono::seconds retryAfter{};
    if (limiter.allow(client, RateLimiter::Clock::now(), retryAfter)) return true;
    response.setHeader("Retry-After", std::to_string(retryAfter.count()));
    Refuse(response, 429, std::string("too many ") + what + " from this address; try again later");
    return false;
}

int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Submit(ServiceParts& parts, const Request& request, Response& response) {
    const std::string client = Client(request, parts.settings);
    if (!WithinLimit(parts.submissions, client, "rounds", response)) return;
    if (request.body.size() > kLargestSubmission) {
        Refuse(response, 413, "a recording is at most 64 KiB");
        return;
    }
    std::vector<uint8_t> recording(request.body.begin(), request.body.end());
    const std::string hash = HexText(Sha256(recording));
    // A recording sent again is answered with its entry, without replaying it again.
    if (std::optional<TableEntry> known = parts.store.findByHash(hash)) {
        Reply(response, 200, EntryJson(*known));
        return;
    }
    if (parts.store.wasRemoved(hash)) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    std::optional<std::future<recording::Verdict>> pending = parts.pool.submit(recording);
    if (!pending) {
        response.setHeader("Retry-After", std::to_string(kBusyRetryAfter));
        Refuse(response, 503, "the service is busy checking other rounds; try again later");
        return;
    }
    const recording::Verdict verdict = pending->get();
    // A round's worth of CPU is in the token taken; a replay that took more pays for the rest.
    parts.submissions.charge(
        client, std::chrono::duration<double>(verdict.cpuTime) / kReplayCpuPerRound - 1.0,
        RateLimiter::Clock::now());
    if (!verdict.ok()) {
        Refuse(response, 422, "the round does not verify: " + verdict.error);
        return;
    }
    NewEntry entry;
    entry.name = engine::Windows1252ToUtf8(verdict.result.playerName);
    entry.score = verdict.result.score;
    entry.shots = verdict.result.shots;
    entry.hits = verdict.result.hits;
    entry.frames = verdict.result.frames;
    entry.digest = recording::DigestText(verdict.result.digest);
    entry.gameVersion = kZandrelVersion;
    entry.submittedAt = SecondsSince1970();
    entry.recordingHash = hash;
    entry.recording = std::move(recording);
    // Answered only once the store has committed it.
    const StoredRound stored = parts.store.add(entry);
    if (stored.removed) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    parts.tableCache.forget();
    Reply(response, stored.alreadyThere ? 200 : 201, EntryJson(stored.entry));
}

void Table(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    std::string error;
    const std::optional<TablePage> page = ParseTablePage(request.params, error);
    if (!page) {
        Refuse(response, 400, error);
        return;
    }
    response.setHeader("Cache-Control", "no-cache");
    const auto now = TableCache::Clock::now();
    if (std::optional<std::string> kept = parts.tableCache.find(*page, now)) {
        response.setContent(std::move(*kept), kJson);
        return;
    }
    const uint64_t version = parts.tableCache.version();
    std::vector<TableEntry> entries;
    try {
        entries = parts.store.table(page->limit, page->offset);
    } catch (const StoreError&) {
        // The table as last read, rather than nothing, while the database does not answer.
        if (std::optional<std::string> last = parts.tableCache.lastKnown(*page)) {
            response.setContent(std::move(*last), kJson);
            return;
        }
        throw;
    }
    json lines = json::array();
    for (const TableEntry& entry : entries)
        lines.push_back({{"rank", entry.rank},
                         {"name", entry.name},
                         {"score", entry.score},
                         {"date", IsoDate(entry.submittedAt)},
                         {"id", entry.id}});
    std::string answer = json{{"scores", std::move(lines)}}.dump();
    parts.tableCache.keep(*page, answer, version, now);
    response.setContent(std::move(answer), kJson);
}

void Recording(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    const std::optional<int64_t> id = ParseEntryId(request.matches[1]);
    std::optional<std::vector<uint8_t>> bytes;
    if (id) bytes = parts.store.recording(*id);
    if (!bytes) {
        Refuse(response, 404, "no such entry");
        return;
    }
    response.setHeader("Content-Disposition",
                       "attachment; filename=\"zandrel-" + std::to_string(*id) + ".zrec\"");
    response.setHeader("Cache-Control", "public, max-age=31536000, immutable");
    response.setContent(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

void Health(ServiceParts& parts, const Request&, Response& response) {
    const std::string problem = parts.health.problem(parts.store);
    json body = {{"status", problem.empty() ? "ok" : "unavailable"},
                 {"database", parts.store.kind()},
                 {"version", kZandrelVersion}};
    if (!problem.empty()) body["error"] = problem;
    Reply(response, problem.empty() ? 200 : 503, body);
}

void RemoveEntry(ServiceParts& parts, const Request& request, Response& response) {
    if (!parts.adminToken) {
        Refuse(response, 404, "no such resource"); // there is no admin action at all
        return;
    }
    const std::optional<std::string> token = BearerToken(request.header("Authorization"));
    if (!token || !parts.adminToken->matches(*token)) {
        Refuse(response, 403, "not allowed");
        return;
    }
    const std::optional<int64_t> id = ParseEntryId(request.matches[1]);
    if (!id || !parts.store.remove(*id, SecondsSince1970())) {
        Refuse(response, 404, "no such entry");
        return;
    }
    parts.tableCache.forget();
    response.status = 204;
}

bool AllowedOrigin(const Settings& settings, const std::string& origin) {
    return !origin.empty() &&
           std::find(settings.allowedOrigins.begin(), settings.allowedOrigins.end(), origin) !=
               settings.allowedOrigins.end();
}

// A page of an allowed origin asks first whether it may post a recording.
void Preflight(ServiceParts& parts, const Request& request, Response& response) {
    if (!AllowedOrigin(parts.settings, request.header("Origin"))) {
        response.status = 403;
        return;
    }
    response.setHeader("Access-Control-Allow-Methods", "GET, POST");
    response.setHeader("Access-Control-Allow-Headers", "Content-Type");
    response.setHeader("Access-Control-Max-Age", "86400");
    response.status = 204;
}

using Handler = void (*)(ServiceParts&, const Request&, Response&);

struct Route {
    const char* method;
    const char* pattern; // "*" stands for one segment of the path, passed in matches
    Handler handler;
};

constexpr Route kRoutes[] = {
    {"POST", "/api/v1/rounds", Submit},
    {"GET", "/api/v1/scores", Table},
    {"GET", "/api/v1/rounds/*/recording", Recording},
    {"GET", "/healthz", Health},
    {"DELETE", "/api/v1/rounds/*", RemoveEntry},
};

// Whether `path` fits `pattern`, segment by segment; "*" takes one segment into `matches`.
bool Matches(std::string_view pattern, std::string_view path, std::vector<std::string>& matches) {
    matches.assign(1, std::string(path));
    for (;;) {
        const size_t patternEnd = std::min(pattern.find('/', 1), pattern.size());
        const size_t pathEnd = std::min(path.find('/', 1), path.size());
        const std::string_view want = pattern.substr(0, patternEnd);
        if (want == "/*") {
            if (pathEnd <= 1) return false;
            matches.emplace_back(path.substr(1, pathEnd - 1));
        } else if (want != path.substr(0, pathEnd)) {
            return false;
        }
        pattern.remove_prefix(patternEnd);
        path.remove_prefix(pathEnd);
        if (pattern.empty() || path.empty()) return pattern.empty() && path.empty();
    }
}

bool IsApiPath(const std::string& path) {
    return path.rfind("/api/", 0) == 0;
}

// A file of the page's folder (--web) that is a regular file inside it, symbolic links
// followed to wherever they lead.
bool IsFileInFolder(const std::filesystem::path& folder, const std::string& name,
                    std::filesystem::path& real) {
    std::error_code error;
    real = std::filesystem::canonical(folder / name, error);
    if (error || !std::filesystem::is_regular_file(real, error)) return false;
    const auto [end, ignored] =
        std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    return end == folder.end();
}

void PageFile(const Settings& settings, const Request& request, Response& response) {
    const std::filesystem::path folder = settings.webFolder;
    std::filesystem::path real;
    const std::optional<StaticFile> file = ChooseStaticFile(
        request.path, request.header("Accept-Encoding"),
        [&](const std::string& name) { return IsFileInFolder(folder, name, real); });
    if (!file || !IsFileInFolder(folder, file->name, real)) {
        response.status = 404;
        response.setContent("not found", kText);
        return;
    }
    if (file->hasVariants) response.setHeader("Vary", "Accept-Encoding");
    // Browsers ask again every time and get "not modified" for a file they hold: the page's
    // service worker then keeps a build's files without downloading them twice.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(real, error);
    const auto modified = std::filesystem::last_write_time(real, error);
    const std::string etag =
        EtagOf(size, modified.time_since_epoch().count(), file->contentEncoding);
    response.setHeader("ETag", etag);
    response.setHeader("Cache-Control", "no-cache");
    if (MatchesEtag(request.header("If-None-Match"), etag)) {
        response.status = 304;
        return;
    }
    response.file = real;
    response.setHeader("Content-Type", file->contentType);
    if (!file->contentEncoding.empty())
        response.setHeader("Content-Encoding", file->contentEncoding);
}

void Route(ServiceParts& parts, Request& request, Response& response) {
    // HEAD is GET without the body, which the HTTP layer leaves out.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    if (method == "OPTIONS" && IsApiPath(request.path)) {
        Preflight(parts, request, response);
        return;
    }
    bool pathKnown = false;
    for (const auto& route : kRoutes) {
        if (!Matches(route.pattern, request.path, request.matches)) continue;
        pathKnown = true;
        if (method != route.method) continue;
        route.handler(parts, request, response);
        return;
    }
    if (!pathKnown && !IsApiPath(request.path) && !parts.settings.webFolder.empty() &&
        method == "GET") {
        PageFile(parts.settings, request, response);
        return;
    }
    if (pathKnown)
        Refuse(response, 405, "the method " + request.method + " does not apply here");
    else if (IsApiPath(request.path))
        Refuse(response, 404, "no such resource");
    else {
        response.status = 404;
        response.setContent("not found", kText);
    }
}

void AddCommonHeaders(const Settings& settings, const Request& request, Response& response) {
    const std::string origin = request.header("Origin");
    if (AllowedOrigin(settings, origin)) {
        response.setHeader("Access-Control-Allow-Origin", origin);
        response.setHeader("Vary", response.header("Vary").empty()
                                       ? "Origin"
                                       : response.header("Vary") + ", Origin");
    }
    response.setHeader("X-Content-Type-Options", "nosniff");
}

} // namespace

void ScoresApi::answer(Request& request, Response& response) {
    try {
        Route(FParts, request, response);
    } catch (const StoreError& failure) {
        // The database failing: the request fails, nothing is acknowledged, and the database's
        // own words go to the log, not to the client.
        std::fprintf(stderr, "zandrel-scores: %s %s failed: %s\n", request.method.c_str(),
                     request.path.c_str(), failure.what());
        response = Response{};
        response.setHeader("Retry-After", std::to_string(kDatabaseRetryAfter));
        Refuse(response, 503, std::string(failure.publicReason()) + "; try again later");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zandrel-scores: %s %s failed: %s\n", request.method.c_str(),
                     request.path.c_str(), failure.what());
        response = Response{};
        Refuse(response, 500, "the service failed to answer");
    }
    AddCommonHeaders(FParts.settings, request, response);
}

std::string HealthCheck::problem(ScoreStore& store) {
    std::lock_guard lock(FLock);
    const auto now = std::chrono::steady_clock::now();
    if (FCheckedAt && now - *FCheckedAt < std::chrono::seconds(1)) return FProblem;
    try {
        store.checkHealth();
        FProblem.clear();
    } catch (const StoreError& failure) {
        std::fprintf(stderr, "zandrel-scores: health check: %s\n", failure.what());
        FProblem = failure.publicReason();
    }
    FCheckedAt = std::chrono::steady_clock::now();
    return FProblem;
}

void ScoresApi::refuse(const Request& request, int status, const std::string& why,
                       Response& response) {
    if (IsApiPath(request.path)) {
        Refuse(response, status,
               status == 413 && request.path == "/api/v1/rounds" ? "a recording is at most 64 KiB"
                                                                 : why);
    } else {
        response.status = status;
        response.setContent(why, kText);
    }
    AddCommonHeaders(FParts.settings, request, response);
}

} // namespace scores
