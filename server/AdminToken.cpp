#include "server/AdminToken.h"

#include "server/Sha256.h"

#include <openssl/crypto.h>

#include <cstdlib>

namespace scores {
namespace {

constexpr char kVariable[] = "ZANDREL_SCORES_ADMIN_TOKEN";

} // namespace

std::optional<AdminToken> AdminToken::FromEnvironment() {
    const char* value = std::getenv(kVariable);
    if (!value || !*value) return std::nullopt;
    AdminToken token{std::string(value)};
    unsetenv(kVariable);
    return token;
}

AdminToken::AdminToken(const std::string& secret) : FDigest(Sha256(secret)) {}

bool AdminToken::matches(const std::string& presented) const {
    const Sha256Digest digest = Sha256(presented);
    return CRYPTO_memcmp(digest.data(), FDigest.data(), digest.size()) == 0;
}

} // namespace scores
