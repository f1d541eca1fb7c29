#pragma once
// Rounds on the service's tickets, as the game plays them: a ticket asked for from the real
// service, and a round played headless on it (the game's title and name entry, where the ticket
// arrives, then a short round ended with F12), recorded as the game records it.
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

// A round played on `ticket` by `name`; another `variant` plays another round on it.
std::vector<uint8_t> PlayOnTicket(const IssuedTicket& ticket, const std::string& name,
                                  int variant = 0);

} // namespace scores_testing
