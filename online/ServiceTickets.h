#pragma once
// Tickets from the service the player named, and whether a name has played today's round, each
// asked for on a thread of its own so that the game never waits on the network. A request the
// game stopped waiting for ends by itself within the client's timeouts.
#include "engine/OnlineTable.h"
#include "online/ScoreClient.h"

#include <memory>
#include <thread>

namespace online {

class ServiceTickets final : public engine::TicketSource {
  public:
    explicit ServiceTickets(std::unique_ptr<ScoreClient> client);
    // Waits for a request still on its way.
    ~ServiceTickets() override;
    ServiceTickets(const ServiceTickets&) = delete;
    ServiceTickets& operator=(const ServiceTickets&) = delete;

    bool available() override { return true; }
    std::unique_ptr<engine::TicketRequest> ask(bool daily) override;
    // Asked again only once the request before has answered (name entry waits for it).
    std::unique_ptr<engine::StandingRequest> askStanding(const std::string& name) override;

  private:
    std::unique_ptr<ScoreClient> FClient;
    std::thread FAsking;
    std::thread FAskingStanding;
};

// The timeouts of a ticket's request: the game waits no longer.
inline constexpr ScoreClientTimeouts kTicketTimeouts{engine::kLongestTicketWaitMs,
                                                     engine::kLongestTicketWaitMs};

} // namespace online
