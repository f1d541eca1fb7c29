#include "platform/web/PageTickets.h"

#include <cstdint>

extern "C" {
bool zandrel_host_online_table();
int zandrel_host_ask_ticket(bool daily);
int zandrel_host_ticket_state(int request);
uint32_t zandrel_host_ticket_seed(int request);
void zandrel_host_ticket_text(int request, char* text, int size);
void zandrel_host_ticket_failure(int request, char* text, int size);
}

namespace platform {

using engine::Ticket;
using engine::TicketRequest;

namespace {

// The page's states of a request, in host.js's numbers.
constexpr int kWaiting = 0, kArrived = 1;

// Longer than any ticket or reason the page hands over.
constexpr int kLongestText = 1024;

class PageRequest final : public TicketRequest {
  public:
    explicit PageRequest(int request) : FRequest(request) {}
    State state() override {
        const int state = zandrel_host_ticket_state(FRequest);
        return state == kWaiting   ? State::Waiting
               : state == kArrived ? State::Arrived
                                   : State::Failed;
    }
    Ticket ticket() override {
        Ticket ticket;
        ticket.seed = zandrel_host_ticket_seed(FRequest);
        ticket.text = Text(zandrel_host_ticket_text);
        return ticket;
    }
    std::string failure() override { return Text(zandrel_host_ticket_failure); }

  private:
    std::string Text(void (*read)(int, char*, int)) const {
        char text[kLongestText + 1] = {};
        read(FRequest, text, sizeof text);
        return text;
    }
    int FRequest;
};

} // namespace

bool PageTickets::available() {
    return zandrel_host_online_table();
}

std::unique_ptr<TicketRequest> PageTickets::ask(bool daily) {
    return std::make_unique<PageRequest>(zandrel_host_ask_ticket(daily));
}

} // namespace platform
