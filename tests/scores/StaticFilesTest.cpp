// Which file of the page's folder answers a request: names inside the folder only, index.html
// for a folder, the Content-Type by extension, and the precompressed copy the client accepts.
#include "server/StaticFiles.h"

#include <gtest/gtest.h>

#include <set>

using namespace scores;

namespace {

// The page's folder as the web build leaves it, with copies packed by Brotli and gzip.
const std::set<std::string> kFolder = {
    "index.html",      "zandrel.js", "zandrel.js.br",        "zandrel.js.gz",  "zandrel.wasm",
    "zandrel.wasm.gz", "style.css",  "manifest.webmanifest", "icons/icon.png", "favicon.ico",
    "licences.txt",    "data.bin",   "sub/index.html",       "a file.txt",
};

// Looks names up in `kFolder` instead of on disk, so a name counts as present only when it matches
// an entry of the set exactly. Leaving out `acceptEncoding` stands for a client that accepts no
// packed copy.
std::optional<StaticFile> Choose(std::string_view path, std::string_view acceptEncoding = "") {
    return ChooseStaticFile(path, acceptEncoding,
                            [](const std::string& name) { return kFolder.count(name) > 0; });
}

} // namespace

// The order of the client's list does not decide: "gzip, deflate, br" still gets the Brotli copy.
// A coding with q=0 is refused, and a coding's own entry outweighs the wildcard, so "*, br;q=0"
// falls to gzip. `zandrel.wasm` has no .br beside it, so "br, gzip" gets the .gz.
TEST(StaticFiles, EachPathAnswersWithItsFileTypeAndTheCopyTheClientAccepts) {
    const struct {
        const char* path;
        const char* acceptEncoding;
        const char* name;
        // Follows the name asked for, not the copy sent: /zandrel.js stays text/javascript when
        // zandrel.js.br answers it.
        const char* type;
        const char* encoding;
        // True when the folder holds a packed copy of the file, even if the plain one is sent:
        // /zandrel.js with no accepted encoding varies, /index.html with "gzip, br" does not.
        bool varies;
    } cases[] = {
        {"/", "", "index.html", "text/html; charset=utf-8", "", false},
        {"/index.html", "gzip, br", "index.html", "text/html; charset=utf-8", "", false},
        {"/sub/", "", "sub/index.html", "text/html; charset=utf-8", "", false},
        {"/zandrel.js", "gzip, deflate, br", "zandrel.js.br", "text/javascript; charset=utf-8",
         "br", true},
        {"/zandrel.js", "gzip", "zandrel.js.gz", "text/javascript; charset=utf-8", "gzip", true},
        {"/zandrel.js", "br;q=0, gzip;q=0.5", "zandrel.js.gz", "text/javascript; charset=utf-8",
         "gzip", true},
        {"/zandrel.js", "*", "zandrel.js.br", "text/javascript; charset=utf-8", "br", true},
        {"/zandrel.js", "*, br;q=0", "zandrel.js.gz", "text/javascript; charset=utf-8", "gzip",
         true},
        {"/zandrel.js", "", "zandrel.js", "text/javascript; charset=utf-8", "", true},
        {"/zandrel.js", "identity", "zandrel.js", "text/javascript; charset=utf-8", "", true},
        {"/zandrel.js", "gzip;q=0.000", "zandrel.js", "text/javascript; charset=utf-8", "", true},
        {"/zandrel.wasm", "br, gzip", "zandrel.wasm.gz", "application/wasm", "gzip", true},
        {"/style.css", "", "style.css", "text/css; charset=utf-8", "", false},
        {"/manifest.webmanifest", "", "manifest.webmanifest", "application/manifest+json", "",
         false},
        {"/icons/icon.png", "", "icons/icon.png", "image/png", "", false},
        {"/favicon.ico", "", "favicon.ico", "image/x-icon", "", false},
        {"/licences.txt", "", "licences.txt", "text/plain; charset=utf-8", "", false},
        {"/data.bin", "", "data.bin", "application/octet-stream", "", false},
        {"/a%20file.txt", "", "a file.txt", "text/plain; charset=utf-8", "", false},
        // A packed copy asked for by its own name is a file like any other.
        {"/zandrel.js.br", "br", "zandrel.js.br", "application/octet-stream", "", false},
    };
    for (const auto& c : cases) {
        const std::optional<StaticFile> file = Choose(c.path, c.acceptEncoding);
        // Ends the test at the first path without an answer, since the lines below dereference
        // `file`.
        ASSERT_TRUE(file) << c.path;
        EXPECT_EQ(file->name, c.name) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(file->contentType, c.type) << c.path;
        EXPECT_EQ(file->contentEncoding, c.encoding) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(file->hasVariants, c.varies) << c.path;
    }
}

TEST(StaticFiles, NothingOutsideTheFolderOrHiddenOrMissingIsChosen) {
    for (const char* path :
         {"/missing.js", "/../index.html", "/sub/../index.html", "/%2e%2e/index.html",
          "/sub/%2E%2E/index.html", "/.hidden", "/./index.html", "//index.html", "/sub//index.html",
          "/..%5cindex.html", "/index.html%00.png", "index.html", "", "/icons", "/sub"})
        EXPECT_FALSE(Choose(path)) << path;
}
