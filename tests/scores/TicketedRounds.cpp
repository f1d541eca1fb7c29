/*
 * Gets tickets over HTTP and plays scripted rounds on them. PlayersTicket joins PlayerAddress,
 * ClientFrom and AskTicket; its result goes to PlayOnTicket, which returns the recording's bytes.
 */
#include "TicketedRounds.h"

#include "engine/AtomicFile.h"
#include "support/ScriptedTickets.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace scores_testing {

IssuedTicket AskTicket(httplib::Client& client, bool daily) {
    const auto answer =
        client.Post("/api/v1/tickets", daily ? R"({"daily":true})" : "{}", "application/json");
    if (!answer || answer->status != 201)
        throw std::runtime_error("no ticket: " +
                                 (answer ? answer->body : std::string("no answer")));
    const nlohmann::json ticket = nlohmann::json::parse(answer->body);
    // A missing "day" becomes an empty string, while a missing ticket or seed throws.
    return {ticket["ticket"].get<std::string>(), ticket["seed"].get<uint32_t>(),
            ticket.value("day", "")};
}

std::string PlayerAddress(int player) {
    return "127.1." + std::to_string(player / 250) + "." + std::to_string(player % 250 + 1);
}

httplib::Client ClientFrom(int port, const std::string& address) {
    httplib::Client client("127.0.0.1", port);
    client.set_interface(address);
    client.set_read_timeout(30);
    return client;
}

IssuedTicket PlayersTicket(int port, int player, bool daily) {
    httplib::Client client = ClientFrom(port, PlayerAddress(player));
    return AskTicket(client, daily);
}

testing_support::RoundPlan ShortRound(int variant) {
    // Variant 2, for example, plans 12 shots and F12 at frame 360.
    return {.shots = 6 + 3 * variant, .endWithF12AtFrame = 240 + 60 * variant};
}

std::vector<uint8_t> PlayOnTicket(const IssuedTicket& ticket, const std::string& name,
                                  const testing_support::RoundPlan& plan) {
    testing_support::RecordedGame game(1, name);
    testing_support::ScriptedTickets tickets;
    // The answer is queued before play starts, because the game asks for its ticket during the
    // name entry.
    tickets.answers.push_back({engine::Ticket{ticket.text, ticket.seed, ticket.day}, 0});
    game.form->Tickets = &tickets;
    game.form->GKScreen.SetDrawing(false);
    game.headless.keepsPixels = false;
    const testing_support::PlayedRound played = game.playRound(plan);
    std::vector<uint8_t> bytes;
    // An empty path means no recording was written; that and an unreadable file both throw.
    if (played.recordingPath.empty() || !engine::ReadWholeFile(played.recordingPath, bytes))
        throw std::runtime_error("the round on the ticket was not recorded");
    return bytes;
}

} // namespace scores_testing
