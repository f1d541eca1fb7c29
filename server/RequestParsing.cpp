#include "server/RequestParsing.h"

#include "server/UtcDays.h"

#include <arpa/inet.h>

#include <algorithm>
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

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Trimmed(const std::string& text) {
    return std::string(Trimmed(std::string_view(text)));
}

bool IsChunked(std::string_view coding) {
    static constexpr std::string_view kChunked = "chunked";
    return coding.size() == kChunked.size() &&
           std::equal(coding.begin(), coding.end(), kChunked.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PercentDecoded(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += plusIsSpace && c == '+' ? ' ' : c;
        }
    }
    return decoded;
}

Target SplitTarget(std::string_view target) {
    Target split;
    const size_t question = target.find('?');
    split.path = std::string(target.substr(0, question));
    if (question == std::string_view::npos) return split;
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            split.params.emplace(PercentDecoded(pair.substr(0, equals), true),
                                 equals == std::string_view::npos
                                     ? ""
                                     : PercentDecoded(pair.substr(equals + 1), true));
        }
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return split;
}

std::optional<TablePage> ParseTablePage(const std::multimap<std::string, std::string>& query,
                                        std::string& error) {
    TablePage page;
    for (const char* name : {"limit", "offset", "after", "day", "week"})
        if (query.count(name) > 1) {
            error = "limit, offset, after, day and week may each be given once";
            return std::nullopt;
        }
    if ((query.count("offset") && query.count("after")) ||
        (query.count("day") && query.count("week"))) {
        error = "a page starts at an offset or after a line, of a day's or a week's table";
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
        if (!value || *value > kLargestOffset) {
            error = "offset must be a number from 0 to " + std::to_string(kLargestOffset) +
                    "; deeper pages are read after a line (after=SCORE:ID)";
            return std::nullopt;
        }
        page.offset = *value;
    }
    if (auto after = query.find("after"); after != query.end()) {
        page.after = ParseSortKey(after->second);
        if (!page.after) {
            error = "after must be a line's score and id, SCORE:ID";
            return std::nullopt;
        }
    }
    if (auto day = query.find("day"); day != query.end()) {
        if (!ParseDay(day->second)) {
            error = "day must be a date, YYYY-MM-DD";
            return std::nullopt;
        }
        page.day = day->second;
    }
    if (auto week = query.find("week"); week != query.end()) {
        if (!ParseWeek(week->second)) {
            error = "week must be an ISO week, YYYY-Www";
            return std::nullopt;
        }
        page.week = week->second;
    }
    return page;
}

std::optional<SortKey> ParseSortKey(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const bool negative = text[0] == '-';
    const std::optional<int64_t> score =
        ParseDecimal(text.substr(negative ? 1 : 0, colon - (negative ? 1 : 0)));
    const std::optional<int64_t> id = ParseEntryId(text.substr(colon + 1));
    if (!score || !id || *score > (negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1) ||
        (negative && *score == 0))
        return std::nullopt;
    return SortKey{static_cast<int32_t>(negative ? -*score : *score), *id};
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

std::string ClientKey(const std::string& address) {
    unsigned char bytes[sizeof(in6_addr)] = {};
    if (inet_pton(AF_INET6, address.c_str(), bytes) != 1) return address;
    char text[INET6_ADDRSTRLEN] = {};
    static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::equal(bytes, bytes + 12, kMappedPrefix)) {
        inet_ntop(AF_INET, bytes + 12, text, sizeof text);
        return text;
    }
    std::fill(bytes + 8, bytes + 16, 0);
    inet_ntop(AF_INET6, bytes, text, sizeof text);
    return std::string(text) + "/64";
}

std::optional<RequestRefusal> TransferEncodingRefusal(const std::vector<std::string_view>& lines,
                                                      bool hasContentLength, bool http10) {
    if (lines.empty()) return std::nullopt;
    if (http10) return RequestRefusal{400, "an HTTP/1.0 request has no Transfer-Encoding"};
    if (hasContentLength)
        return RequestRefusal{400,
                              "a request has a Transfer-Encoding or a Content-Length, not both"};
    // The codings in the order they were applied, across every line; empty elements of a list
    // are allowed and mean nothing.
    std::vector<std::string_view> codings;
    for (std::string_view line : lines) {
        while (!line.empty()) {
            const size_t comma = std::min(line.find(','), line.size());
            if (const std::string_view coding = Trimmed(line.substr(0, comma)); !coding.empty())
                codings.push_back(coding);
            line.remove_prefix(std::min(comma + 1, line.size()));
        }
    }
    if (codings.empty()) return RequestRefusal{400, "the Transfer-Encoding is empty"};
    const auto chunked = std::count_if(codings.begin(), codings.end(), IsChunked);
    if (chunked > 1 || (chunked == 1 && !IsChunked(codings.back())))
        return RequestRefusal{400, "chunked must be the last transfer coding, and only once"};
    if (!std::all_of(codings.begin(), codings.end(), IsChunked))
        return RequestRefusal{501, "no transfer coding but chunked is implemented here"};
    return std::nullopt;
}

} // namespace scores
