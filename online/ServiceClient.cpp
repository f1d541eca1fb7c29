#include "online/ServiceClient.h"

#include "engine/Windows1252.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace online {

using engine::ScoreAnswer;
using engine::Ticket;

namespace {

using nlohmann::json;

// More than any ticket of the service.
constexpr size_t kLongestTicket = 1024;

std::string NotTheService(long status) {
    return "not a score service's answer (HTTP " + std::to_string(status) + ")";
}

bool IsInt32(const json& value) {
    return value.is_number_integer() &&
           value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
           value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

bool IsString(const json& object, const char* key) {
    return object.contains(key) && object[key].is_string();
}

// The standing of the day in a `daily` or `played` object: its whole numbers, each in range.
bool ReadDayStanding(const json& object, engine::DayStanding& standing) {
    if (!object.is_object()) return false;
    for (const char* key : {"score", "rank", "entries"})
        if (!object.contains(key) || !IsInt32(object[key])) return false;
    standing.score = object["score"].get<int32_t>();
    standing.rank = object["rank"].get<int32_t>();
    standing.entries = object["entries"].get<int32_t>();
    return standing.rank > 0 && standing.entries >= standing.rank;
}

} // namespace

ServiceClient::ServiceClient(std::string address, std::unique_ptr<HttpTransport> transport)
    : FApi(std::move(address)), FTransport(std::move(transport)) {
    if (!FApi.ends_with('/')) FApi += '/';
    FApi += "api/v1/";
}

ScoreAnswer ServiceClient::submit(const std::vector<uint8_t>& recording) {
    const HttpAnswer answer = FTransport->post(FApi + "rounds", "application/octet-stream",
                                               std::string(recording.begin(), recording.end()));
    if (!answer.failure.empty()) return {ScoreAnswer::Outcome::Unreachable, 0, 0, answer.failure};
    return ReadScoreAnswer(answer.status, answer.body);
}

std::optional<Ticket> ServiceClient::ticket(bool daily, std::string& why) {
    const HttpAnswer answer =
        FTransport->post(FApi + "tickets", "application/json", daily ? R"({"daily":true})" : "{}");
    if (!answer.failure.empty()) {
        why = answer.failure;
        return std::nullopt;
    }
    return ReadTicket(answer.status, answer.body, why);
}

engine::StandingRequest::State ServiceClient::standing(const std::string& name,
                                                       engine::DayStanding& standing) {
    const HttpAnswer answer =
        FTransport->get(FApi + "daily?name=" + QueryText(engine::Windows1252ToUtf8(name)));
    if (!answer.failure.empty()) return engine::StandingRequest::State::Failed;
    return ReadStanding(answer.status, answer.body, standing);
}

std::string QueryText(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string query;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80)
            query += c;
        else if (c == '-' || c == '.' || c == '_' || c == '~')
            query += c;
        else
            query += {'%', kHex[byte >> 4], kHex[byte & 15]};
    }
    return query;
}

ScoreAnswer ReadScoreAnswer(long status, const std::string& body) {
    using Outcome = ScoreAnswer::Outcome;
    const json answer = json::parse(body, nullptr, false);
    const bool isObject = answer.is_object();
    if (status == 200 || status == 201) {
        if (isObject && answer.contains("rank") && IsInt32(answer["rank"]) &&
            answer["rank"].get<int32_t>() > 0 && answer.contains("score") &&
            IsInt32(answer["score"])) {
            ScoreAnswer onTheTable{Outcome::OnTheTable,
                                   answer["rank"].get<int32_t>(),
                                   answer["score"].get<int32_t>(),
                                   {}};
            // A daily round's standing of the day, where the service says it plainly.
            if (answer.contains("daily") && !ReadDayStanding(answer["daily"], onTheTable.today))
                onTheTable.today = {};
            // The table's size, where the service says it and it holds the rank.
            if (answer.contains("size") && IsInt32(answer["size"]) &&
                answer["size"].get<int32_t>() >= onTheTable.rank)
                onTheTable.entries = answer["size"].get<int32_t>();
            return onTheTable;
        }
        return {Outcome::NotUnderstood, 0, 0, NotTheService(status)};
    }
    if (status == 429 || status == 503)
        return {Outcome::Busy, 0, 0, "busy (HTTP " + std::to_string(status) + ")"};
    if ((status == 413 || status == 422) && isObject && IsString(answer, "error")) {
        if (status == 422 && IsString(answer, "gameVersion"))
            return {Outcome::OtherVersion, 0, 0,
                    "the service plays version " + answer["gameVersion"].get<std::string>() + ": " +
                        answer["error"].get<std::string>()};
        return {Outcome::Refused, 0, 0, answer["error"].get<std::string>()};
    }
    // A proxy's error page, a web server's, a redirect, a service that broke.
    return {Outcome::NotUnderstood, 0, 0, NotTheService(status)};
}

engine::StandingRequest::State ReadStanding(long status, const std::string& body,
                                            engine::DayStanding& standing) {
    using State = engine::StandingRequest::State;
    const json answer = json::parse(body, nullptr, false);
    if (status != 200 || !answer.is_object() || !IsString(answer, "day")) return State::Failed;
    if (!answer.contains("played")) return State::NotPlayed;
    return ReadDayStanding(answer["played"], standing) ? State::Played : State::Failed;
}

std::optional<Ticket> ReadTicket(long status, const std::string& body, std::string& why) {
    if (status == 429 || status == 503) {
        why = "busy (HTTP " + std::to_string(status) + ")";
        return std::nullopt;
    }
    const json answer = json::parse(body, nullptr, false);
    if (status == 201 && answer.is_object() && IsString(answer, "ticket") &&
        answer.contains("seed") && answer["seed"].is_number_unsigned() &&
        answer["seed"].get<uint64_t>() <= std::numeric_limits<uint32_t>::max() &&
        (!answer.contains("day") || answer["day"].is_string())) {
        Ticket ticket;
        ticket.text = answer["ticket"].get<std::string>();
        ticket.seed = static_cast<uint32_t>(answer["seed"].get<uint64_t>());
        ticket.day = answer.value("day", "");
        // It goes into the recording as it came: printable ASCII, of a sensible length.
        const bool printable = std::all_of(ticket.text.begin(), ticket.text.end(),
                                           [](char c) { return c > 0x20 && c < 0x7F; });
        if (!ticket.text.empty() && ticket.text.size() <= kLongestTicket && printable)
            return ticket;
    }
    why = NotTheService(status);
    return std::nullopt;
}

} // namespace online
