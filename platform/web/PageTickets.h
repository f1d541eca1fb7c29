#pragma once
// The online table's tickets, and whether a name has played today's round, asked for by the page
// around the game (web/online.js) with the browser's fetch; the game polls the page for the
// answer. The browser's side is in
// platform/web/host.js.
#include "engine/OnlineTable.h"

namespace platform {

class PageTickets final : public engine::TicketSource {
  public:
    // True once the page has found a score service answering on its site.
    bool available() override;
    std::unique_ptr<engine::TicketRequest> ask(bool daily) override;
    std::unique_ptr<engine::StandingRequest> askStanding(const std::string& name) override;
};

} // namespace platform
