#include "online/ServiceClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace online {

using engine::ScoreAnswer;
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

bool IsString(const json& object, const char* key) {
    return object.contains(key) && object[key].is_string();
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
            if (answer.contains("id") && answer["id"].is_number_unsigned() &&
                answer["id"].get<uint64_t>() > 0)
                onTheTable.page = "r/" + std::to_string(answer["id"].get<uint64_t>());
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
