#include "online/ServiceTickets.h"

#include "online/SharedAnswer.h"

#include <utility>
#include <variant>

namespace online {

using engine::DayStanding;
using engine::StandingRequest;
using engine::Ticket;
using engine::TicketRequest;

namespace {

// What the asking thread found, read by the game's.
using SharedRequest = SharedAnswer<Ticket, std::string>;

// The game keeps its request only while it waits; the asking thread keeps it as long as it asks.
class HeldRequest final : public TicketRequest {
  public:
    explicit HeldRequest(std::shared_ptr<SharedRequest> request) : FRequest(std::move(request)) {}
    State state() override { return StateOf<State>(*FRequest); }
    Ticket ticket() override { return FRequest->value(); }
    std::string failure() override { return FRequest->failure(); }

  private:
    std::shared_ptr<SharedRequest> FRequest;
};

// Whether a name has played today, as the asking thread found it: the state it came to, and
// the name's standing where it has played.
using SharedStanding = SharedAnswer<std::pair<StandingRequest::State, DayStanding>, std::monostate>;

class HeldStanding final : public StandingRequest {
  public:
    explicit HeldStanding(std::shared_ptr<SharedStanding> request) : FRequest(std::move(request)) {}
    State state() override {
        return FRequest->state() == SharedStanding::State::Waiting ? State::Waiting
                                                                   : FRequest->value().first;
    }
    DayStanding standing() override { return FRequest->value().second; }

  private:
    std::shared_ptr<SharedStanding> FRequest;
};

} // namespace

ServiceTickets::ServiceTickets(std::unique_ptr<ScoreClient> client) : FClient(std::move(client)) {}

ServiceTickets::~ServiceTickets() {
    if (FAsking.joinable()) FAsking.join();
    if (FAskingStanding.joinable()) FAskingStanding.join();
}

std::unique_ptr<TicketRequest> ServiceTickets::ask(bool daily) {
    // The one before was asked a whole round ago and has long ended.
    if (FAsking.joinable()) FAsking.join();
    auto request = std::make_shared<SharedRequest>();
    FAsking = std::thread([client = FClient.get(), request, daily] {
        std::string why;
        std::optional<Ticket> ticket = client->ticket(daily, why);
        request->finish(std::move(ticket), std::move(why));
    });
    return std::make_unique<HeldRequest>(request);
}

std::unique_ptr<StandingRequest> ServiceTickets::askStanding(const std::string& name) {
    if (FAskingStanding.joinable()) FAskingStanding.join();
    auto request = std::make_shared<SharedStanding>();
    FAskingStanding = std::thread([client = FClient.get(), request, name] {
        DayStanding standing;
        const StandingRequest::State state = client->standing(name, standing);
        request->finish(std::pair{state, standing}, {});
    });
    return std::make_unique<HeldStanding>(request);
}

} // namespace online
