#include "platform/web/PageTickets.h"

#include <cstdint>

extern "C" {
bool zandrel_host_online_table();
int zandrel_host_ask_ticket(bool daily);
int zandrel_host_ticket_state(int request);
uint32_t zandrel_host_ticket_seed(int request);
void zandrel_host_ticket_text(int request, char* text, int size);
void zandrel_host_ticket_failure(int request, char* text, int size);
int zandrel_host_ask_standing(const char* name, int size);
int zandrel_host_standing_state(int request);
int zandrel_host_standing_value(int request, int which);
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

// The page's states of a question about a name, in host.js's numbers.
constexpr int kPlayed = 1, kNotPlayed = 2;

class PageStanding final : public engine::StandingRequest {
  public:
    explicit PageStanding(int request) : FRequest(request) {}
    State state() override {
        const int state = zandrel_host_standing_state(FRequest);
        return state == kWaiting     ? State::Waiting
               : state == kPlayed    ? State::Played
               : state == kNotPlayed ? State::NotPlayed
                                     : State::Failed;
    }
    engine::DayStanding standing() override {
        return {zandrel_host_standing_value(FRequest, 0), zandrel_host_standing_value(FRequest, 1),
                zandrel_host_standing_value(FRequest, 2)};
    }

  private:
    int FRequest;
};

} // namespace

bool PageTickets::available() {
    return zandrel_host_online_table();
}

std::unique_ptr<TicketRequest> PageTickets::ask(bool daily) {
    return std::make_unique<PageRequest>(zandrel_host_ask_ticket(daily));
}

std::unique_ptr<engine::StandingRequest> PageTickets::askStanding(const std::string& name) {
    return std::make_unique<PageStanding>(
        zandrel_host_ask_standing(name.data(), static_cast<int>(name.size())));
}

} // namespace platform
