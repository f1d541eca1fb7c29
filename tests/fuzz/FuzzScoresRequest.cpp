// Feeds arbitrary text to what the score service reads from a request besides the recording.
// Four lines: a query string, an entry id, an Authorization header, an X-Forwarded-For header.
// Whatever they hold, the parsers answer within their ranges and never crash.
#include "server/RequestParsing.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (lines.size() < 3) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) break;
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    lines.emplace_back(text);
    lines.resize(4);
    return lines;
}

// The query as the HTTP library hands it over: name=value pairs split at '&'.
std::multimap<std::string, std::string> Query(const std::string& text) {
    std::multimap<std::string, std::string> query;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        query.emplace(pair.substr(0, equals),
                      equals == std::string::npos ? "" : pair.substr(equals + 1));
        start = end + 1;
    }
    return query;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (const auto page = scores::ParseTablePage(Query(lines[0]), error)) {
        if (page->limit < 1 || page->limit > scores::kLargestPageSize || page->offset < 0)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    if (const auto id = scores::ParseEntryId(lines[1]);
        id && (*id < 1 || std::to_string(*id) != lines[1]))
        std::abort();
    if (const auto token = scores::BearerToken(lines[2]); token && token->empty()) std::abort();
    if (const auto address = scores::LastForwardedAddress(lines[3]);
        address && address->find_first_of(" ,<>\"") != std::string::npos)
        std::abort();
    return 0;
}
