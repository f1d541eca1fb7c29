#pragma once
// The service's HTTP/1.1 server: connections are served on a few I/O threads without blocking
// them, and the routes' answers that may block (a database call, the wait for a replay's
// verdict) are made on a pool of threads; what can be answered at once (a page kept in memory)
// is answered on the I/O thread itself. A connection that sends slowly or nothing holds its
// socket and nothing else, and is closed when its request is not complete within the deadline;
// one that waits idle gives way to a new one when every place is taken.
#include "server/Http.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace scores {

struct HttpLimits {
    // Larger bodies are refused (413) from their Content-Length, before they are read.
    size_t largestBody = 64 * 1024;
    // A request must be complete (head and body) this long after the connection opened or its
    // last answer went out; a connection that does not manage it is closed.
    std::chrono::seconds requestDeadline{10};
    // A connection waiting for a request of which nothing has come, after its last answer or
    // since it opened, is closed after this long.
    std::chrono::seconds idleTimeout{5};
    // Connections open at once, in all and per client (ClientKey: an address, an IPv6 /64). A
    // client's connections over its share are closed as soon as they are accepted; when every
    // place is taken, the connection idle longest is closed to make room, or, with none idle,
    // the new one. 0 per client: no cap (behind a proxy every connection comes from the proxy).
    int connections = 1000;
    int connectionsPerClient = 8;
    // Threads serving the connections, each its own share of them.
    int ioThreads = 1;
    // Requests answered side by side on the pool.
    int answeringThreads = 8;
};

// What the server asks of the service.
class HttpService {
  public:
    virtual ~HttpService() = default;
    // The answer to a whole request; runs on an answering thread and may block. `request` may
    // be changed (its matches filled in).
    virtual void answer(Request& request, Response& response) = 0;
    // The answer to a whole request if it can be made at once, without waiting for anything:
    // then true. Runs on an I/O thread, which must not block; false hands the request to
    // answer() on the pool.
    virtual bool answerAtOnce(Request&, Response&) { return false; }
    // The answer to a request the server refuses itself before it is read whole: `status` 400
    // (not HTTP, or a body whose end cannot be told), 413 (a body over the limit), 431 (a head
    // over its limit) or 501 (a transfer coding but chunked), `why` in plain words. `request` holds
    // what was read of it. Runs on the I/O thread: it must not block.
    virtual void refuse(const Request& request, int status, const std::string& why,
                        Response& response) = 0;
};

class HttpServer {
  public:
    // Listens on `address` (a name or a numeric address) and `port` (0: one the system picks) at
    // once; throws std::system_error when it cannot.
    HttpServer(const std::string& address, int port, const HttpLimits& limits,
               HttpService& service);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const;

    // Serves until stop(); then accepts nothing more, finishes and answers the requests already
    // read whole, closes every other connection, and returns.
    void run();
    // Safe from any thread (not from inside a signal handler).
    void stop();

  private:
    struct State;
    std::unique_ptr<State> FState;
};

} // namespace scores
