#include "online/ServiceTickets.h"

#include "online/SharedAnswer.h"

namespace online {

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

} // namespace

ServiceTickets::ServiceTickets(std::unique_ptr<ScoreClient> client) : FClient(std::move(client)) {}

ServiceTickets::~ServiceTickets() {
    if (FAsking.joinable()) FAsking.join();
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

} // namespace online
