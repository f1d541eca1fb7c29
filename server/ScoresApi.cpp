#include "server/ScoresApi.h"

#include "ZandrelVersion.h"
#include "engine/Windows1252.h"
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

int64_t SecondsSince1970() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Submit(ServiceParts& parts, const Request& request, Response& response) {
    std::chrono::seconds retryAfter{};
    if (!parts.limiter.allow(ClientAddress(request, parts.settings), RateLimiter::Clock::now(),
                             retryAfter)) {
        response.set_header("Retry-After", std::to_string(retryAfter.count()));
        Refuse(response, 429, "too many submissions from this address; try again later");
        return;
    }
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
    std::optional<std::future<recording::Verdict>> pending = parts.pool.submit(recording);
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
    parts.tableCache.forget();
    Reply(response, stored.alreadyThere ? 200 : 201, EntryJson(stored.entry));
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
    for (const TableEntry& entry : parts.store.table(page->limit, page->offset))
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
