// The HTTP layer, on Boost.Beast and Boost.Asio (Debian 12's libboost-dev 1.74, header-only):
// a few I/O threads, each with an io_context of its own, run the connections as C++20
// coroutines; another accepts them and hands them out in turn. A request whose answer can be made
// at once (a page kept in memory) is answered on its I/O thread; the others on a pool of answering
// threads, from which the coroutine resumes.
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

#include "server/ConnectionTable.h"
#include "server/RequestParsing.h"

// Asio 1.18's awaitable.hpp uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

namespace scores {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// A request's head (start line and header fields) larger than this is refused (431).
constexpr uint32_t kLargestHead = 16 * 1024;
// What is read at once of a request's first bytes, after waiting idle for them.
constexpr size_t kFirstReadSize = 4096;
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

// One open connection: its place among the connections, and its stream on the I/O thread it was
// handed to, which alone touches it.
struct Connection : ConnectionTable::Slot {
    Connection(tcp::socket socket, std::string address, std::string client)
        : Slot(std::move(client), ConnectionTable::Clock::now()), stream(std::move(socket)),
          address(std::move(address)) {}

    beast::tcp_stream stream;
    std::string address;
    bool answering = false; // a request read whole is being answered
};

// Closes a connection, from any thread, on its own: whatever it waits for is cancelled. One that
// is answering a request finishes it first, and closes after it (the server stopping, or the
// connection told to give way).
void Cancel(std::shared_ptr<Connection> connection) {
    const auto executor = connection->stream.get_executor();
    asio::post(executor, [connection = std::move(connection)] {
        if (!connection->answering) connection->stream.cancel();
    });
}

std::vector<std::unique_ptr<asio::io_context>> IoContexts(int count) {
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    for (int i = 0; i < std::max(1, count); ++i)
        contexts.push_back(std::make_unique<asio::io_context>(1));
    return contexts;
}

// Whether the request's body can be told from its Transfer-Encoding (server/RequestParsing.h).
std::optional<RequestRefusal>
TransferEncodingRefusalOf(const http::request<http::string_body>& head) {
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
        return RequestRefusal{413, "the body is larger than " + std::to_string(largestBody / 1024) +
                                       " KiB"};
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
          ios(IoContexts(limits.ioThreads)), acceptor(accepting),
          table(limits.connections, limits.connectionsPerClient) {
        for (const auto& io : ios) serving.push_back(asio::make_work_guard(*io));
    }

    asio::awaitable<void> accept();
    asio::awaitable<void> serve(std::shared_ptr<Connection> connection);
    asio::awaitable<bool> send(Connection& connection, Response& response, unsigned version,
                               bool keepAlive, bool headOnly);
    void beginStopping();

    HttpLimits limits;
    HttpService& service;
    asio::thread_pool answering;
    // The connections' threads, and the acceptor's own: a crowd that connects again and again
    // keeps that one busy, and delays no connection's answer.
    std::vector<std::unique_ptr<asio::io_context>> ios;
    asio::io_context accepting{1};
    // Keeps every I/O thread running while the server serves, with connections or without.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> serving;
    tcp::acceptor acceptor; // accept() and beginStopping() run on its thread
    ConnectionTable table;
    std::atomic<bool> stopping{false};
    size_t nextIo = 0;
};

asio::awaitable<void> HttpServer::State::accept() {
    for (;;) {
        asio::io_context& io = *ios[nextIo];
        nextIo = (nextIo + 1) % ios.size();
        error_code error;
        tcp::socket socket = co_await acceptor.async_accept(io, Redirected(error));
        if (stopping) co_return;
        if (error) {
            // Out of file descriptors, most likely: give open connections a moment to end
            // rather than spinning on the one waiting.
            asio::steady_timer pause(accepting, std::chrono::milliseconds(100));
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
        auto connection =
            std::make_shared<Connection>(std::move(socket), std::move(text), std::move(client));
        const ConnectionTable::Admission admission = table.admit(connection);
        if (!admission.admitted) {
            connection->stream.socket().close(error);
            continue;
        }
        for (const auto& giving : admission.givingWay)
            Cancel(std::static_pointer_cast<Connection>(giving));
        // An answer leaves in one piece at once, not after the client's delayed acknowledgement
        // of the last one (Nagle's algorithm).
        connection->stream.socket().set_option(tcp::no_delay(true), error);
        asio::co_spawn(io, serve(std::move(connection)), ReportFailure);
    }
}

asio::awaitable<void> HttpServer::State::serve(std::shared_ptr<Connection> connection) {
    struct Leave {
        ConnectionTable& table;
        const Connection& connection;
        ~Leave() { table.leave(connection); }
    } leave{table, *connection};
    beast::tcp_stream& stream = connection->stream;

    beast::flat_buffer buffer;
    // The connection opened, or its last answer went out: the next request's deadline counts
    // from here.
    auto waitBegan = ConnectionTable::Clock::now();
    while (!stopping && !connection->givingWay()) {
        error_code error;
        if (buffer.size() == 0) {
            // Idle until the next request's first bytes: closed after a while, or sooner to
            // make room for another connection.
            stream.expires_after(limits.idleTimeout);
            const size_t got =
                co_await stream.async_read_some(buffer.prepare(kFirstReadSize), Redirected(error));
            if (error) break;
            buffer.commit(got);
        }
        connection->busy();
        if (stopping || connection->givingWay()) break;
        stream.expires_at(waitBegan + limits.requestDeadline);
        http::request_parser<http::string_body> parser;
        parser.header_limit(kLargestHead);
        parser.body_limit(limits.largestBody);
        co_await http::async_read_header(stream, buffer, parser, Redirected(error));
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
                co_await http::async_write(stream, goAhead, Redirected(error));
            }
            if (!error) co_await http::async_read(stream, buffer, parser, Redirected(error));
        }
        if (error && !stopping) refusal = RefusalOfUnread(error, limits.largestBody);
        if (error || refusal) {
            // A closed connection, a deadline passed or the server stopping: nothing to answer.
            if (!refusal || stopping) break;
            Response answer;
            service.refuse(RequestOf(parser, *connection), refusal->status, refusal->why, answer);
            co_await send(*connection, answer, parser.get().version(), false, false);
            break;
        }

        connection->answering = true;
        const unsigned version = parser.get().version();
        const bool headOnly = parser.get().method() == http::verb::head;
        bool keepAlive = parser.get().keep_alive();
        Request request = RequestOf(parser, *connection);
        Response response;
        bool answered = false;
        try {
            answered = service.answerAtOnce(request, response);
        } catch (const std::exception&) {
            response = Response{}; // the pool answers it, and its failure
        }
        if (!answered)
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
        keepAlive = keepAlive && !stopping && !connection->givingWay();
        const bool sent = co_await send(*connection, response, version, keepAlive, headOnly);
        connection->answering = false;
        if (!sent || !keepAlive) break;
        waitBegan = ConnectionTable::Clock::now();
        connection->idle(waitBegan);
    }
    error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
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
    if (stopping.exchange(true)) return;
    error_code ignored;
    acceptor.close(ignored);
    // Connections waiting for a request are closed; those answering one finish it first.
    for (const auto& slot : table.slots()) Cancel(std::static_pointer_cast<Connection>(slot));
    // Each I/O thread ends once its connections have.
    serving.clear();
}

HttpServer::HttpServer(const std::string& address, int port, const HttpLimits& limits,
                       HttpService& service)
    : FState(std::make_unique<State>(limits, service)) {
    tcp::resolver resolver(FState->accepting);
    const tcp::endpoint endpoint =
        resolver.resolve(address, std::to_string(port), tcp::resolver::passive)->endpoint();
    tcp::acceptor& acceptor = FState->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    asio::co_spawn(FState->accepting, FState->accept(), ReportFailure);
}

HttpServer::~HttpServer() {
    FState->answering.join();
}

int HttpServer::port() const {
    return FState->acceptor.local_endpoint().port();
}

void HttpServer::run() {
    std::vector<std::thread> others;
    for (const auto& io : FState->ios) others.emplace_back([io = io.get()] { io->run(); });
    FState->accepting.run();
    for (std::thread& thread : others) thread.join();
}

void HttpServer::stop() {
    asio::post(FState->accepting, [state = FState.get()] { state->beginStopping(); });
}

} // namespace scores
