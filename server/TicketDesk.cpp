/*
 * Decides which ticket a client gets and makes it. ChooseDeal works only from the client's tickets
 * and the clock, and DealtTicket then carries out its choice, calling the office unless an old
 * ticket is handed back. Nothing is stored here.
 */
#include "server/TicketDesk.h"

namespace scores {
namespace {

KeptTicket Kept(const Ticket& ticket, std::string text, int64_t seedSince) {
    return {ticket.id,       std::move(text), ticket.seed,       ticket.daily,
            ticket.issuedAt, seedSince,       ticket.expiresAt()};
}

} // namespace

Deal ChooseDeal(const ClientTickets& tickets, int64_t now) {
    Deal deal;
    if (!tickets.unused.empty()) {
        const KeptTicket& oldest = tickets.unused.front();
        // With 30-minute tickets, the oldest is handed back at an age of 120 to 1500 seconds;
        // younger or older, it only lends its seed.
        if (now - oldest.issuedAt >= kPresumedLost.count() * 60 &&
            oldest.expiresAt - now >= kLeastLeftToHandBack.count() * 60) {
            deal.kind = Deal::Kind::HandBack;
            deal.handBack = oldest;
            return deal;
        }
        deal.kind = Deal::Kind::OpenSeed;
        deal.seed = oldest.seed;
        deal.seedSince = oldest.seedSince;
        return deal;
    }
    // Measured from when the seed was first dealt, not from the latest ticket, so further tickets
    // on it don't prolong the turn: dealt at 1000, it is kept at 1089 and given up at 1090.
    if (tickets.latest && now - tickets.latest->seedSince < kSeedTurn.count()) {
        deal.kind = Deal::Kind::OpenSeed;
        deal.seed = tickets.latest->seed;
        deal.seedSince = tickets.latest->seedSince;
        return deal;
    }
    deal.seedSince = now;
    return deal;
}

KeptTicket DealtTicket(const Deal& deal, const TicketOffice& office, int64_t now) {
    std::string text;
    switch (deal.kind) {
    case Deal::Kind::HandBack: return deal.handBack;
    case Deal::Kind::OpenSeed: {
        const Ticket ticket = office.issueOnSeed(deal.seed, now, text);
        return Kept(ticket, std::move(text), deal.seedSince);
    }
    case Deal::Kind::NewSeed: break;
    }
    const Ticket ticket = office.issue(false, now, text);
    return Kept(ticket, std::move(text), now);
}

KeptTicket DailyTicket(const TicketOffice& office, int64_t now) {
    std::string text;
    const Ticket ticket = office.issue(true, now, text);
    return Kept(ticket, std::move(text), now);
}

} // namespace scores
