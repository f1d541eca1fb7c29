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

// What a request brought back: the status and body, or why nothing came.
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
    // GETs `url` the same way; an answer longer than `largest` bytes fails.
    virtual HttpAnswer get(const std::string& url, size_t largest) = 0;
};

class ServiceClient final : public ScoreClient {
  public:
    ServiceClient(std::string address, std::unique_ptr<HttpTransport> transport);
    engine::ScoreAnswer submit(const std::vector<uint8_t>& recording) override;
    std::optional<engine::Ticket> ticket(bool daily, std::string& why) override;
    engine::StandingRequest::State standing(const std::string& name,
                                            engine::DayStanding& standing) override;
    std::optional<std::string> today(std::string& why) override;
    std::optional<engine::TablePage> page(engine::TableKind kind, const std::string& period,
                                          int64_t offset, int count,
                                          engine::TableProblem& problem) override;
    std::optional<std::vector<uint8_t>> recording(int64_t id,
                                                  engine::TableProblem& problem) override;

  private:
    std::string FApi; // the address, ending in "api/v1/"
    std::unique_ptr<HttpTransport> FTransport;
};

// The service's answer to a submitted round (an entry's share page relative to the service's
// address: "r/7"), to a ticket's request, and to the question whether a name has played today's
// round.
engine::ScoreAnswer ReadScoreAnswer(long status, const std::string& body);
std::optional<engine::Ticket> ReadTicket(long status, const std::string& body, std::string& why);
engine::StandingRequest::State ReadStanding(long status, const std::string& body,
                                            engine::DayStanding& standing);

// `text` as it goes into a URL's query: everything but letters, digits and "-._~" as %XX.
std::string QueryText(const std::string& text);
// Its answer to a table's page: the entries (names in Windows-1252), or nothing with the
// problem; a table the service does not keep (400, 404) is NotKept.
std::optional<engine::TablePage> ReadTablePage(long status, const std::string& body,
                                               engine::TablePage asked,
                                               engine::TableProblem& problem);

} // namespace online
