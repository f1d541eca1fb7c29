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
