#pragma once
// What the service reads from a request besides the recording: the target's path and query,
// the table's page, an entry's id, the admin's bearer token, the client's address behind a
// proxy and the key its limits count it by, and whether its Transfer-Encoding frames its body.
// Outside input, all of it: anything that is not exactly what is expected is refused (fuzzed:
// tests/fuzz).
#include "server/TablePage.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scores {

struct Target {
    std::string path;                               // as sent, not decoded
    std::multimap<std::string, std::string> params; // the query's names and values, decoded
};

// A request's target ("/api/v1/scores?limit=5&offset=10") split into its path and its query;
// %XX and '+' in the query are decoded, a malformed escape is kept as it is.
Target SplitTarget(std::string_view target);

// %XX decoded (and '+' as a space where `plusIsSpace`); a malformed escape is kept as it is.
std::string PercentDecoded(std::string_view text, bool plusIsSpace);

// `limit` (1…100, default 10), `offset` (0…10000, default 0) or `after` (a line's sort key,
// SCORE:ID, the score a whole number, the id from 1), and `day` (a date YYYY-MM-DD) or `week`
// (an ISO week YYYY-Www) from the query; nothing, with `error` saying why, when one is given
// twice, `offset` and `after` or `day` and `week` together, or one is not in its form and range.
std::optional<TablePage> ParseTablePage(const std::multimap<std::string, std::string>& query,
                                        std::string& error);

// A line's sort key, "SCORE:ID": the score a whole number of 32 bits (a minus sign before a
// negative one, no "-0"), the id as ParseEntryId reads it.
std::optional<SortKey> ParseSortKey(const std::string& text);

// A decimal number from 1 to 2^63 - 1 with no sign, spaces or leading zeros.
std::optional<int64_t> ParseEntryId(const std::string& text);

// The token of an "Authorization: Bearer TOKEN" header; nothing for any other form.
std::optional<std::string> BearerToken(const std::string& authorization);

// The address the last proxy saw the client come from: the last entry of an X-Forwarded-For
// header (the one the service's own proxy added); nothing when it is not an IPv4 or IPv6
// address.
std::optional<std::string> LastForwardedAddress(const std::string& forwardedFor);

// What the service's limits count a client by: an IPv4 address as it is, an IPv6 address by
// its /64 network (one subscriber's line hands out a whole /64), an IPv4 address mapped into
// IPv6 as the IPv4 address; anything else as it is.
std::string ClientKey(const std::string& address);

// Why a request's Transfer-Encoding (`lines`: every line of it, in order) is not taken, as a
// server must answer by RFC 9112 §6: 400 when it comes with a Content-Length, in an HTTP/1.0
// request, empty, or with chunked twice or not last (the body's end cannot be told, and a
// request smuggled behind it would be read as the next); 501 for a coding the service does not
// know (any but chunked: identity too, which HTTP/1.1 no longer registers). Nothing when the
// body is plainly chunked. The connection is closed after such a refusal.
struct RequestRefusal {
    int status;
    std::string why; // in plain words
};
std::optional<RequestRefusal> TransferEncodingRefusal(const std::vector<std::string_view>& lines,
                                                      bool hasContentLength, bool http10);

} // namespace scores
