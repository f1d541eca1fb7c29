#pragma once
// Connections to the service from many addresses of the loopback network (Linux routes all of
// 127.0.0.0/8 to it; each socket is bound to its address), for the tries of the API tests and
// the abuse client (scripts/load-scores): a crowd that holds as many connections as it can and
// opens every one the service closes again at once, and a reader from an address of its own
// that reads at a steady pace on a kept-alive connection, as a browser does.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace scores_testing {

// A connection to 127.0.0.1:`port` from 127.0.0.`host`; -1 when it cannot be made.
int ConnectFrom(int host, int port);
// Whether the service has closed the connection (or reset it); reads and drops what it sent.
bool ClosedByService(int sock);
// As many file descriptors as the system lets this process have: crowds take thousands.
void RaiseFileLimit();

class Crowd {
  public:
    struct Plan {
        int firstHost = 2; // 127.0.0.firstHost and the addresses after it
        int addresses = 16;
        int perAddress = 8;
        // Each connection sends `request` this often (from its opening); 0: it sends nothing.
        std::chrono::milliseconds requestEvery{0};
        std::string request;
    };
    // Opens the connections and keeps them open until destroyed, on a thread of its own.
    Crowd(int port, Plan plan);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Connections opened in all, the first ones included, and those the service has closed.
    int opened() const { return FOpened; }
    int closedByService() const { return FClosed; }

  private:
    void run(int port);

    const Plan FPlan;
    std::atomic<bool> FRunning{true};
    std::atomic<int> FOpened{0}, FClosed{0};
    std::thread FThread; // last: it runs on the members above
};

// Reads `path` every `period` from 127.0.0.`host` on one kept-alive connection. When the service
// has closed it before any of an answer came (it was idle, and made room for another), the
// reader connects again and sends the request once more, as browsers do on a reused
// connection; a read counts as answered when a 200 came within `timeout`.
struct PacedReads {
    std::vector<double> milliseconds; // of the reads answered, from the first try's sending
    int answered = 0;
    int failed = 0;
    int connections = 0; // connections the reader made

    // The p-th percentile of the answered reads' times (100: the slowest); 0 when there is none.
    double percentile(double p) const;
};
PacedReads ReadAtAPace(int port, int host, const std::string& path, int reads,
                       std::chrono::milliseconds period,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace scores_testing
