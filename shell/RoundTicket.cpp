// A round on the online table's ticket: asked for as name entry opens, so that the round does
// not wait for it; a round whose ticket does not come in time is played as any other, recorded,
// and not sent.
#include "shell/MainUnit.h"

#include <cstdio>

namespace {
constexpr uint32_t kPollSleepMs = 10;
} // namespace

void TAAForm::AskForTicket(bool Daily) {
    FTicketRequest.reset();
    // Played offline, or a page whose site has no score service: nothing to ask.
    if (!Tickets || !FOnlineEnabled || !Tickets->available()) return;
    FTicketRequest = Tickets->ask(Daily);
    FTicketAskedAt = System.GetTickCount();
}

uint32_t TAAForm::TakeTicket(uint32_t RandomState) {
    FRoundTicket.reset();
    const std::unique_ptr<engine::TicketRequest> request = std::move(FTicketRequest);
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
        return RandomState;
    }
    FRoundTicket = request->ticket();
    RandomGenerator().Seed(FRoundTicket->seed);
    StartRound();
    return FRoundTicket->seed;
}
