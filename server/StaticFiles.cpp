#include "server/StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <system_error>
#include <tuple>

namespace scores {
namespace {

namespace fs = std::filesystem;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The weight of one Accept-Encoding item ("br;q=0.5"): from 0 to 1, 1 when not given; nothing
// when the q-value is not a number in that range, which leaves the item out.
std::optional<double> Weight(std::string_view parameters) {
    size_t at = 0;
    while (at < parameters.size()) {
        const size_t end = std::min(parameters.find(';', at), parameters.size());
        const std::string_view parameter = Trimmed(parameters.substr(at, end - at));
        if (parameter.size() >= 2 && SameLetters(parameter.substr(0, 2), "q=")) {
            const std::string_view number = parameter.substr(2);
            double weight = 0;
            const auto [last, failure] =
                std::from_chars(number.data(), number.data() + number.size(), weight);
            if (failure != std::errc() || last != number.data() + number.size() || weight < 0 ||
                weight > 1)
                return std::nullopt;
            return weight;
        }
        at = end + 1;
    }
    return 1.0;
}

// The folder and the file's path, both without links, "." or ".."; whether the file lies within.
bool Inside(const fs::path& folder, const fs::path& file) {
    const auto [inFolder, inFile] =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return inFolder == folder.end() && inFile != file.end();
}

// The regular file at `path`, its links followed, when it lies inside `folder` (canonical).
std::optional<fs::path> RegularFileInside(const fs::path& folder, const fs::path& path) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    if (error || !fs::is_regular_file(real, error) || !Inside(folder, real)) return std::nullopt;
    return real;
}

// The request's path as names relative to the folder; nothing when a name may not be served.
std::optional<fs::path> RelativePath(std::string_view requestPath) {
    if (requestPath.empty() || requestPath.front() != '/' ||
        requestPath.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
        return std::nullopt;
    fs::path relative;
    size_t at = 1;
    while (at <= requestPath.size()) {
        const size_t end = std::min(requestPath.find('/', at), requestPath.size());
        const std::string_view name = requestPath.substr(at, end - at);
        if (!name.empty()) {
            if (name.front() == '.') return std::nullopt;
            relative /= std::string(name);
        }
        at = end + 1;
    }
    return relative;
}

// A path for a Location header: bytes other than letters, digits and -._~/ percent-encoded.
std::string EncodedPath(std::string_view path) {
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("-._~/").find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return encoded;
}

std::string EtagOf(const fs::path& file, std::string_view encoding) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    const auto time = fs::last_write_time(file, error).time_since_epoch().count();
    char etag[64];
    std::snprintf(etag, sizeof etag, "\"%llx-%llx%s%.*s\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(time), encoding.empty() ? "" : "-",
                  static_cast<int>(encoding.size()), encoding.data());
    return etag;
}

} // namespace

AcceptedEncodings ParseAcceptEncoding(std::string_view header) {
    std::optional<double> brotli, gzip, any;
    size_t at = 0;
    while (at < header.size()) {
        const size_t end = std::min(header.find(',', at), header.size());
        const std::string_view item = header.substr(at, end - at);
        at = end + 1;
        const size_t semicolon = std::min(item.find(';'), item.size());
        const std::string_view coding = Trimmed(item.substr(0, semicolon));
        const std::optional<double> weight =
            Weight(semicolon < item.size() ? item.substr(semicolon + 1) : std::string_view());
        if (!weight) continue;
        if (SameLetters(coding, "br"))
            brotli = weight;
        else if (SameLetters(coding, "gzip") || SameLetters(coding, "x-gzip"))
            gzip = weight;
        else if (coding == "*")
            any = weight;
    }
    const auto allowed = [&any](const std::optional<double>& named) {
        return named ? *named > 0 : any && *any > 0;
    };
    return {allowed(brotli), allowed(gzip)};
}

std::string_view ContentTypeOf(std::string_view fileName) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".svg", "image/svg+xml"},
        {".zip", "application/zip"},
    };
    const size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos && fileName.find('/', dot) == std::string_view::npos) {
        for (const auto& [extension, type] : kTypes)
            if (SameLetters(fileName.substr(dot), extension)) return type;
    }
    return "application/octet-stream";
}

StaticFile ChooseStaticFile(const fs::path& folder, std::string_view requestPath,
                            std::string_view acceptEncoding) {
    StaticFile answer;
    const std::optional<fs::path> relative = RelativePath(requestPath);
    std::error_code error;
    const fs::path root = fs::canonical(folder, error);
    if (!relative || error) return answer;

    fs::path asked = root / *relative;
    if (fs::is_directory(asked, error)) {
        if (requestPath.back() != '/') {
            // Addresses inside the page are relative to its folder, which must end in "/".
            const fs::path real = fs::canonical(asked, error);
            if (error || (real != root && !Inside(root, real))) return answer;
            answer.status = 301;
            answer.location = EncodedPath(std::string(requestPath) + "/");
            return answer;
        }
        asked /= "index.html";
    } else if (requestPath.back() == '/') {
        return answer;
    }
    const std::optional<fs::path> plain = RegularFileInside(root, asked);
    if (!plain) return answer;

    answer.status = 200;
    answer.file = *plain;
    answer.contentType = ContentTypeOf(asked.filename().string());
    const AcceptedEncodings accepted = ParseAcceptEncoding(acceptEncoding);
    for (const auto& [wanted, suffix, encoding] :
         {std::tuple{accepted.brotli, ".br", "br"}, std::tuple{accepted.gzip, ".gz", "gzip"}}) {
        if (!wanted) continue;
        fs::path copy = asked;
        copy += suffix;
        if (const std::optional<fs::path> compressed = RegularFileInside(root, copy)) {
            answer.file = *compressed;
            answer.contentEncoding = encoding;
            break;
        }
    }
    answer.etag = EtagOf(answer.file, answer.contentEncoding);
    return answer;
}

bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag) {
    size_t at = 0;
    while (at < ifNoneMatch.size()) {
        const size_t end = std::min(ifNoneMatch.find(',', at), ifNoneMatch.size());
        std::string_view tag = Trimmed(ifNoneMatch.substr(at, end - at));
        at = end + 1;
        if (tag == "*") return true;
        // A weak validator matches as well: the comparison for GET is the weak one.
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (!etag.empty() && tag == etag) return true;
    }
    return false;
}

} // namespace scores
