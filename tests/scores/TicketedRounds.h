#pragma once
// Rounds on the service's tickets, as the game plays them: a ticket asked for from the real
// service, and a round played headless on it (the game's title and name entry, where the ticket
// arrives, then the round), recorded as the game records it. The service deals one seed at a
// time to a client (server/TicketDesk.h): players of their own ask from addresses of their
// own on the loopback network.
#include "support/RecordedGame.h"

#include <httplib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scores_testing {

struct IssuedTicket {
    std::string text;
    uint32_t seed = 0;
    std::string day; // a daily ticket's
};

// A ticket of the service behind `client` (today's round's when `daily`); throws when the
// service gives none.
IssuedTicket AskTicket(httplib::Client& client, bool daily = false);

// The loopback address of player `player` (from 0): 127.1.0.1, 127.1.0.2, ... 127.1.1.1, ...
std::string PlayerAddress(int player);
// A client of the service on 127.0.0.1:`port` whose connections come from `address`.
httplib::Client ClientFrom(int port, const std::string& address);
// A ticket asked for by player `player` of the service on 127.0.0.1:`port`.
IssuedTicket PlayersTicket(int port, int player, bool daily = false);

// A few seconds of play ended with F12; each variant another round.
testing_support::RoundPlan ShortRound(int variant = 0);

// A round played on `ticket` by `name` as `plan` says. Undrawn: a round's outcome never reads
// what was drawn, and a recording verifies alike.
std::vector<uint8_t> PlayOnTicket(const IssuedTicket& ticket, const std::string& name,
                                  const testing_support::RoundPlan& plan = ShortRound());

} // namespace scores_testing
