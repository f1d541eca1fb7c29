#include "server/RequestParsing.h"

#include "server/Tickets.h"

#include <arpa/inet.h>

#include <charconv>

namespace scores {
namespace {

std::optional<int64_t> ParseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<TablePage> ParseTablePage(const std::multimap<std::string, std::string>& query,
                                        std::string& error) {
    TablePage page;
    if (query.count("limit") > 1 || query.count("offset") > 1 || query.count("day") > 1) {
        error = "limit, offset and day may each be given once";
        return std::nullopt;
    }
    if (auto limit = query.find("limit"); limit != query.end()) {
        const std::optional<int64_t> value = ParseDecimal(limit->second);
        if (!value || *value < 1 || *value > kLargestPageSize) {
            error = "limit must be a number from 1 to " + std::to_string(kLargestPageSize);
            return std::nullopt;
        }
        page.limit = static_cast<int>(*value);
    }
    if (auto offset = query.find("offset"); offset != query.end()) {
        const std::optional<int64_t> value = ParseDecimal(offset->second);
        if (!value) {
            error = "offset must be a number, 0 or more";
            return std::nullopt;
        }
        page.offset = *value;
    }
    if (auto day = query.find("day"); day != query.end()) {
        if (!ParseDay(day->second)) {
            error = "day must be a date, YYYY-MM-DD";
            return std::nullopt;
        }
        page.day = day->second;
    }
    return page;
}

std::optional<int64_t> ParseEntryId(const std::string& text) {
    const std::optional<int64_t> id = ParseDecimal(text);
    if (!id || *id < 1) return std::nullopt;
    return id;
}

std::optional<std::string> BearerToken(const std::string& authorization) {
    static constexpr char kScheme[] = "Bearer ";
    if (authorization.compare(0, sizeof kScheme - 1, kScheme) != 0) return std::nullopt;
    std::string token = Trimmed(authorization.substr(sizeof kScheme - 1));
    if (token.empty()) return std::nullopt;
    return token;
}

std::optional<std::string> LastForwardedAddress(const std::string& forwardedFor) {
    const size_t comma = forwardedFor.rfind(',');
    const std::string last =
        Trimmed(comma == std::string::npos ? forwardedFor : forwardedFor.substr(comma + 1));
    // inet_pton reads up to a zero byte: whatever follows one must not ride along.
    if (last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
        return std::nullopt;
    unsigned char address[sizeof(in6_addr)];
    if (inet_pton(AF_INET, last.c_str(), address) == 1 ||
        inet_pton(AF_INET6, last.c_str(), address) == 1)
        return last;
    return std::nullopt;
}

} // namespace scores
