// Feeds arbitrary text to what the score service reads from a request besides the recording.
// Four lines: a request's target, an entry id, an Authorization header (read as a
// Transfer-Encoding too), an X-Forwarded-For header. Whatever they hold, the parsers answer
// within their ranges and never crash, and the page's files are never looked for outside their
// folder.
#include "server/RequestParsing.h"
#include "server/StaticFiles.h"

#include <algorithm>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines =
        Lines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    const scores::Target target = scores::SplitTarget(lines[0]);
    if (const auto page = scores::ParseTablePage(target.params, error)) {
        if (page->limit < 1 || page->limit > scores::kLargestPageSize || page->offset < 0)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    if (const auto id = scores::ParseEntryId(lines[1]);
        id && (*id < 1 || std::to_string(*id) != lines[1]))
        std::abort();
    if (const auto token = scores::BearerToken(lines[2]); token && token->empty()) std::abort();
    if (const auto refusal = scores::TransferEncodingRefusal({lines[2]}, false, false);
        refusal && refusal->status != 400 && refusal->status != 501)
        std::abort();
    if (const auto address = scores::LastForwardedAddress(lines[3]);
        address && address->find_first_of(" ,<>\"") != std::string::npos)
        std::abort();
    scores::ClientKey(lines[3]);
    // Every name looked for lies inside the folder.
    const auto anyName = [](const std::string& name) {
        if (name.empty() || name.find('\0') != std::string::npos ||
            name.find('\\') != std::string::npos)
            std::abort();
        for (size_t start = 0; start <= name.size();) {
            const size_t end = std::min(name.find('/', start), name.size());
            if (end == start || name[start] == '.') std::abort();
            start = end + 1;
        }
        return true;
    };
    scores::ChooseStaticFile(target.path, lines[2], anyName);
    return 0;
}
