#include "server/ScoresApi.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
#include "recording/RecordingRules.h"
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

// The service's clock: the system's, set off by the hidden --clock-offset of tests.
int64_t SecondsSince1970(const Settings& settings) {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch() + settings.clockOffset)
        .count();
}

// POST /api/v1/tickets, with an empty body or {"daily": true|false}. Nothing is stored: the
// ticket's signature is all the service needs to take it back.
void IssueTicket(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.tickets, Client(request, parts.settings), "tickets", response)) return;
    bool daily = false;
    if (!request.body.empty()) {
        const json asked = json::parse(request.body, nullptr, false);
        if (!asked.is_object() || (asked.contains("daily") && !asked["daily"].is_boolean())) {
            Refuse(response, 400, "the body is empty or {\"daily\": true}");
            return;
        }
        daily = asked.value("daily", false);
    }
    std::string text;
    const Ticket ticket = parts.ticketOffice.issue(daily, SecondsSince1970(parts.settings), text);
    json answer = {
        {"ticket", text}, {"seed", ticket.seed}, {"expires", IsoDate(ticket.expiresAt())}};
    if (daily) answer["day"] = DayText(DayOf(ticket.issuedAt));
    response.setHeader("Cache-Control", "no-store");
    Reply(response, 201, answer);
}

// GET /api/v1/daily: which day's round a daily ticket is for now, and when the next begins.
void Daily(ServiceParts& parts, const Request&, Response& response) {
    const int64_t day = DayOf(SecondsSince1970(parts.settings));
    response.setHeader("Cache-Control", "no-cache");
    Reply(response, 200, json{{"day", DayText(day)}, {"ends", IsoDate((day + 1) * 86400)}});
}

// A submission whose ticket has an entry already: the same round (an exact copy, or one renamed,
// with another summary or an extra section) is answered with that entry; another round on the
// same ticket is refused. Nothing is stored either way.
void AnswerUsedTicket(ServiceParts& parts, const TableEntry& first,
                      const recording::Recording& round, Response& response) {
    std::string error;
    const std::optional<std::vector<uint8_t>> stored = parts.store.recording(first.id);
    const std::optional<recording::Recording> firstRound =
        stored ? recording::DecodeRecording(*stored, kZandrelVersion, error) : std::nullopt;
    if (firstRound && recording::SameRound(*firstRound, round)) {
        Reply(response, 200, EntryJson(first));
        return;
    }
    Refuse(response, 422, "the round's ticket has been used for another round");
}

void Submit(ServiceParts& parts, const Request& request, Response& response) {
    const std::string client = Client(request, parts.settings);
    if (!WithinLimit(parts.submissions, client, "rounds", response)) return;
    if (request.body.size() > kLargestSubmission) {
        Refuse(response, 413, "a recording is at most 64 KiB");
        return;
    }
    const std::vector<uint8_t> bytes(request.body.begin(), request.body.end());
    std::string error;
    // Read within the answers' limit of a sent round, so that reading it costs little more
    // than its size; the replay checks every rule again.
    std::optional<recording::Recording> round =
        recording::ReadRecording(bytes, error, SubmissionLimits(parts.settings).largestAnswers);
    if (!round) {
        json refusal = {{"error", "the round does not verify: " + error}};
        // A round of another version: the client says which, and keeps it.
        const auto summary = recording::DecodeRecordingSummary(bytes, error);
        if (summary && summary->gameVersion != kZandrelVersion)
            refusal["gameVersion"] = kZandrelVersion;
        Reply(response, 422, refusal);
        return;
    }

    // The ticket, before anything costs work: genuine, of a round not stored or removed yet,
    // unexpired, and naming the seed the round was played on.
    if (round->ticket.empty()) {
        Refuse(response, 422,
               "the round was played without a ticket: a round is sent only on a ticket of "
               "this service (POST /api/v1/tickets) asked for before it");
        return;
    }
    TicketFault fault = TicketFault::None;
    const std::optional<Ticket> ticket = parts.ticketOffice.read(round->ticket, fault);
    if (!ticket) {
        Refuse(response, 422,
               fault == TicketFault::Altered ? "the round's ticket has been altered"
                                             : "the round's ticket was not issued by this service");
        return;
    }
    // A round sent again is answered with its entry, without replaying it again.
    if (std::optional<TableEntry> first = parts.store.findByTicket(ticket->id)) {
        AnswerUsedTicket(parts, *first, *round, response);
        return;
    }
    if (parts.store.wasRemoved(ticket->id)) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    const int64_t now = SecondsSince1970(parts.settings);
    if (now > ticket->expiresAt()) {
        Refuse(response, 422,
               "the round's ticket has expired: a round is sent within " +
                   std::to_string(kTicketLifetime.count()) + " minutes of its ticket");
        return;
    }
    if (round->randomState != ticket->seed) {
        Refuse(response, 422, "the round was not played on its ticket's seed");
        return;
    }

    std::optional<std::future<recording::Verdict>> pending = parts.pool.submit(bytes);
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
    // Kept as this program writes it: the sections it knows, the summary the replay reached.
    // Whatever else the submitted bytes held is not stored.
    round->score = verdict.result.score;
    round->shots = verdict.result.shots;
    round->hits = verdict.result.hits;
    round->frames = verdict.result.frames;
    NewEntry entry;
    entry.name = engine::Windows1252ToUtf8(verdict.result.playerName);
    entry.score = verdict.result.score;
    entry.shots = verdict.result.shots;
    entry.hits = verdict.result.hits;
    entry.frames = verdict.result.frames;
    entry.digest = recording::DigestText(verdict.result.digest);
    entry.gameVersion = kZandrelVersion;
    entry.submittedAt = now;
    entry.recording = recording::EncodeRecording(*round);
    entry.recordingHash = HexText(Sha256(entry.recording));
    entry.ticket = ticket->id;
    if (ticket->daily) entry.day = DayText(DayOf(ticket->issuedAt));
    // Answered only once the store has committed it.
    const StoredRound stored = parts.store.add(entry);
    if (stored.removed) {
        Refuse(response, 422, kRemovedRound);
        return;
    }
    if (stored.alreadyThere) {
        // Another submission of the same ticket came first, while this one was replayed.
        AnswerUsedTicket(parts, stored.entry, *round, response);
        return;
    }
    parts.tableCache.forget();
    Reply(response, 201, EntryJson(stored.entry));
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
        entries = page->day.empty() ? parts.store.table(page->limit, page->offset)
                                    : parts.store.dayTable(page->day, page->limit, page->offset);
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
    if (!id || !parts.store.remove(*id, SecondsSince1970(parts.settings))) {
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
    {"POST", "/api/v1/tickets", IssueTicket},
    {"GET", "/api/v1/daily", Daily},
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
