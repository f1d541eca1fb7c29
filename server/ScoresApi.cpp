#include "server/ScoresApi.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
#include "recording/RoundReplay.h"
#include "screens/NameChars.h"
#include "server/ApiAnswers.h"
#include "server/RequestParsing.h"
#include "server/Sha256.h"
#include "server/StaticFiles.h"
#include "server/Submission.h"
#include "server/TicketDesk.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace scores {
namespace {

using nlohmann::json;

// What a client is told to wait when the database does not answer, in seconds.
constexpr int kDatabaseRetryAfter = 5;

std::string IsoDate(int64_t secondsSince1970) {
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// POST /api/v1/tickets, with an empty body or {"daily": true|false}: dealt as TicketDesk.h
// says, and kept.
void IssueTicket(ServiceParts& parts, const Request& request, Response& response) {
    const std::string client = Client(request, parts.settings);
    if (!WithinLimit(parts.tickets, client, "tickets", response)) return;
    bool daily = false;
    if (!request.body.empty()) {
        const json asked = json::parse(request.body, nullptr, false);
        if (!asked.is_object() || (asked.contains("daily") && !asked["daily"].is_boolean())) {
            Refuse(response, 400, "the body is empty or {\"daily\": true}");
            return;
        }
        daily = asked.value("daily", false);
    }
    const int64_t now = SecondsSince1970(parts.settings);
    const KeptTicket ticket =
        parts.store.deal(client, daily, now, [&](const ClientTickets& before) {
            return daily ? DailyTicket(parts.ticketOffice, now)
                         : DealtTicket(ChooseDeal(before, now), parts.ticketOffice, now);
        });
    json answer = {
        {"ticket", ticket.text}, {"seed", ticket.seed}, {"expires", IsoDate(ticket.expiresAt)}};
    if (daily) answer["day"] = DayText(DayOf(ticket.issuedAt));
    response.setHeader("Cache-Control", "no-store");
    Reply(response, 201, answer);
}

// The `name` of a query (UTF-8, given at most once) as a player's name: one the name rules
// allow, without a space before or after it. Nothing with `error` set for any other; nothing
// with `error` empty when no name is given.
std::optional<std::string> NameOfQuery(const std::multimap<std::string, std::string>& query,
                                       std::string& error) {
    const size_t given = query.count("name");
    if (given == 0) return std::nullopt;
    const std::string name = query.find("name")->second;
    const std::vector<uint8_t> codePage = engine::Utf8ToWindows1252(name.c_str());
    const std::string windows1252(codePage.begin(), codePage.end());
    if (given > 1 || name.find('\0') != std::string::npos ||
        engine::Windows1252ToUtf8(windows1252) != name ||
        !recording::ValidPlayerName(windows1252) || TrimmedName(windows1252) != windows1252) {
        error = "name must be given once, a player's name of the name rules";
        return std::nullopt;
    }
    return name;
}

// GET /api/v1/daily: which day's round a daily ticket is for now, and when the next begins;
// with `name`, whether that name has played today's round, and how it stands.
void Daily(ServiceParts& parts, const Request& request, Response& response) {
    std::string error;
    const std::optional<std::string> name = NameOfQuery(request.params, error);
    if (!error.empty()) {
        Refuse(response, 400, error);
        return;
    }
    const int64_t day = DayOf(SecondsSince1970(parts.settings));
    json answer = {{"day", DayText(day)}, {"ends", IsoDate((day + 1) * 86400)}};
    if (name) {
        if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
        if (const std::optional<DayStanding> standing =
                parts.store.dayStanding(DayText(day), *name))
            answer["played"] = {{"id", standing->entryId},
                                {"score", standing->score},
                                {"rank", standing->rank},
                                {"entries", standing->entries}};
    }
    response.setHeader("Cache-Control", "no-cache");
    Reply(response, 200, answer);
}

// GET /api/v1/stats: the tickets dealt (attempts) and rounds taken, today and in all.
void Stats(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    const int64_t day = DayOf(SecondsSince1970(parts.settings));
    const AttemptCounts counts = parts.store.attempts(day);
    response.setHeader("Cache-Control", "no-cache");
    Reply(response, 200,
          json{{"today",
                {{"day", DayText(day)},
                 {"attempts", counts.dayAttempts},
                 {"rounds", counts.dayRounds}}},
               {"allTime", {{"attempts", counts.attempts}, {"rounds", counts.rounds}}}});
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
        response.setContent(std::move(*kept), kJsonType);
        return;
    }
    const uint64_t version = parts.tableCache.version();
    TableLines lines;
    try {
        lines = parts.store.page(*page);
    } catch (const StoreError&) {
        // The table as last read, rather than nothing, while the database does not answer.
        if (std::optional<std::string> last = parts.tableCache.lastKnown(*page)) {
            response.setContent(std::move(*last), kJsonType);
            return;
        }
        throw;
    }
    json scores = json::array();
    for (const TableEntry& entry : lines.entries)
        scores.push_back({{"rank", entry.rank},
                          {"name", entry.name},
                          {"score", entry.score},
                          {"date", IsoDate(entry.submittedAt)},
                          {"id", entry.id}});
    std::string answer = json{{"scores", std::move(scores)}, {"size", lines.size}}.dump();
    parts.tableCache.keep(*page, answer, version, now);
    response.setContent(std::move(answer), kJsonType);
}

void Recording(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    const std::optional<int64_t> id = ParseEntryId(request.matches[1]);
    std::optional<std::vector<uint8_t>> bytes;
    if (id) bytes = parts.store.recording(*id);
    if (!bytes) {
        if (id && parts.store.entryWasRemoved(*id))
            Refuse(response, 410, "the round was taken off the table");
        else
            Refuse(response, 404, "no such entry");
        return;
    }
    // Kept by caches a minute at most, so that a round taken off the table is soon gone from
    // them too; looked at again for the price of its tag.
    const std::string etag = "\"" + HexText(Sha256(*bytes)).substr(0, 32) + "\"";
    response.setHeader("Cache-Control", "public, max-age=60");
    response.setHeader("ETag", etag);
    if (MatchesEtag(request.header("If-None-Match"), etag)) {
        response.status = 304;
        return;
    }
    response.setHeader("Content-Disposition",
                       "attachment; filename=\"zandrel-" + std::to_string(*id) + ".zrec\"");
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
    {"GET", "/api/v1/stats", Stats},
    {"POST", "/api/v1/rounds", SubmitRound},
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
        ServeStaticFile(parts.settings.webFolder, request, response);
        return;
    }
    if (pathKnown)
        Refuse(response, 405, "the method " + request.method + " does not apply here");
    else if (IsApiPath(request.path))
        Refuse(response, 404, "no such resource");
    else
        AnswerNoSuchFile(response);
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
               status == 413 && request.path == "/api/v1/rounds" ? kTooLargeSubmission : why);
    } else {
        response.status = status;
        response.setContent(why, kPlainText);
    }
    AddCommonHeaders(FParts.settings, request, response);
}

} // namespace scores
