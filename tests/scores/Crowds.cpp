#include "Crowds.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace scores_testing {
namespace {

using Clock = std::chrono::steady_clock;

// How long the crowd waits at most for the service to close one of its connections before it
// looks whether a request is due.
constexpr int kCrowdPollMs = 20;

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Sends `request` on `sock` and reads one answer before `deadline`: its status, or 0 when the
// connection failed, closed or the deadline passed first. `heard`: whether any of an answer
// came; `closing`: whether the answer said the connection closes after it.
int Exchange(int sock, const std::string& request, Clock::time_point deadline, bool& heard,
             bool& closing) {
    heard = closing = false;
    if (send(sock, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
        return 0;
    std::string answer;
    char buffer[4096];
    for (;;) {
        const size_t headEnd = answer.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const size_t length = answer.find("Content-Length: ");
            const size_t size =
                headEnd + 4 +
                (length < headEnd ? std::strtoul(answer.c_str() + length + 16, nullptr, 10) : 0);
            if (answer.size() >= size) {
                closing = answer.find("Connection: close\r\n") < headEnd;
                return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
            }
        }
        pollfd readable{sock, POLLIN, 0};
        if (poll(&readable, 1, MillisecondsUntil(deadline)) <= 0) return 0;
        const ssize_t got = recv(sock, buffer, sizeof buffer, 0);
        if (got <= 0) return 0;
        heard = true;
        answer.append(buffer, static_cast<size_t>(got));
    }
}

} // namespace

int ConnectFrom(int host, int port) {
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) return -1;
    // The port is chosen at connect(), by the whole address pair: thousands of connections from
    // one address do not run out of ports.
    const int yes = 1;
    setsockopt(sock, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000000u | static_cast<uint32_t>(host));
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(sock, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

bool ClosedByService(int sock) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(sock, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) continue;
        return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

void RaiseFileLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

Crowd::Crowd(int port, Plan plan) : FPlan(std::move(plan)), FThread([this, port] { run(port); }) {}

Crowd::~Crowd() {
    FRunning = false;
    FThread.join();
}

void Crowd::run(int port) {
    struct Member {
        int host;
        int sock = -1;
        Clock::time_point nextRequest{};
    };
    std::vector<Member> members;
    for (int a = 0; a < FPlan.addresses; ++a)
        for (int i = 0; i < FPlan.perAddress; ++i) members.push_back({FPlan.firstHost + a});
    std::vector<pollfd> polls;
    std::vector<Member*> polled;
    while (FRunning) {
        const auto now = Clock::now();
        polls.clear();
        polled.clear();
        for (Member& member : members) {
            if (member.sock < 0) {
                member.sock = ConnectFrom(member.host, port);
                if (member.sock < 0) continue; // tried again in the next round
                ++FOpened;
                member.nextRequest = now + FPlan.requestEvery;
            }
            if (FPlan.requestEvery.count() > 0 && now >= member.nextRequest) {
                send(member.sock, FPlan.request.data(), FPlan.request.size(),
                     MSG_NOSIGNAL | MSG_DONTWAIT);
                member.nextRequest += FPlan.requestEvery;
            }
            polls.push_back({member.sock, POLLIN, 0});
            polled.push_back(&member);
        }
        // Every connection the service closes is opened again in the next round, at once.
        if (poll(polls.data(), polls.size(), kCrowdPollMs) <= 0) continue;
        for (size_t i = 0; i < polls.size(); ++i) {
            if (polls[i].revents == 0 || !ClosedByService(polls[i].fd)) continue;
            close(polls[i].fd);
            polled[i]->sock = -1;
            ++FClosed;
        }
    }
    for (const Member& member : members)
        if (member.sock >= 0) close(member.sock);
}

double PacedReads::percentile(double p) const {
    if (milliseconds.empty()) return 0;
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p / 100.0 * sorted.size()))];
}

PacedReads ReadAtAPace(int port, int host, const std::string& path, int reads,
                       std::chrono::milliseconds period, std::chrono::milliseconds timeout) {
    PacedReads result;
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    int sock = -1;
    auto next = Clock::now();
    for (int i = 0; i < reads; ++i) {
        std::this_thread::sleep_until(next);
        next += period;
        const auto sent = Clock::now();
        int status = 0;
        for (int attempt = 0; attempt < 2 && status == 0; ++attempt) {
            const bool reused = sock >= 0;
            if (!reused) {
                sock = ConnectFrom(host, port);
                if (sock < 0) break;
                ++result.connections;
            }
            bool heard = false, closing = false;
            status = Exchange(sock, request, sent + timeout, heard, closing);
            if (status == 0 || closing) {
                close(sock);
                sock = -1;
            }
            // Only a request on a reused connection that the service closed unanswered is sent
            // again.
            if (status == 0 && (!reused || heard)) break;
        }
        if (status == 200) {
            ++result.answered;
            result.milliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        } else {
            ++result.failed;
        }
    }
    if (sock >= 0) close(sock);
    return result;
}

} // namespace scores_testing
