// Which file of the browser build's folder answers a request: the precompressed copy the
// browser accepts, the plain file otherwise, the right type for each, and nothing outside the
// folder whatever the path says.
#include "server/StaticFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace scores;
namespace fs = std::filesystem;

namespace {

// A folder like build-web/: a page with both compressed copies, a program with gzip only, a
// style with none, a sub-folder, a hidden file, and links into and out of the folder.
class StaticFolder : public testing::Test {
  protected:
    void SetUp() override {
        FBase = fs::temp_directory_path() / ("zandrel-static-" + std::to_string(::getpid()));
        fs::remove_all(FBase);
        FFolder = FBase / "web";
        for (const char* name :
             {"index.html", "index.html.br", "index.html.gz", "zandrel.wasm", "zandrel.wasm.gz",
              "page.css", "zandrel.webmanifest", "icons/zandrel-256.png", "games/index.html",
              ".ninja_log", "secret.txt.br"})
            Write(FFolder / name);
        Write(FBase / "outside.txt");
        Write(FBase / "outside.txt.br");
        fs::create_directory_symlink(FBase, FFolder / "up");
        fs::create_symlink(FBase / "outside.txt", FFolder / "leak.txt");
        fs::create_symlink(FBase / "outside.txt.br", FFolder / "page.css.br");
        fs::create_symlink(FFolder / "page.css", FFolder / "style.css");
    }
    void TearDown() override { fs::remove_all(FBase); }

    static void Write(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << file.filename().string();
    }

    fs::path FBase, FFolder;
};

// The file sent, relative to the folder ("-" for none), and its encoding.
std::pair<std::string, std::string> Sent(const fs::path& folder, const StaticFile& file) {
    if (file.status != 200) return {"-", ""};
    return {file.file.lexically_relative(fs::canonical(folder)).string(), file.contentEncoding};
}

} // namespace

TEST_F(StaticFolder, TheCopyTheBrowserAcceptsIsSentBrotliFirst) {
    struct Case {
        const char* path;
        const char* acceptEncoding;
        const char* file;
        const char* encoding;
    };
    const Case cases[] = {
        {"/", "gzip, deflate, br", "index.html.br", "br"},
        {"/index.html", "gzip, deflate", "index.html.gz", "gzip"},
        {"/index.html", "", "index.html", ""},
        {"/index.html", "identity", "index.html", ""},
        {"/index.html", "br;q=0, gzip", "index.html.gz", "gzip"},
        {"/index.html", "BR;Q=0.5", "index.html.br", "br"},
        {"/index.html", "*", "index.html.br", "br"},
        {"/index.html", "*, br;q=0", "index.html.gz", "gzip"},
        {"/index.html", "*;q=0, gzip", "index.html.gz", "gzip"},
        {"/index.html", "gzip;q=0, br;q=0", "index.html", ""},
        {"/index.html", "br;q=2, gzip;q=x", "index.html", ""}, // weights out of range: left out
        {"/index.html", "x-gzip", "index.html.gz", "gzip"},
        {"/zandrel.wasm", "gzip, deflate, br", "zandrel.wasm.gz", "gzip"},
        {"/page.css", "br, gzip", "page.css", ""}, // its .br is a link out of the folder
        {"/games/", "br", "games/index.html", ""},
        {"/icons/zandrel-256.png", "br", "icons/zandrel-256.png", ""},
        {"/style.css", "", "page.css", ""}, // a link within the folder
        {"//index.html", "", "index.html", ""},
    };
    for (const Case& c : cases) {
        const StaticFile file = ChooseStaticFile(FFolder, c.path, c.acceptEncoding);
        EXPECT_EQ(file.status, 200) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(Sent(FFolder, file), std::make_pair(std::string(c.file), std::string(c.encoding)))
            << c.path << " with Accept-Encoding: " << c.acceptEncoding;
    }
}

TEST_F(StaticFolder, NothingOutsideTheFolderNorHiddenIsEverSent) {
    for (const char* path :
         {"/../outside.txt", "/up/outside.txt", "/leak.txt", "/games/../../outside.txt",
          "/.ninja_log", "/icons/./zandrel-256.png", "/..", "/index.html/", "/missing.js",
          "/secret.txt", "index.html", "", "/index.html\\..", "/games/..%2f"}) {
        const StaticFile file = ChooseStaticFile(FFolder, path, "br, gzip");
        EXPECT_EQ(file.status, 404) << path << " sent " << file.file;
    }
    EXPECT_EQ(ChooseStaticFile(FFolder, std::string_view("/index.html\0.br", 15), "").status, 404);
    EXPECT_EQ(ChooseStaticFile(FBase / "missing", "/index.html", "").status, 404);
}

TEST_F(StaticFolder, AFolderNamedWithoutItsSlashIsRedirectedToIt) {
    const StaticFile games = ChooseStaticFile(FFolder, "/games", "");
    EXPECT_EQ(games.status, 301);
    EXPECT_EQ(games.location, "/games/");
    // A link to a folder outside is not even redirected.
    EXPECT_EQ(ChooseStaticFile(FFolder, "/up", "").status, 404);
}

TEST_F(StaticFolder, EachFileHasItsTypeWhicheverCopyIsSent) {
    const std::pair<const char*, const char*> cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/zandrel.wasm", "application/wasm"},
        {"/zandrel.webmanifest", "application/manifest+json"},
        {"/page.css", "text/css; charset=utf-8"},
        {"/icons/zandrel-256.png", "image/png"},
    };
    for (const auto& [path, type] : cases) {
        for (const char* accepted : {"", "gzip", "br"})
            EXPECT_EQ(ChooseStaticFile(FFolder, path, accepted).contentType, type) << path;
    }
    EXPECT_EQ(ContentTypeOf("page.JS"), "text/javascript; charset=utf-8");
    EXPECT_EQ(ContentTypeOf("round.zrec"), "application/octet-stream");
    EXPECT_EQ(ContentTypeOf("README"), "application/octet-stream");
}

TEST_F(StaticFolder, EachCopyHasItsOwnEtagThatTheBrowserMayNameAgain) {
    const StaticFile brotli = ChooseStaticFile(FFolder, "/", "br");
    const StaticFile gzip = ChooseStaticFile(FFolder, "/", "gzip");
    const StaticFile plain = ChooseStaticFile(FFolder, "/", "");
    EXPECT_NE(brotli.etag, gzip.etag);
    EXPECT_NE(gzip.etag, plain.etag);
    EXPECT_TRUE(MatchesEtag(brotli.etag, brotli.etag));
    EXPECT_TRUE(MatchesEtag("\"other\", W/" + brotli.etag, brotli.etag));
    EXPECT_TRUE(MatchesEtag("*", plain.etag));
    EXPECT_FALSE(MatchesEtag(gzip.etag, brotli.etag));
    EXPECT_FALSE(MatchesEtag("", plain.etag));

    Write(FFolder / "index.html.br"); // rewritten: a new build
    const auto later = fs::last_write_time(FFolder / "index.html.br") + std::chrono::seconds(2);
    fs::last_write_time(FFolder / "index.html.br", later);
    EXPECT_NE(ChooseStaticFile(FFolder, "/", "br").etag, brotli.etag);
}
