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
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    std::string error;
    const std::optional<std::string> name = NameOfQuery(request.params, error);
    if (!error.empty()) {
        Refuse(response, 400, error);
        return;
    }
    const int64_t day = DayOf(SecondsSince1970(parts.settings));
    json answer = {{"day", DayText(day)}, {"ends", IsoDate((day + 1) * 86400)}};
    if (name) {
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

// A page of the table as the database has it now, with the table's size.
std::string ReadTablePage(ScoreStore& store, const TablePage& page) {
    const TableLines table = store.page(page);
    json lines = json::array();
    for (const TableEntry& entry : table.entries)
        lines.push_back({{"rank", entry.rank},
                         {"name", entry.name},
                         {"score", entry.score},
                         {"date", IsoDate(entry.submittedAt)},
                         {"id", entry.id},
                         {"watched", entry.watched}});
    return json{{"scores", std::move(lines)}, {"size", table.size}}.dump();
}

void AnswerTablePage(std::string page, Response& response) {
    response.setHeader("Cache-Control", "no-cache");
    response.setContent(std::move(page), kJsonType);
}

void Table(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    std::string error;
    const std::optional<TablePage> page = ParseTablePage(request.params, error);
    if (!page) {
        Refuse(response, 400, error);
        return;
    }
    std::string answer;
    try {
        answer = parts.tableCache.find(*page, TableCache::Clock::now(),
                                       [&] { return ReadTablePage(parts.store, *page); });
    } catch (const StoreError&) {
        // The table as last read, rather than nothing, while the database does not answer.
        std::optional<std::string> last = parts.tableCache.lastKnown(*page);
        if (!last) throw;
        answer = std::move(*last);
    }
    AnswerTablePage(std::move(answer), response);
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
    // Counted as watched once more; a count the database cannot take costs the watcher nothing.
    try {
        parts.store.countWatch(*id);
    } catch (const StoreError& failure) {
        std::fprintf(stderr, "zandrel-scores: the watch of entry %lld was not counted: %s\n",
                     static_cast<long long>(*id), failure.what());
    }
    response.setHeader("Content-Disposition",
                       "attachment; filename=\"zandrel-" + std::to_string(*id) + ".zrec\"");
    response.setContent(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

void AnswerHealth(ServiceParts& parts, const std::string& problem, Response& response) {
    json body = {{"status", problem.empty() ? "ok" : "unavailable"},
                 {"database", parts.store.kind()},
                 {"version", kZandrelVersion}};
    if (!problem.empty()) body["error"] = problem;
    Reply(response, problem.empty() ? 200 : 503, body);
}

void Health(ServiceParts& parts, const Request& request, Response& response) {
    if (!WithinLimit(parts.reads, Client(request, parts.settings), "reads", response)) return;
    AnswerHealth(parts, parts.health.problem([&] { parts.store.checkHealth(); }), response);
}

void RemoveEntry(ServiceParts& parts, const Request& request, Response& response) {
    if (!parts.adminToken) {
        Refuse(response, 404, "no such resource"); // there is no admin action at all
        return;
    }
    const std::string client = Client(request, parts.settings);
    if (!WithinLimit(parts.adminGuesses, client, "wrong admin tokens", response, false)) return;
    const std::optional<std::string> token = BearerToken(request.header("Authorization"));
    if (!token || !parts.adminToken->matches(*token)) {
        parts.adminGuesses.charge(client, 1, RateLimiter::Clock::now());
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

// The routes that answer on the I/O thread when they can without waiting for anything (a page
// kept, the day, the last health finding): true when they did, false to be answered on the
// pool. The limits are checked by whichever answers.
using QuickHandler = bool (*)(ServiceParts&, const Request&, Response&);

// The day alone needs nothing but the clock; a name's standing of the day asks the database.
bool DailyAtOnce(ServiceParts& parts, const Request& request, Response& response) {
    if (request.params.count("name") != 0) return false;
    Daily(parts, request, response);
    return true;
}

bool TableAtOnce(ServiceParts& parts, const Request& request, Response& response) {
    std::string error;
    const std::optional<TablePage> page = ParseTablePage(request.params, error);
    if (!page) return false;
    std::optional<std::string> kept = parts.tableCache.findAtOnce(*page, TableCache::Clock::now());
    if (!kept) return false;
    if (WithinLimit(parts.reads, Client(request, parts.settings), "reads", response))
        AnswerTablePage(std::move(*kept), response);
    return true;
}

bool HealthAtOnce(ServiceParts& parts, const Request& request, Response& response) {
    const std::optional<std::string> problem =
        parts.health.problemAtOnce(HealthCheck::Clock::now());
    if (!problem) return false;
    if (WithinLimit(parts.reads, Client(request, parts.settings), "reads", response))
        AnswerHealth(parts, *problem, response);
    return true;
}

constexpr struct {
    const char* path; // of a GET or HEAD
    QuickHandler handler;
} kQuickRoutes[] = {
    {"/api/v1/scores", TableAtOnce},
    {"/api/v1/daily", DailyAtOnce},
    {"/healthz", HealthAtOnce},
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

bool ScoresApi::answerAtOnce(Request& request, Response& response) {
    if (request.method != "GET" && request.method != "HEAD") return false;
    for (const auto& route : kQuickRoutes) {
        if (request.path != route.path) continue;
        bool answered = false;
        try {
            answered = route.handler(FParts, request, response);
        } catch (const std::exception&) {
            // The pool answers it again, and its failure as every other.
        }
        if (!answered) {
            response = Response{};
            return false;
        }
        AddCommonHeaders(FParts.settings, request, response);
        return true;
    }
    return false;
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
