// A round on the online table's ticket: asked for as name entry opens, so that the round does
// not wait for it; a round whose ticket does not come in time is played as any other, recorded,
// and not sent. A ticket that takes no round (its round abandoned, or begun before it came) is
// kept for the next round of its kind, so that an abandoned round costs the table no attempt.
#include "shell/MainUnit.h"

#include <cstdio>

namespace {

constexpr uint32_t kPollSleepMs = 10;

// A ticket the game held already, there at once.
class HeldRequest final : public engine::TicketRequest {
  public:
    explicit HeldRequest(engine::Ticket ticket) : FTicket(std::move(ticket)) {}
    State state() override { return State::Arrived; }
    engine::Ticket ticket() override { return FTicket; }
    std::string failure() override { return {}; }

  private:
    engine::Ticket FTicket;
};

} // namespace

void TAAForm::AskForTicket(bool Daily) {
    FTicketRequest.reset();
    FTicketDaily = Daily;
    // Played offline, or a page whose site has no score service: nothing to ask.
    if (!Tickets || !FOnlineEnabled || !Tickets->available()) return;
    const uint32_t now = System.GetTickCount();
    if (FLateTicket && FLateTicket->state() == engine::TicketRequest::State::Arrived)
        FSpareTicket = HeldTicket{FLateTicket->ticket(), FLateTicketDaily, FLateTicketSince};
    FLateTicket.reset();
    if (FSpareTicket && now - FSpareTicket->since >= engine::kLongestSpareTicketMs)
        FSpareTicket.reset();
    if (FSpareTicket && FSpareTicket->daily == Daily) {
        FTicketRequest = std::make_unique<HeldRequest>(FSpareTicket->ticket);
        FTicketAskedAt = FSpareTicket->since;
        FSpareTicket.reset();
        return;
    }
    FTicketRequest = Tickets->ask(Daily);
    FTicketAskedAt = now;
}

uint32_t TAAForm::TakeTicket(uint32_t RandomState) {
    FRoundTicket.reset();
    std::unique_ptr<engine::TicketRequest> request = std::move(FTicketRequest);
    if (!request) return RandomState;
    using State = engine::TicketRequest::State;
    while (request->state() == State::Waiting &&
           System.GetTickCount() - FTicketAskedAt < engine::kLongestTicketWaitMs)
        System.Sleep(kPollSleepMs);
    const State state = request->state();
    if (state != State::Arrived) {
        const std::string why = state == State::Failed ? request->failure() : "no answer in time";
        std::fprintf(stderr,
                     "Zandrel: online table: no ticket for this round (%s); it is played and"
                     " kept, not sent\n",
                     why.c_str());
        if (state == State::Waiting) {
            FLateTicket = std::move(request);
            FLateTicketDaily = FTicketDaily;
            FLateTicketSince = FTicketAskedAt;
        }
        return RandomState;
    }
    FRoundTicket = request->ticket();
    FRoundTicketSince = FTicketAskedAt;
    RandomGenerator().Seed(FRoundTicket->seed);
    StartRound();
    return FRoundTicket->seed;
}

void TAAForm::KeepUnusedTicket() {
    if (FRoundTicket) FSpareTicket = HeldTicket{*FRoundTicket, FTicketDaily, FRoundTicketSince};
    FRoundTicket.reset();
}
