#pragma once
// Tickets bind a round to this service before it is played. A ticket names a fresh random seed
// (or, for a daily ticket, the seed of its UTC day) and is signed with HMAC-SHA-256 under the
// service's secret, which the database keeps, so that every process sharing the database
// accepts every other's tickets. The store keeps every ticket dealt (TicketDesk.h: how a
// client is dealt them), and the entry of the round played on one, which makes every ticket
// good once.
//
// A ticket's text is 156 hex digits of these bytes:
//   1   version (1)
//   16  a random nonce: the ticket's identity, under which the store keeps its entry
//   16  HMAC("ticket-id" nonce), cut to 16 bytes: the nonce was issued here
//   1   kind: 0 a round of its own, 1 the daily round of the day of issue
//   4   seed (little-endian)
//   8   issued at, seconds since 1970 UTC (little-endian)
//   32  HMAC("ticket" all of the above)
// The two signatures tell a ticket made up elsewhere (its nonce's signature fails) from one of
// ours changed after issue (only the whole's fails).
//
// A round sent to the table (POST /api/v1/rounds) is checked in this order, and the first check
// it fails is its answer: its body within kLargestSubmission bytes (413, before it is read); its
// client within its rate (429); rules 1 to 4 of recording/RecordingRules.h, the file read
// within kSentRoundLimits (422); then, before anything of the round costs work, the ticket
// rules, each refused (422) with a reason of its own:
//
//   T1. Carried      the recording holds a ticket (its TCKT section).
//   T2. Issued here  the text reads as one of this service's tickets: 156 lower-case hex
//                    digits of version 1, its nonce's signature good.
//   T3. Unaltered    the signature of the whole is good, and its kind one this program knows.
//   T4. A new play   no entry was stored on its ticket, nor of its play (PlayKey.h: the seed
//                    and the answers, however renamed or spelled). Where one was, the same play
//                    (a copy, renamed, respelled, padded, claiming another score, or on another
//                    ticket) is answered with that entry (200) and stores nothing; another round
//                    on a used ticket is refused.
//   T5. Not removed  no entry on its ticket, nor of its play, was taken off the table.
//   T6. Unexpired    sent within kTicketLifetime of its issue, on the service's clock.
//   T7. Its seed     the round's random state is the ticket's seed.
//   T8. In its time  it arrives no sooner after its ticket's issue than its own length (its
//                    clock from its first frame to its last, pauses included) less
//                    kRoundTimeSlack: a round is played in real time, after its ticket came.
//
// Then rules 5 to 9 of RecordingRules.h (422), on the verification pool (503 while its queue is
// full). When the entry is stored, a round on its ticket or of its play stored or removed
// meanwhile is answered as T4 or T5 are.
#include "server/UtcDays.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scores {

// A round is sent within this time of its ticket's issue.
inline constexpr std::chrono::minutes kTicketLifetime{30};
// A round arrives at the soonest this much less than its own length after its ticket's issue:
// the time a client takes to get its ticket and begin (less than the round's first frame takes
// to come) is no part of it, and the clocks of two processes sharing a table may differ by a
// little.
inline constexpr std::chrono::seconds kRoundTimeSlack{2};
inline constexpr size_t kTicketSecretSize = 32;

struct Ticket {
    std::string id; // the nonce, hex: the store's key of the entry played on it
    uint32_t seed = 0;
    int64_t issuedAt = 0; // seconds since 1970 UTC
    bool daily = false;
    int64_t expiresAt() const { return issuedAt + kTicketLifetime.count() * 60; }
};

enum class TicketFault {
    None,
    NotIssuedHere, // not a ticket at all, or one this service never issued
    Altered,       // issued here, then changed
};

class TicketOffice {
  public:
    // `secret`: kTicketSecretSize bytes, the same in every process of one table.
    explicit TicketOffice(std::vector<uint8_t> secret);

    // A new ticket issued at `now` (seconds since 1970 UTC), and its text: a normal one on a
    // fresh seed, or a daily one on its day's.
    Ticket issue(bool daily, int64_t now, std::string& text) const;
    // A new normal ticket on `seed` (even, as every normal ticket's).
    Ticket issueOnSeed(uint32_t seed, int64_t now, std::string& text) const;
    // The ticket `text` stands for, or nothing with `fault` saying why not.
    std::optional<Ticket> read(const std::string& text, TicketFault& fault) const;

    // The seed of every daily ticket of the UTC day `day` (days since 1970): odd, while a
    // normal ticket's seed is even, so that no normal round is ever a daily round.
    uint32_t dailySeed(int64_t day) const;

  private:
    Ticket sign(bool daily, uint32_t seed, int64_t now, std::string& text) const;

    std::vector<uint8_t> FSecret;
};

// A new secret, from the system's source of random bytes.
std::vector<uint8_t> NewTicketSecret();

} // namespace scores
