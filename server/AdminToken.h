#pragma once
// The admin's secret: taken from the environment (ZANDREL_SCORES_ADMIN_TOKEN) and removed from
// it, so that no program the service starts inherits it. Only its SHA-256 is kept; a presented
// token is hashed too and the two digests compared in constant time, so that neither the
// comparison's time nor the token's length tells an attacker anything.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace scores {

class AdminToken {
  public:
    // Nothing when the variable is unset or empty: there is then no admin action at all.
    static std::optional<AdminToken> FromEnvironment();
    explicit AdminToken(const std::string& secret);

    bool matches(const std::string& presented) const;

  private:
    std::array<uint8_t, 32> FDigest{};
};

} // namespace scores
