/*
 * Looks up and edits header lists without regard to case. A request joins its repeated lines,
 * while an answer's setHeader erases the lines of that name before adding one, and its getter
 * returns the first match.
 */
#include "server/Http.h"

#include <algorithm>

namespace scores {

bool SameHeaderName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal would read past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Request::header(std::string_view name) const {
    std::string joined;
    for (const auto& [key, value] : headers) {
        if (!SameHeaderName(key, name)) continue;
        // Empty values first in line add no comma: "" then "b" gives "b".
        if (!joined.empty()) joined += ", ";
        joined += value;
    }
    return joined;
}

void Response::setHeader(const std::string& name, const std::string& value) {
    std::erase_if(headers, [&](const auto& header) { return SameHeaderName(header.first, name); });
    headers.emplace_back(name, value);
}

std::string Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameHeaderName(key, name)) return value;
    return {};
}

void Response::setContent(std::string content, const std::string& contentType) {
    body = std::move(content);
    setHeader("Content-Type", contentType);
}

} // namespace scores
