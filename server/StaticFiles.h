#pragma once
// Which file of the page's folder (--web) answers a request: the name taken from the path
// (index.html for a folder), never a name that leaves the folder, and of a file with a
// precompressed copy beside it (FILE.br, FILE.gz) the copy the client accepts, Brotli first.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

struct StaticFile {
    std::string name;            // relative to the folder, '/'-separated: "zandrel.wasm.br"
    std::string contentType;     // of the file as the client unpacks it: "application/wasm"
    std::string contentEncoding; // "br", "gzip" or empty
    bool hasVariants = false;    // a precompressed copy exists: the answer varies by encoding
};

// The file that answers `path` (as sent, %XX not yet decoded) given the request's
// Accept-Encoding; `isFile(name)` tells whether the folder holds a regular file of that name.
// Nothing (404) for a path that is not a file of the folder: "..", empty or hidden (".")
// segments, a backslash or a zero byte among them included.
std::optional<StaticFile> ChooseStaticFile(std::string_view path, std::string_view acceptEncoding,
                                           const std::function<bool(const std::string&)>& isFile);

// The Content-Type of a file by its extension; "application/octet-stream" for one not known.
std::string ContentTypeOf(std::string_view name);

// Whether an Accept-Encoding header accepts `coding` ("br", "gzip"): named, or covered by "*",
// with a weight above 0.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

} // namespace scores
