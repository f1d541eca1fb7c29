#pragma once
// The browser build's files, served beside the API (--web DIR): which file of the folder answers
// a request, in which encoding. scripts/web writes a Brotli (FILE.br) and a gzip (FILE.gz) copy
// of every text and WebAssembly file at build time; the copy the browser accepts is sent as it
// is, so the service never compresses anything itself.
#include <filesystem>
#include <string>
#include <string_view>

namespace scores {

// The encodings an Accept-Encoding header allows: a coding named with a q-value above 0, or
// covered by "*" where it is not named.
struct AcceptedEncodings {
    bool brotli = false;
    bool gzip = false;
};
AcceptedEncodings ParseAcceptEncoding(std::string_view header);

// The Content-Type of a file by its extension; application/octet-stream for one not known.
std::string_view ContentTypeOf(std::string_view fileName);

struct StaticFile {
    int status = 404;            // 200, or 301 to `location`, or 404
    std::filesystem::path file;  // what to send
    std::string location;        // where a folder named without its final "/" is
    std::string contentType;     // of the file asked for, whichever copy is sent
    std::string contentEncoding; // "br", "gzip", or empty for the plain file
    std::string etag;            // changes with the copy sent, its size and its time
};

// The answer to a GET of `requestPath` (decoded, without its query) from `folder`: the file
// itself, index.html for a folder, its Brotli copy where the browser accepts Brotli and the copy
// exists, else its gzip copy likewise, else the plain file. Only regular files inside the folder
// are ever named: a path with a "..", a name starting with "." (such as ".git"), a backslash or a
// NUL, and a link that leads out of the folder, are all 404.
StaticFile ChooseStaticFile(const std::filesystem::path& folder, std::string_view requestPath,
                            std::string_view acceptEncoding);

// Whether an If-None-Match header names `etag` (or is "*"): the browser's copy is current.
bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag);

} // namespace scores
