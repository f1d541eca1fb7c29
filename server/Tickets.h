#pragma once
// Tickets bind a round to this service before it is played. A ticket names a fresh random seed
// (or, for a daily ticket, the seed of its UTC day) and is signed with HMAC-SHA-256 under the
// service's secret, which the database keeps, so that every process sharing the database
// accepts every other's tickets. Issuing a ticket writes nothing anywhere: the store keeps a
// ticket only with the entry of the round played on it, which makes every ticket good once.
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
//   T4. Unused       no entry was stored on it. Where one was, the same round (SameRound: a
//                    copy, renamed, padded or claiming another score) is answered with that
//                    entry (200) and stores nothing; another round is refused.
//   T5. Not removed  no entry on it was taken off the table.
//   T6. Unexpired    sent within kTicketLifetime of its issue, on the service's clock.
//   T7. Its seed     the round's random state is the ticket's seed.
//
// Then rules 5 to 9 of RecordingRules.h (422), on the verification pool (503 while its queue is
// full). When the entry is stored, a round on its ticket stored or removed meanwhile is
// answered as T4 or T5 are.
#include "server/UtcDays.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace scores {

// A round is sent within this time of its ticket's issue.
inline constexpr std::chrono::minutes kTicketLifetime{30};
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

    // A new ticket issued at `now` (seconds since 1970 UTC), and its text.
    Ticket issue(bool daily, int64_t now, std::string& text) const;
    // The ticket `text` stands for, or nothing with `fault` saying why not.
    std::optional<Ticket> read(const std::string& text, TicketFault& fault) const;

    // The seed of every daily ticket of the UTC day `day` (days since 1970): odd, while a
    // normal ticket's seed is even, so that no normal round is ever a daily round.
    uint32_t dailySeed(int64_t day) const;

  private:
    std::vector<uint8_t> FSecret;
};

// A new secret, from the system's source of random bytes.
std::vector<uint8_t> NewTicketSecret();

} // namespace scores
