#pragma once
// A request and its answer as the service's routes see them, whatever carries them over the
// network (server/HttpServer.h): the routes know nothing of the HTTP library.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scores {

inline constexpr char kPlainText[] = "text/plain; charset=utf-8";

struct Request {
    std::string method; // "GET", "POST", ...
    std::string path;   // the target without its query, as sent
    // The whole path, then the parts of it that the route's pattern left open ("*"), in order.
    std::vector<std::string> matches;
    std::multimap<std::string, std::string> params;           // the query, decoded
    std::vector<std::pair<std::string, std::string>> headers; // as sent, in order
    std::string body;
    std::string clientAddress; // the peer's address: IPv4 dotted, IPv6 without brackets

    // Every line of this header (any case), joined by ", " as HTTP reads repeated lines; empty
    // when there is none.
    std::string header(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // When not empty, the body is this file's content, read as it is sent.
    std::filesystem::path file;

    // Replaces any header of that name.
    void setHeader(const std::string& name, const std::string& value);
    std::string header(std::string_view name) const;
    void setContent(std::string content, const std::string& contentType);
};

// Whether two header names are the same (HTTP ignores their case).
bool SameHeaderName(std::string_view a, std::string_view b);

} // namespace scores
