#pragma once
// How the service deals a client its tickets, so that every ticket is an attempt and shopping
// for seeds pays nothing. A program that could hold the seeds of several tickets at once would
// play each of them through in a few milliseconds and send only the best: choosing between two
// seeds alone raises the scripted player's mean score by 7 to 8 %, among twenty by 25 %. So a
// client (an address, as the limits count them) holds one seed at a time:
//
//   - All of a client's unexpired, unused normal tickets carry one seed, its open seed. Asking
//     again while it holds one gives a ticket on that seed: a new ticket (a second player
//     behind the same address, a second window), or, when the oldest it holds was dealt
//     kPresumedLost ago and has kLeastLeftToHandBack left, that very ticket again (its answer
//     was lost, or its round abandoned and the ticket with it).
//   - A client holding none gets a new seed, unless its last seed was dealt less than
//     kSeedTurn ago: a round ended early with F12 does not bring a new seed sooner than a round
//     played to its end would. A program that throws a seed away therefore spends a round's
//     time on it, as it would playing it.
//   - Daily tickets carry the day's seed, the same for everyone: they are dealt as asked.
//
// Nothing keeps a player from the next round: a ticket is always dealt (the rate limits aside),
// and a lost or abandoned one comes back. The store (ScoreStore::deal) keeps every ticket dealt
// and runs each client's deals one at a time across every process sharing the database.
#include "server/ScoreStore.h"
#include "server/Tickets.h"

#include <chrono>
#include <string>

namespace scores {

inline constexpr std::chrono::seconds kSeedTurn{90};
inline constexpr std::chrono::minutes kPresumedLost{2};
inline constexpr std::chrono::minutes kLeastLeftToHandBack{5};

// What a client asking at `now` is given, as the rules above say.
struct Deal {
    enum class Kind {
        HandBack, // `handBack`, one of its unused tickets, again
        OpenSeed, // a new ticket on `seed`, dealt to the client since `seedSince`
        NewSeed,  // a new ticket on a new seed
    };
    Kind kind = Kind::NewSeed;
    KeptTicket handBack;
    uint32_t seed = 0;
    int64_t seedSince = 0;
};
Deal ChooseDeal(const ClientTickets& tickets, int64_t now);

// The ticket `deal` stands for, a new one issued by `office` at `now` where it is not handed
// back.
KeptTicket DealtTicket(const Deal& deal, const TicketOffice& office, int64_t now);

// A new daily ticket of `office` at `now`.
KeptTicket DailyTicket(const TicketOffice& office, int64_t now);

} // namespace scores
