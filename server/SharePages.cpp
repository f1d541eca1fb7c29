/*
 * Answers requests under /r/ with an HTML page or a PNG for one table entry, and hands other
 * requests to the wrapped service. answer() checks the method, then the id, then the client's read
 * allowance, before the store is asked for anything. Both answers look the entry up first through
 * FindEntry, so a missing or removed entry ends there as 404 or 410. A picture comes from the
 * store if one is kept; otherwise it is drawn from the recording, charged to the client and then
 * kept. The player's name and the Host header pass through HtmlEscaped before they enter the
 * markup.
 */
#include "server/SharePages.h"

#include "server/RequestParsing.h"
#include "server/SharePicture.h"

#include <cstdio>
#include <ctime>

namespace scores {

namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kText[] = "text/plain; charset=utf-8";
// A picture made costs a drawn replay (a few tenths of a second): as much of a client's reads
// as twenty pages.
constexpr double kPictureReads = 20;
// The page's own: no script, nothing from another site; the player is the service's own page.
constexpr char kPagePolicy[] = "default-src 'none'; img-src 'self'; frame-src 'self'; "
                               "style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// The day in UTC, whatever the machine's time zone; gmtime_r fills a local, so threads share no
// buffer. 0 gives "1 January 1970": tm_mon counts from 0 and tm_year from 1900 (70 + 1900).
std::string LongDate(int64_t secondsSince1970) {
    const auto time = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    gmtime_r(&time, &utc);
    return std::to_string(utc.tm_mday) + " " + kMonths[utc.tm_mon] + " " +
           std::to_string(utc.tm_year + 1900);
}

// Who asked, as the service's limits count clients (the API counts them alike).
std::string ClientOf(const Request& request, const Settings& settings) {
    // The header counts only with the setting on: a client that connects directly can write any
    // address there and would be counted as someone new each time. With no address to be read in
    // it, the connection's own is used.
    if (settings.trustForwardedFor)
        if (auto forwarded = LastForwardedAddress(request.header("X-Forwarded-For")))
            return ClientKey(*forwarded);
    return ClientKey(request.clientAddress);
}

// The address the page is reached at, for the tags, which want whole addresses: the Host the
// client asked for, over https where the service's own proxy says so; nothing for a Host that
// is not a plain host name or address with a port.
std::string SiteAddress(const Request& request, const Settings& settings) {
    const std::string host = request.header("Host");
    // The permitted characters hold no slash, quote, space or angle bracket. "localhost:8080" and
    // "[::1]:8080" pass; "a/b" or a missing header gives an empty address, which Page() copes
    // with.
    if (host.empty() ||
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               ".-:[]") != std::string::npos)
        return {};
    const bool secure =
        settings.trustForwardedFor && request.header("X-Forwarded-Proto") == "https";
    return (secure ? "https://" : "http://") + host;
}

void Plain(Response& response, int status, const std::string& text) {
    response.status = status;
    response.setContent(text, kText);
}

// The entry for /r/ID...; false, with the answer given, when there is none.
bool FindEntry(ScoreStore& store, int64_t id, TableEntry& entry, Response& response) {
    // `entry` is written only when the result is true. After false the response is complete, and
    // the caller must return without adding to it.
    if (std::optional<TableEntry> found = store.entry(id)) {
        entry = *found;
        return true;
    }
    // Asked only once the lookup has missed, so a page that exists costs no second query.
    if (store.entryWasRemoved(id))
        Plain(response, 410, "this entry was taken off the table");
    else
        Plain(response, 404, "no such entry");
    return false;
}

// The name is escaped once, here, and goes into both text and attributes: new markup must use
// `name`, not entry.name. With an empty `site` the picture's address starts at "/r/", and og:url
// is left out below.
std::string Page(const TableEntry& entry, const std::string& site, bool withPlayer) {
    const std::string id = std::to_string(entry.id);
    const std::string name = HtmlEscaped(entry.name);
    const std::string title = name + ": " + std::to_string(entry.score) + " points";
    const std::string about = "Rank " + std::to_string(entry.rank) + " of the Zandrel table, " +
                              LongDate(entry.submittedAt);
    const std::string picture = HtmlEscaped(site) + "/r/" + id + "/picture.png";
    // The three bytes are U+2019, an apostrophe, in UTF-8. A hex escape swallows every hex digit
    // after it; the "s" ends this one, but a letter from a to f would need the literal split.
    const std::string alt = name + "\xE2\x80\x99s best hit in a round of Zandrel, and the score " +
                            std::to_string(entry.score);
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + title + " \xC2\xB7 Zandrel</title>\n";
    page += "<meta name=\"description\" content=\"" + about + "\">\n";
    page += "<meta property=\"og:type\" content=\"website\">\n";
    page += "<meta property=\"og:site_name\" content=\"Zandrel\">\n";
    page += "<meta property=\"og:title\" content=\"" + title + "\">\n";
    page += "<meta property=\"og:description\" content=\"" + about + "\">\n";
    if (!site.empty())
        page += "<meta property=\"og:url\" content=\"" + HtmlEscaped(site) + "/r/" + id + "\">\n";
    page += "<meta property=\"og:image\" content=\"" + picture + "\">\n";
    page += "<meta property=\"og:image:type\" content=\"image/png\">\n";
    page += "<meta property=\"og:image:width\" content=\"1200\">\n";
    page += "<meta property=\"og:image:height\" content=\"630\">\n";
    page += "<meta property=\"og:image:alt\" content=\"" + alt + "\">\n";
    page += "<meta name=\"twitter:card\" content=\"summary_large_image\">\n";
    page += "<meta name=\"twitter:title\" content=\"" + title + "\">\n";
    page += "<meta name=\"twitter:description\" content=\"" + about + "\">\n";
    page += "<meta name=\"twitter:image\" content=\"" + picture + "\">\n";
    // Inline style is what the page policy lets through; an inline script would be blocked by its
    // default-src. The picture's ratio 40/21 is 1200/630 reduced.
    page += "<style>body{margin:0;background:#000;color:#fff;font-family:sans-serif;"
            "text-align:center}main{max-width:960px;margin:0 auto;padding:1em}"
            "iframe,img{width:100%;aspect-ratio:4/3;border:0}img{aspect-ratio:40/21}"
            "a{color:#fc0}</style>\n</head>\n<body>\n<main>\n";
    page += "<h1>" + name + "</h1>\n";
    page += "<p>" + std::to_string(entry.score) + " points \xC2\xB7 rank " +
            std::to_string(entry.rank) + " \xC2\xB7 " + LongDate(entry.submittedAt) + "</p>\n";
    // Addresses in the body are relative to /r/ID: from /r/7, "../index.html" is /index.html and
    // "7/picture.png" is /r/7/picture.png. A trailing slash on the page's own path would break
    // them.
    if (withPlayer)
        page += "<iframe src=\"../index.html?play=api/v1/rounds/" + id + "/recording\" title=\"" +
                name +
                "\xE2\x80\x99s round, played again\" "
                "allowfullscreen></iframe>\n";
    else
        page += "<img src=\"" + id + "/picture.png\" width=\"1200\" height=\"630\" alt=\"" + alt +
                "\">\n";
    page += "<p><a href=\"../api/v1/rounds/" + id + "/recording\" download>The recording</a>";
    if (withPlayer) page += " \xC2\xB7 <a href=\"../\">Play Zandrel</a>";
    page += "</p>\n</main>\n</body>\n</html>\n";
    return page;
}

// The headers are set after FindEntry, so a 404 or 410 goes out without them. The player is
// embedded only where a web folder is set, since index.html is served from there.
void SharePage(ServiceParts& parts, const Request& request, int64_t id, Response& response) {
    TableEntry entry;
    if (!FindEntry(parts.store, id, entry, response)) return;
    response.setHeader("Cache-Control", "no-cache"); // its rank changes
    response.setHeader("Content-Security-Policy", kPagePolicy);
    response.setContent(
        Page(entry, SiteAddress(request, parts.settings), !parts.settings.webFolder.empty()),
        kHtml);
}

void PictureOf(ServiceParts& parts, const std::string& client, int64_t id, Response& response) {
    TableEntry entry;
    if (!FindEntry(parts.store, id, entry, response)) return;
    std::optional<std::vector<uint8_t>> png = parts.store.sharePicture(id);
    if (!png) {
        // Charged before the work, so a replay that fails costs the client as much as one that
        // succeeds. This comes on top of the read answer() has taken; at the default limit of 10 a
        // second a burst is 50 reads, and one new picture uses 20 of them.
        parts.reads.charge(client, kPictureReads, RateLimiter::Clock::now());
        const std::optional<std::vector<uint8_t>> recording = parts.store.recording(id);
        if (recording) png = MakeSharePicture(*recording);
        if (!png) {
            Plain(response, 500, "the picture could not be made");
            return;
        }
        // Two requests for a new picture may both get here, each having drawn it; the insert
        // ignores the second.
        parts.store.keepSharePicture(id, *png);
    }
    // The picture shows the score but not the rank, so unlike the page it does not go stale, and
    // may be reused for a day (86400 s).
    response.setHeader("Cache-Control", "public, max-age=86400");
    response.setContent(std::string(png->begin(), png->end()), "image/png");
}

// "/r/ID" (picture false) or "/r/ID/picture.png" (true); nothing for anything else.
std::optional<int64_t> SharePath(const std::string& path, bool& picture) {
    // For "/r/7/picture.png" `rest` is "7/picture.png", then "7". Any other tail, as in "/r/7/x",
    // stays in `rest` for ParseEntryId to judge. `picture` is not written when the prefix is
    // missing.
    constexpr std::string_view kPrefix = "/r/", kPicture = "/picture.png";
    if (!path.starts_with(kPrefix)) return std::nullopt;
    std::string rest = path.substr(kPrefix.size());
    picture = rest.ends_with(kPicture);
    if (picture) rest.resize(rest.size() - kPicture.size());
    return ParseEntryId(rest);
}

} // namespace

// One pass over the input, so the ampersands it writes are not escaped again; calling it on text
// already escaped would do just that. Bytes of UTF-8 sequences go through unchanged.
std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void SharePages::answer(Request& request, Response& response) {
    bool picture = false;
    const std::optional<int64_t> id = SharePath(request.path, picture);
    // An empty `id` may mean another path or a malformed one under /r/, so the prefix is tested by
    // itself. This comes before any header is set: the other service gets the response untouched.
    if (!request.path.starts_with("/r/")) {
        FOthers.answer(request, response);
        return;
    }
    response.setHeader("X-Content-Type-Options", "nosniff");
    if (request.method != "GET" && request.method != "HEAD") {
        response.setHeader("Allow", "GET, HEAD");
        Plain(response, 405, "a share page is only read");
        return;
    }
    if (!id) {
        Plain(response, 404, "no such entry");
        return;
    }
    const std::string client = ClientOf(request, FParts.settings);
    std::chrono::seconds retryAfter{};
    if (!FParts.reads.allow(client, RateLimiter::Clock::now(), retryAfter)) {
        response.setHeader("Retry-After", std::to_string(retryAfter.count()));
        Plain(response, 429, "too many reads from this address; try again later");
        return;
    }
    try {
        if (picture)
            PictureOf(FParts, client, *id, response);
        else
            SharePage(FParts, request, *id, response);
    } catch (const StoreError& failure) {
        std::fprintf(stderr, "zandrel-scores: %s %s failed: %s\n", request.method.c_str(),
                     request.path.c_str(), failure.what());
        // The response is begun anew so that nothing set before the failure goes out with the 503;
        // this header is copied first because the reset wipes it. The log gets the store's full
        // message, which may hold the database's path, and the client just the public reason.
        const std::string nosniff = response.header("X-Content-Type-Options");
        response = Response{};
        response.setHeader("X-Content-Type-Options", nosniff);
        response.setHeader("Retry-After", "5");
        Plain(response, 503, std::string(failure.publicReason()) + "; try again later");
    }
}

} // namespace scores
