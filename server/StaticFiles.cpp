#include "server/StaticFiles.h"

#include "server/Http.h"
#include "server/RequestParsing.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace scores {
namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The weight of one Accept-Encoding entry ("gzip;q=0.5"): 1 without a q, 0 for a q of zero.
bool HasWeight(std::string_view parameters) {
    const size_t q = parameters.find("q=");
    if (q == std::string_view::npos) return true;
    const std::string_view value = Trimmed(parameters.substr(q + 2));
    return value.find_first_not_of("0.") != std::string_view::npos && !value.empty();
}

std::string ToHex(uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%llx", static_cast<unsigned long long>(value));
    return digits;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A file name of the folder from a decoded path: "/" and "/a/" name the folder's index.html.
std::optional<std::string> NameInFolder(const std::string& path) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    std::string name;
    size_t start = 1;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        if (segment.empty() || segment[0] == '.' ||
            segment.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
            return std::nullopt;
        name.append(segment);
        if (end < path.size()) name += '/';
        start = end + 1;
    }
    if (name.empty() || name.back() == '/') name += "index.html";
    return name;
}

// A file of the page's folder (--web) that is a regular file inside it, symbolic links
// followed to wherever they lead.
bool IsFileInFolder(const std::filesystem::path& folder, const std::string& name,
                    std::filesystem::path& real) {
    std::error_code error;
    real = std::filesystem::canonical(folder / name, error);
    if (error || !std::filesystem::is_regular_file(real, error)) return false;
    const auto [end, ignored] =
        std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    return end == folder.end();
}

} // namespace

std::string ContentTypeOf(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".svg", "image/svg+xml"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const auto& [extension, type] : kTypes)
        if (EndsWith(name, extension)) return std::string(type);
    return "application/octet-stream";
}

bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding) {
    std::optional<bool> named, anything;
    while (!acceptEncoding.empty()) {
        const size_t comma = std::min(acceptEncoding.find(','), acceptEncoding.size());
        const std::string_view entry = acceptEncoding.substr(0, comma);
        acceptEncoding.remove_prefix(std::min(comma + 1, acceptEncoding.size()));
        const size_t semicolon = std::min(entry.find(';'), entry.size());
        const std::string_view name = Trimmed(entry.substr(0, semicolon));
        const bool weighted = HasWeight(entry.substr(semicolon));
        if (SameHeaderName(name, coding)) named = weighted;
        if (name == "*") anything = weighted;
    }
    return named.value_or(anything.value_or(false));
}

std::string EtagOf(uintmax_t size, int64_t modified, std::string_view contentEncoding) {
    std::string etag = "\"" + ToHex(size) + "-" + ToHex(static_cast<uint64_t>(modified));
    if (!contentEncoding.empty()) etag.append("-").append(contentEncoding);
    return etag + "\"";
}

bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag) {
    while (!ifNoneMatch.empty()) {
        const size_t comma = std::min(ifNoneMatch.find(','), ifNoneMatch.size());
        std::string_view tag = Trimmed(ifNoneMatch.substr(0, comma));
        ifNoneMatch.remove_prefix(std::min(comma + 1, ifNoneMatch.size()));
        if (tag == "*") return true;
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (!etag.empty() && tag == etag) return true;
    }
    return false;
}

std::optional<StaticFile> ChooseStaticFile(std::string_view path, std::string_view acceptEncoding,
                                           const std::function<bool(const std::string&)>& isFile) {
    const std::optional<std::string> name = NameInFolder(PercentDecoded(path, false));
    if (!name || !isFile(*name)) return std::nullopt;
    StaticFile file{*name, ContentTypeOf(*name), {}, false};
    const bool brotli = isFile(*name + ".br"), gzip = isFile(*name + ".gz");
    file.hasVariants = brotli || gzip;
    if (brotli && AcceptsEncoding(acceptEncoding, "br")) {
        file.name += ".br";
        file.contentEncoding = "br";
    } else if (gzip && AcceptsEncoding(acceptEncoding, "gzip")) {
        file.name += ".gz";
        file.contentEncoding = "gzip";
    }
    return file;
}

void AnswerNoSuchFile(Response& response) {
    response.status = 404;
    response.setContent("not found", kPlainText);
}

void ServeStaticFile(const std::filesystem::path& folder, const Request& request,
                     Response& response) {
    std::filesystem::path real;
    const std::optional<StaticFile> file = ChooseStaticFile(
        request.path, request.header("Accept-Encoding"),
        [&](const std::string& name) { return IsFileInFolder(folder, name, real); });
    if (!file || !IsFileInFolder(folder, file->name, real)) {
        AnswerNoSuchFile(response);
        return;
    }
    if (file->hasVariants) response.setHeader("Vary", "Accept-Encoding");
    // Browsers ask again every time and get "not modified" for a file they hold: the page's
    // service worker then keeps a build's files without downloading them twice.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(real, error);
    const auto modified = std::filesystem::last_write_time(real, error);
    const std::string etag =
        EtagOf(size, modified.time_since_epoch().count(), file->contentEncoding);
    response.setHeader("ETag", etag);
    response.setHeader("Cache-Control", "no-cache");
    if (MatchesEtag(request.header("If-None-Match"), etag)) {
        response.status = 304;
        return;
    }
    response.file = real;
    response.setHeader("Content-Type", file->contentType);
    if (!file->contentEncoding.empty())
        response.setHeader("Content-Encoding", file->contentEncoding);
}

} // namespace scores
