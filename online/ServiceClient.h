#pragma once
// The score service's client over one HTTP transport (libcurl or WinHTTP): what it sends where,
// and how it reads the answers. Every answer is outside input: anything that is not what the
// API says becomes an outcome with a reason, never an exception.
#include "online/ScoreClient.h"

#include <cstddef>
#include <memory>
#include <string>

namespace online {

// More than any answer of the service; a transport cuts a larger one off and fails.
inline constexpr size_t kLargestAnswer = 16 << 10;

// What a POST brought back: the status and body, or why nothing came.
struct HttpAnswer {
    long status = 0;
    std::string body;
    std::string failure; // empty when the service answered
};

class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    // POSTs `body` to `url` within the transport's timeouts; redirects are not followed.
    virtual HttpAnswer post(const std::string& url, const std::string& contentType,
                            const std::string& body) = 0;
};

class ServiceClient final : public ScoreClient {
  public:
    ServiceClient(std::string address, std::unique_ptr<HttpTransport> transport);
    engine::ScoreAnswer submit(const std::vector<uint8_t>& recording) override;
    std::optional<engine::Ticket> ticket(bool daily, std::string& why) override;

  private:
    std::string FApi; // the address, ending in "api/v1/"
    std::unique_ptr<HttpTransport> FTransport;
};

// The service's answer to a submitted round (an entry's share page relative to the service's
// address: "r/7"), and to a ticket's request.
engine::ScoreAnswer ReadScoreAnswer(long status, const std::string& body);
std::optional<engine::Ticket> ReadTicket(long status, const std::string& body, std::string& why);

} // namespace online
