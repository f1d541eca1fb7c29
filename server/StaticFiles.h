#pragma once
// Which file of the page's folder (--web) answers a request: the name taken from the path
// (index.html for a folder), never a name that leaves the folder, and of a file with a
// precompressed copy beside it (FILE.br, FILE.gz) the copy the client accepts, Brotli first;
// and the answer that sends it.
#include "server/Http.h"

#include <cstdint>
#include <filesystem>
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

// The validator (ETag) of the file sent, from its size, its modification time and its encoding:
// another build's file, or another copy of it, has another.
std::string EtagOf(uintmax_t size, int64_t modified, std::string_view contentEncoding);

// Whether an If-None-Match header names `etag`, weakly compared, or is "*": the client's copy is
// current, and the answer is 304 without the file.
bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag);

// Whether an Accept-Encoding header accepts `coding` ("br", "gzip"): named, or covered by "*",
// with a weight above 0.
bool AcceptsEncoding(std::string_view acceptEncoding, std::string_view coding);

// Answers a GET (or HEAD) of a path outside the API with the file of `folder` that
// ChooseStaticFile picks, if it is a regular file inside the folder (symbolic links followed
// to wherever they lead): "not modified" when the client's copy is current (ETag), otherwise
// the file with its type and encoding. AnswerNoSuchFile where there is none.
void ServeStaticFile(const std::filesystem::path& folder, const Request& request,
                     Response& response);

// 404 in plain text: no file of the page answers the path.
void AnswerNoSuchFile(Response& response);

} // namespace scores
