#include "online/ServiceClient.h"

#include "engine/Windows1252.h"
#include "online/IsoWeek.h"
#include "recording/RecordingSize.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace online {

using engine::ScoreAnswer;
using engine::TableEntry;
using engine::TableKind;
using engine::TablePage;
using engine::TableProblem;
using engine::Ticket;

namespace {

using nlohmann::json;

// More than any ticket of the service.
constexpr size_t kLongestTicket = 1024;
constexpr std::string_view kApiPath = "api/v1/";

std::string NotTheService(long status) {
    return "not a score service's answer (HTTP " + std::to_string(status) + ")";
}

bool IsInt32(const json& value) {
    return value.is_number_integer() &&
           value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
           value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
}

// A place on a table: 1 for the best.
bool IsRank(const json& object, const char* key) {
    return object.contains(key) && IsInt32(object[key]) && object[key].get<int32_t>() > 0;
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

// A count or an id: a whole number from `least` on.
bool IsCount(const json& object, const char* key, int64_t least) {
    return object.contains(key) && object[key].is_number_integer() &&
           object[key].get<int64_t>() >= least;
}

} // namespace

ServiceClient::ServiceClient(std::string address, std::unique_ptr<HttpTransport> transport)
    : FApi(std::move(address)), FTransport(std::move(transport)) {
    if (!FApi.ends_with('/')) FApi += '/';
    FApi += kApiPath;
}

ScoreAnswer ServiceClient::submit(const std::vector<uint8_t>& recording) {
    const HttpAnswer answer = FTransport->post(FApi + "rounds", "application/octet-stream",
                                               std::string(recording.begin(), recording.end()));
    if (!answer.failure.empty()) return {ScoreAnswer::Outcome::Unreachable, 0, 0, answer.failure};
    ScoreAnswer read = ReadScoreAnswer(answer.status, answer.body);
    // The share page lies beside the API, under the service's own address.
    if (!read.page.empty()) read.page = FApi.substr(0, FApi.size() - kApiPath.size()) + read.page;
    return read;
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
    const HttpAnswer answer = FTransport->get(
        FApi + "daily?name=" + QueryText(engine::Windows1252ToUtf8(name)), kLargestAnswer);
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

std::optional<std::string> ServiceClient::today(std::string& why) {
    const HttpAnswer answer = FTransport->get(FApi + "daily", kLargestAnswer);
    if (!answer.failure.empty()) {
        why = answer.failure;
        return std::nullopt;
    }
    const json body = json::parse(answer.body, nullptr, false);
    if (answer.status == 200 && body.is_object() && IsString(body, "day") &&
        !IsoWeek(body["day"].get<std::string>()).empty())
        return body["day"].get<std::string>();
    why = NotTheService(answer.status);
    return std::nullopt;
}

std::optional<TablePage> ServiceClient::page(TableKind kind, const std::string& period,
                                             int64_t offset, int count, TableProblem& problem) {
    std::string query =
        "scores?limit=" + std::to_string(count) + "&offset=" + std::to_string(offset);
    if (kind == TableKind::Today) query += "&day=" + period;
    if (kind == TableKind::Week) query += "&week=" + period;
    const HttpAnswer answer = FTransport->get(FApi + query, kLargestAnswer);
    if (!answer.failure.empty()) {
        problem = {TableProblem::Kind::Unreachable, answer.failure};
        return std::nullopt;
    }
    return ReadTablePage(answer.status, answer.body, {kind, period, offset, {}, -1}, problem);
}

namespace {

// A round on a ticket of the week's last minutes may come in up to this long after it.
constexpr int64_t kLateRoundSeconds = 30 * 60;

} // namespace

std::optional<std::vector<uint8_t>> ServiceClient::recording(int64_t id, TableProblem& problem) {
    const HttpAnswer answer = FTransport->get(FApi + "rounds/" + std::to_string(id) + "/recording",
                                              recording::kLargestRecording);
    if (!answer.failure.empty()) {
        problem = {TableProblem::Kind::Unreachable, answer.failure};
        return std::nullopt;
    }
    if (answer.status == 200) return std::vector<uint8_t>(answer.body.begin(), answer.body.end());
    if (answer.status == 404)
        problem = {TableProblem::Kind::NotKept, "the entry is no longer on the table"};
    else
        problem = {TableProblem::Kind::Unreachable, NotTheService(answer.status)};
    return std::nullopt;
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
            if (answer.contains("id") && answer["id"].is_number_unsigned() &&
                answer["id"].get<uint64_t>() > 0)
                onTheTable.page = "r/" + std::to_string(answer["id"].get<uint64_t>());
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

std::optional<TablePage> ReadTablePage(long status, const std::string& body, TablePage asked,
                                       TableProblem& problem) {
    using Kind = TableProblem::Kind;
    if (status == 400 || status == 404) {
        problem = {Kind::NotKept, "no such table (HTTP " + std::to_string(status) + ")"};
        return std::nullopt;
    }
    if (status == 429 || status == 503) {
        problem = {Kind::Unreachable, "busy (HTTP " + std::to_string(status) + ")"};
        return std::nullopt;
    }
    problem = {Kind::Unreachable, NotTheService(status)};
    const json answer = json::parse(body, nullptr, false);
    if (status != 200 || !answer.is_object() || !answer.contains("scores") ||
        !answer["scores"].is_array())
        return std::nullopt;
    // A service that does not know the week's table answers with the whole one: a round of
    // another week in it says so.
    const std::optional<std::pair<int64_t, int64_t>> week =
        asked.kind == TableKind::Week ? WeekSpan(asked.period) : std::nullopt;
    for (const json& line : answer["scores"]) {
        if (week && IsString(line, "date")) {
            const std::optional<int64_t> date = SecondsOfTime(line["date"].get<std::string>());
            if (date && (*date < week->first || *date >= week->second + kLateRoundSeconds)) {
                problem = {Kind::NotKept, "no week's table: the answer holds another week's round"};
                return std::nullopt;
            }
        }
        if (!line.is_object() || !IsRank(line, "rank") || !IsString(line, "name") ||
            !line.contains("score") || !IsInt32(line["score"]) || !IsCount(line, "id", 1) ||
            (line.contains("watched") && !IsCount(line, "watched", 0)))
            return std::nullopt;
        const std::vector<uint8_t> name =
            engine::Utf8ToWindows1252(line["name"].get<std::string>().c_str());
        asked.entries.push_back({line["id"].get<int64_t>(), line["rank"].get<int32_t>(),
                                 std::string(name.begin(), name.end()),
                                 line["score"].get<int32_t>(), line.value("watched", int64_t{-1})});
    }
    if (IsCount(answer, "size", 0)) asked.size = answer["size"].get<int64_t>();
    return asked;
}

} // namespace online
