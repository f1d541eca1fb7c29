#include "server/AdminToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace scores {
namespace {

constexpr char kVariable[] = "ZANDREL_SCORES_ADMIN_TOKEN";

std::array<unsigned char, 32> Sha256(const std::string& text) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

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
    const std::array<unsigned char, 32> digest = Sha256(presented);
    return CRYPTO_memcmp(digest.data(), FDigest.data(), digest.size()) == 0;
}

} // namespace scores
