// The HTTP layer, on Boost.Beast and Boost.Asio (Debian 12's libboost-dev 1.74, header-only):
// one I/O thread runs every connection as a C++20 coroutine, and the routes' answers are made
// on a pool of answering threads, from which the coroutine resumes.
//
// Why Beast: a connection that trickles a byte a second, or sends nothing, must cost its socket
// and nothing more. cpp-httplib, which the service used before, gives every connection a thread
// for as long as it is open, so a few hundred slow connections take every thread whatever the
// timeouts and the per-address caps. libmicrohttpd is event-driven too, but its timeout is per
// read (a byte a second keeps a connection for ever), it caps connections per exact address
// (not per IPv6 /64), and answering later means suspending and resuming from callbacks. With
// Beast one coroutine reads like the protocol: a deadline over the whole request (the stream's
// expiry covers every read of it), the body's limit checked against Content-Length before a
// byte of the body is read, and the accept loop that counts connections per client and sets
// TCP_NODELAY. Boost's headers are heavy to compile: this is the only file that includes them.
#include "server/HttpServer.h"

#include "server/RequestParsing.h"

// Asio 1.18's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <cstdio>
#include <set>
#include <unordered_map>

namespace scores {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// A request's head (start line and header fields) larger than this is refused (431).
constexpr uint32_t kLargestHead = 16 * 1024;
// A file is sent at this rate at least, on top of the deadline: a browser on a slow line still
// gets the page's program, a client that stops reading is let go.
constexpr uint64_t kSlowestFileBytesPerSecond = 32 * 1024;

auto Redirected(error_code& error) {
    return asio::redirect_error(asio::use_awaitable, error);
}

// A coroutine that failed takes its connection (or the accepting) with it, never the server.
void ReportFailure(std::exception_ptr failure) {
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zandrel-scores: a connection failed: %s\n", error.what());
    }
}

// One open connection, as the server keeps track of it on the I/O thread.
struct Connection {
    beast::tcp_stream stream;
    std::string address;
    std::string client;  // ClientKey(address)
    bool reading = true; // waiting for (more of) a request, not answering one
};

// Whether the request's body can be told from its Transfer-Encoding (server/RequestParsing.h).
std::optional<RequestRefusal> TransferEncodingRefusalOf(const http::request<http::string_body>& head) {
    std::vector<std::string_view> lines;
    for (const auto& field : head)
        if (field.name() == http::field::transfer_encoding)
            lines.emplace_back(field.value().data(), field.value().size());
    return TransferEncodingRefusal(lines, head.count(http::field::content_length) > 0,
                                   head.version() < 11);
}

// What a request that could not be read whole is answered: a body or a head over its limit, or
// what is not HTTP/1.1; nothing when the client went away or its deadline passed.
std::optional<RequestRefusal> RefusalOfUnread(const error_code& error, size_t largestBody) {
    if (error == http::error::body_limit)
        return RequestRefusal{413, "the body is larger than " +
                                       std::to_string(largestBody / 1024) + " KiB"};
    if (error == http::error::header_limit)
        return RequestRefusal{431, "the request's head is larger than " +
                                       std::to_string(kLargestHead / 1024) + " KiB"};
    if (error.category() == http::make_error_code(http::error::bad_target).category() &&
        error != http::error::end_of_stream && error != http::error::partial_message)
        return RequestRefusal{400, "the request is not HTTP/1.1 as it should be (" +
                                       error.message() + ")"};
    return std::nullopt;
}

Request RequestOf(http::request_parser<http::string_body>& parser, const Connection& connection) {
    http::request<http::string_body>& message = parser.get();
    Request request;
    request.method = std::string(message.method_string());
    Target target = SplitTarget(std::string_view(message.target().data(), message.target().size()));
    request.path = std::move(target.path);
    request.params = std::move(target.params);
    for (const auto& field : message)
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    if (parser.is_done()) request.body = std::move(message.body());
    request.clientAddress = connection.address;
    return request;
}

} // namespace

struct HttpServer::State {
    State(const HttpLimits& limits, HttpService& service)
        : limits(limits), service(service),
          answering(limits.answeringThreads < 1 ? 1 : static_cast<size_t>(limits.answeringThreads)),
          acceptor(io) {}

    asio::awaitable<void> accept();
    asio::awaitable<void> serve(tcp::socket socket, std::string address, std::string client);
    asio::awaitable<bool> send(Connection& connection, Response& response, unsigned version,
                               bool keepAlive, bool headOnly);
    void beginStopping();

    HttpLimits limits;
    HttpService& service;
    asio::io_context io{1};
    asio::thread_pool answering;
    tcp::acceptor acceptor;
    // Touched on the I/O thread only.
    bool stopping = false;
    std::set<Connection*> connections;
    std::unordered_map<std::string, int> perClient;
};

asio::awaitable<void> HttpServer::State::accept() {
    for (;;) {
        error_code error;
        tcp::socket socket = co_await acceptor.async_accept(Redirected(error));
        if (stopping) co_return;
        if (error) {
            // Out of file descriptors, most likely: give open connections a moment to end
            // rather than spinning on the one waiting.
            asio::steady_timer pause(io, std::chrono::milliseconds(100));
            co_await pause.async_wait(Redirected(error));
            continue;
        }
        const tcp::endpoint peer = socket.remote_endpoint(error);
        if (error) continue;
        asio::ip::address address = peer.address();
        if (address.is_v6() && address.to_v6().is_v4_mapped())
            address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
        std::string text = address.to_string();
        std::string client = ClientKey(text);
        const int fromClient = perClient.count(client) ? perClient[client] : 0;
        if (static_cast<int>(connections.size()) >= limits.connections ||
            (limits.connectionsPerClient > 0 && fromClient >= limits.connectionsPerClient)) {
            socket.close(error);
            continue;
        }
        // An answer leaves in one piece at once, not after the client's delayed acknowledgement
        // of the last one (Nagle's algorithm).
        socket.set_option(tcp::no_delay(true), error);
        asio::co_spawn(io, serve(std::move(socket), std::move(text), std::move(client)),
                       ReportFailure);
    }
}

asio::awaitable<void> HttpServer::State::serve(tcp::socket socket, std::string address,
                                               std::string client) {
    Connection connection{beast::tcp_stream(std::move(socket)), std::move(address),
                          std::move(client)};
    connections.insert(&connection);
    ++perClient[connection.client];
    struct Forget {
        State& state;
        Connection& connection;
        ~Forget() {
            state.connections.erase(&connection);
            if (--state.perClient[connection.client] == 0) state.perClient.erase(connection.client);
        }
    } forget{*this, connection};

    beast::flat_buffer buffer;
    while (!stopping) {
        connection.reading = true;
        connection.stream.expires_after(limits.requestDeadline);
        http::request_parser<http::string_body> parser;
        parser.header_limit(kLargestHead);
        parser.body_limit(limits.largestBody);
        error_code error;
        co_await http::async_read_header(connection.stream, buffer, parser, Redirected(error));
        // Stopping before the body is read: nothing is lost by not answering.
        if (!error && stopping) break;
        std::optional<RequestRefusal> refusal;
        if (!error) refusal = TransferEncodingRefusalOf(parser.get());
        if (!error && !refusal) {
            // The client waits for a go-ahead before it sends the body (curl does so for
            // bodies over 1 KiB), which a body over the limit never gets.
            const auto expect = parser.get()[http::field::expect];
            if (beast::iequals(expect, "100-continue")) {
                http::response<http::empty_body> goAhead{http::status::continue_,
                                                         parser.get().version()};
                co_await http::async_write(connection.stream, goAhead, Redirected(error));
            }
            if (!error)
                co_await http::async_read(connection.stream, buffer, parser, Redirected(error));
        }
        if (error && !stopping) refusal = RefusalOfUnread(error, limits.largestBody);
        if (error || refusal) {
            // A closed connection, a deadline passed or the server stopping: nothing to answer.
            if (!refusal || stopping) break;
            Response answer;
            service.refuse(RequestOf(parser, connection), refusal->status, refusal->why, answer);
            co_await send(connection, answer, parser.get().version(), false, false);
            break;
        }

        connection.reading = false;
        const unsigned version = parser.get().version();
        const bool keepAlive = parser.get().keep_alive();
        const bool headOnly = parser.get().method() == http::verb::head;
        Request request = RequestOf(parser, connection);
        Response response;
        co_await asio::co_spawn(
            answering,
            [&]() -> asio::awaitable<void> {
                try {
                    service.answer(request, response);
                } catch (const std::exception& failure) {
                    // The service answers its own failures; this is a last resort.
                    response = Response{};
                    response.status = 500;
                    response.setContent(failure.what(), kPlainText);
                }
                co_return;
            },
            asio::use_awaitable);
        if (!co_await send(connection, response, version, keepAlive && !stopping, headOnly) ||
            !keepAlive)
            break;
    }
    error_code ignored;
    connection.stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    connection.stream.close();
}

asio::awaitable<bool> HttpServer::State::send(Connection& connection, Response& response,
                                              unsigned version, bool keepAlive, bool headOnly) {
    http::response_header<> head;
    head.result(static_cast<unsigned>(response.status));
    head.version(version);
    for (const auto& [name, value] : response.headers) head.insert(name, value);

    error_code error;
    uint64_t size = response.body.size();
    http::file_body::value_type file;
    if (!response.file.empty()) {
        file.open(response.file.c_str(), beast::file_mode::scan, error);
        if (error) {
            // Gone since it was chosen.
            head.result(http::status::not_found);
            head.erase(http::field::content_encoding);
            head.set(http::field::content_type, kPlainText);
            response.file.clear();
            response.body = "not found";
            size = response.body.size();
        } else {
            size = file.size();
        }
    }
    connection.stream.expires_after(limits.requestDeadline +
                                    std::chrono::seconds(size / kSlowestFileBytesPerSecond));
    if (headOnly) {
        http::response<http::empty_body> answer(std::move(head));
        answer.keep_alive(keepAlive);
        answer.content_length(size);
        co_await http::async_write(connection.stream, answer, Redirected(error));
    } else if (!response.file.empty()) {
        http::response<http::file_body> answer(std::move(head), std::move(file));
        answer.keep_alive(keepAlive);
        answer.prepare_payload();
        co_await http::async_write(connection.stream, answer, Redirected(error));
    } else {
        http::response<http::string_body> answer(std::move(head), std::move(response.body));
        answer.keep_alive(keepAlive);
        answer.prepare_payload();
        co_await http::async_write(connection.stream, answer, Redirected(error));
    }
    co_return !error;
}

void HttpServer::State::beginStopping() {
    if (stopping) return;
    stopping = true;
    error_code ignored;
    acceptor.close(ignored);
    // Connections waiting for a request are closed; those answering one finish it first.
    for (Connection* connection : connections)
        if (connection->reading) connection->stream.cancel();
}

HttpServer::HttpServer(const std::string& address, int port, const HttpLimits& limits,
                       HttpService& service)
    : FState(std::make_unique<State>(limits, service)) {
    tcp::resolver resolver(FState->io);
    const tcp::endpoint endpoint =
        resolver.resolve(address, std::to_string(port), tcp::resolver::passive)->endpoint();
    tcp::acceptor& acceptor = FState->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    asio::co_spawn(FState->io, FState->accept(), ReportFailure);
}

HttpServer::~HttpServer() {
    FState->answering.join();
}

int HttpServer::port() const {
    return FState->acceptor.local_endpoint().port();
}

void HttpServer::run() {
    FState->io.run();
}

void HttpServer::stop() {
    asio::post(FState->io, [state = FState.get()] { state->beginStopping(); });
}

} // namespace scores
