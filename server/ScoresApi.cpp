#include "server/ScoresApi.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
#include "recording/RecordingRules.h"
#include "server/RequestParsing.h"
#include "server/Sha256.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace scores {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

constexpr char kJson[] = "application/json";

void Reply(Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), kJson);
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

std::string ClientAddress(const Request& request, const Settings& settings) {
    if (settings.trustForwardedFor) {
        if (auto forwarded = LastForwardedAddress(request.get_header_value("X-Forwarded-For")))
            return *forwarded;
    }
    return request.remote_addr;
}

// The service's clock: the system's, set off by the hidden --clock-offset of tests.
int64_t SecondsSince1970(const Settings& settings) {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch() + settings.clockOffset)
        .count();
}

bool Allowed(RateLimiter& limiter, const Request& request, const Settings& settings,
             Response& response, const char* what) {
    std::chrono::seconds retryAfter{};
    if (limiter.allow(ClientAddress(request, settings), RateLimiter::Clock::now(), retryAfter))
        return true;
    response.set_header("Retry-After", std::to_string(retryAfter.count()));
    Refuse(response, 429, std::string("too many ") + what + " from this address; try again later");
    return false;
}

// POST /api/v1/tickets, with an empty body or {"daily": true|false}.
void IssueTicket(ServiceParts& parts, const Request& request, Response& response) {
    if (!Allowed(parts.ticketLimiter, request, parts.settings, response, "tickets")) return;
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
    const Ticket ticket = parts.tickets.issue(daily, SecondsSince1970(parts.settings), text);
    json answer = {
        {"ticket", text}, {"seed", ticket.seed}, {"expires", IsoDate(ticket.expiresAt())}};
    if (daily) answer["day"] = DayText(DayOf(ticket.issuedAt));
    response.set_header("Cache-Control", "no-store");
    Reply(response, 201, answer);
}

// GET /api/v1/daily: which day's round a daily ticket is for now, and when the next begins.
void Daily(ServiceParts& parts, const Request&, Response& response) {
    const int64_t day = DayOf(SecondsSince1970(parts.settings));
    response.set_header("Cache-Control", "no-cache");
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
    if (!Allowed(parts.limiter, request, parts.settings, response, "submissions")) return;
    if (request.body.size() > kLargestSubmission) {
        Refuse(response, 413, "a recording is at most 64 KiB");
        return;
    }
    const std::vector<uint8_t> bytes(request.body.begin(), request.body.end());
    std::string error;
    std::optional<recording::Recording> round = recording::ReadRecording(bytes, error);
    if (!round) {
        json refusal = {{"error", "the round does not verify: " + error}};
        // A round of another version: the client says which, and keeps it.
        const auto summary = recording::DecodeRecordingSummary(bytes, error);
        if (summary && summary->gameVersion != kZandrelVersion)
            refusal["gameVersion"] = kZandrelVersion;
        Reply(response, 422, refusal);
        return;
    }

    // The ticket, before anything costs work: genuine, of a round not stored yet, unexpired,
    // and naming the seed the round was played on.
    if (round->ticket.empty()) {
        Refuse(response, 422,
               "the round was played without a ticket: a round is sent only on a ticket of "
               "this service (POST /api/v1/tickets) asked for before it");
        return;
    }
    TicketFault fault = TicketFault::None;
    const std::optional<Ticket> ticket = parts.tickets.read(round->ticket, fault);
    if (!ticket) {
        Refuse(response, 422,
               fault == TicketFault::Altered ? "the round's ticket has been altered"
                                             : "the round's ticket was not issued by this service");
        return;
    }
    if (std::optional<TableEntry> first = parts.store.findByTicket(ticket->id)) {
        AnswerUsedTicket(parts, *first, *round, response);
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
        response.set_header("Retry-After", std::to_string(kBusyRetryAfter));
        Refuse(response, 503, "the service is busy checking other rounds; try again later");
        return;
    }
    const recording::Verdict verdict = pending->get();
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
    if (stored.alreadyThere) {
        // Another submission of the same ticket came first, while this one was replayed.
        AnswerUsedTicket(parts, stored.entry, *round, response);
        return;
    }
    parts.tableCache.forget();
    Reply(response, 201, EntryJson(stored.entry));
}

void Table(ServiceParts& parts, const Request& request, Response& response) {
    std::string error;
    const std::optional<TablePage> page = ParseTablePage(request.params, error);
    if (!page) {
        Refuse(response, 400, error);
        return;
    }
    response.set_header("Cache-Control", "no-cache");
    const auto now = TableCache::Clock::now();
    if (std::optional<std::string> kept = parts.tableCache.find(*page, now)) {
        response.set_content(*kept, kJson);
        return;
    }
    const uint64_t version = parts.tableCache.version();
    json lines = json::array();
    for (const TableEntry& entry : page->day.empty()
                                       ? parts.store.table(page->limit, page->offset)
                                       : parts.store.dayTable(page->day, page->limit, page->offset))
        lines.push_back({{"rank", entry.rank},
                         {"name", entry.name},
                         {"score", entry.score},
                         {"date", IsoDate(entry.submittedAt)},
                         {"id", entry.id}});
    const std::string answer = json{{"scores", std::move(lines)}}.dump();
    parts.tableCache.keep(*page, answer, version, now);
    response.set_content(answer, kJson);
}

void Recording(ServiceParts& parts, const Request& request, Response& response) {
    const std::optional<int64_t> id = ParseEntryId(request.matches[1]);
    std::optional<std::vector<uint8_t>> bytes;
    if (id) bytes = parts.store.recording(*id);
    if (!bytes) {
        Refuse(response, 404, "no such entry");
        return;
    }
    response.set_header("Content-Disposition",
                        "attachment; filename=\"zandrel-" + std::to_string(*id) + ".zrec\"");
    response.set_header("Cache-Control", "public, max-age=31536000, immutable");
    response.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

void Health(ServiceParts& parts, const Request&, Response& response) {
    try {
        parts.store.ping();
        Reply(
            response, 200,
            json{{"status", "ok"}, {"database", parts.store.kind()}, {"version", kZandrelVersion}});
    } catch (const StoreError&) {
        Refuse(response, 503, "the database does not answer");
    }
}

void RemoveEntry(ServiceParts& parts, const Request& request, Response& response) {
    const std::optional<std::string> token = BearerToken(request.get_header_value("Authorization"));
    if (!token || !parts.adminToken->matches(*token)) {
        Refuse(response, 403, "not allowed");
        return;
    }
    const std::optional<int64_t> id = ParseEntryId(request.matches[1]);
    if (!id || !parts.store.remove(*id)) {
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

} // namespace

void AddRoutes(httplib::Server& server, ServiceParts& parts) {
    server.Post("/api/v1/tickets",
                [&parts](const Request& rq, Response& rs) { IssueTicket(parts, rq, rs); });
    server.Get("/api/v1/daily",
               [&parts](const Request& rq, Response& rs) { Daily(parts, rq, rs); });
    server.Post("/api/v1/rounds",
                [&parts](const Request& rq, Response& rs) { Submit(parts, rq, rs); });
    server.Get("/api/v1/scores",
               [&parts](const Request& rq, Response& rs) { Table(parts, rq, rs); });
    server.Get(R"(/api/v1/rounds/([^/]+)/recording)",
               [&parts](const Request& rq, Response& rs) { Recording(parts, rq, rs); });
    server.Get("/healthz", [&parts](const Request& rq, Response& rs) { Health(parts, rq, rs); });
    if (parts.adminToken)
        server.Delete(R"(/api/v1/rounds/([^/]+))",
                      [&parts](const Request& rq, Response& rs) { RemoveEntry(parts, rq, rs); });

    // A body announced larger than a recording can be is refused from its Content-Length,
    // before a byte of it is read (the library would read and discard it first). Bodies sent
    // in chunks stop at the payload limit (main.cpp).
    server.set_pre_routing_handler([](const Request& request, Response& response) {
        if (request.method == "POST" &&
            request.get_header_value<uint64_t>("Content-Length") > kLargestSubmission) {
            Refuse(response, 413, "a recording is at most 64 KiB");
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // A page of an allowed origin asks first whether it may post a recording.
    server.Options(R"(/api/v1/.*)", [&parts](const Request& request, Response& response) {
        if (!AllowedOrigin(parts.settings, request.get_header_value("Origin"))) {
            response.status = 403;
            return;
        }
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "86400");
        response.status = 204;
    });
    server.set_post_routing_handler([&parts](const Request& request, Response& response) {
        const std::string origin = request.get_header_value("Origin");
        if (AllowedOrigin(parts.settings, origin)) {
            response.set_header("Access-Control-Allow-Origin", origin);
            response.set_header("Vary", "Origin");
        }
        response.set_header("X-Content-Type-Options", "nosniff");
    });

    // Errors the library answers itself (an over-large body, an unknown path) in the API's
    // JSON too.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const Request& request, Response& response) {
            if (!response.body.empty() || request.path.rfind("/api/", 0) != 0)
                return httplib::Server::HandlerResponse::Unhandled;
            if (response.status == 413)
                Refuse(response, 413, "a recording is at most 64 KiB");
            else if (response.status == 404)
                Refuse(response, 404, "no such resource");
            else
                Refuse(response, response.status, "the request cannot be answered");
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The database failing: the request fails, nothing is acknowledged, and the reason goes to
    // the log, not to the client.
    server.set_exception_handler(
        [](const Request& request, Response& response, std::exception_ptr thrown) {
            std::string why = "unknown";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& error) {
                why = error.what();
            } catch (...) {
            }
            std::fprintf(stderr, "zandrel-scores: %s %s failed: %s\n", request.method.c_str(),
                         request.path.c_str(), why.c_str());
            Refuse(response, 503, "the service cannot answer now; try again later");
        });
}

} // namespace scores
