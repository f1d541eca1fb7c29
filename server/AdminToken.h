#pragma once
// The admin's secret, read from a file (--admin-token-file; under systemd a credential the unit
// loads, $CREDENTIALS_DIRECTORY/admin-token), never from the command line or the environment,
// which other programs of the machine may read. Only its SHA-256 is kept; a presented token is
// hashed too and the two digests compared in constant time, so that neither the comparison's
// time nor the token's length tells an attacker anything.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace scores {

class AdminToken {
  public:
    // The token in the file, without the white space around it; nothing when the file holds
    // none: there is then no admin action at all. Throws std::runtime_error, naming the file
    // and never its content, when it cannot be read.
    static std::optional<AdminToken> FromFile(const std::string& path);
    explicit AdminToken(const std::string& secret);

    bool matches(const std::string& presented) const;

  private:
    std::array<uint8_t, 32> FDigest{};
};

// Where ZANDREL_SCORES_ADMIN_TOKEN, which the service once read, is still in its environment
// (a settings file of an older package, say): its value is overwritten where the process was
// given it, so that /proc/PID/environ no longer shows it, and the variable removed. Whether it
// was there.
bool WipeAdminTokenFromEnvironment();

// Whether a file the token is read from may be read by other users of the machine too.
bool ReadableByOthers(const std::string& path);

} // namespace scores
