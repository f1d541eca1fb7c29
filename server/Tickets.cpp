#include "server/Tickets.h"

#include "server/Sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace scores {
namespace {

constexpr uint8_t kTicketVersion = 1;
constexpr size_t kNonceSize = 16;
constexpr size_t kNonceTagSize = 16;
constexpr size_t kSignedSize = 1 + kNonceSize + kNonceTagSize + 1 + 4 + 8;
constexpr size_t kTicketSize = kSignedSize + 32;
constexpr uint8_t kNormal = 0, kDaily = 1;

// HMAC-SHA-256 under the secret of `label` followed by `bytes`: each use of the secret has a
// label of its own, so that no signature of one kind passes for another.
Sha256Digest Signature(const std::vector<uint8_t>& secret, const std::string& label,
                       const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> message(label.begin(), label.end());
    message.insert(message.end(), bytes, bytes + size);
    Sha256Digest digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()), message.data(),
         message.size(), digest.data(), &length);
    return digest;
}

void RandomBytes(uint8_t* bytes, size_t size) {
    if (RAND_bytes(bytes, static_cast<int>(size)) != 1)
        throw std::runtime_error("the system gives no random bytes");
}

void PutNumber(uint8_t* at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
uint64_t GetNumber(const uint8_t* at, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

} // namespace

TicketOffice::TicketOffice(std::vector<uint8_t> secret) : FSecret(std::move(secret)) {
    if (FSecret.size() != kTicketSecretSize)
        throw std::invalid_argument("a ticket secret is 32 bytes");
}

Ticket TicketOffice::issue(bool daily, int64_t now, std::string& text) const {
    if (daily) return sign(true, dailySeed(DayOf(now)), now, text);
    uint8_t random[4];
    RandomBytes(random, sizeof random);
    return sign(false, static_cast<uint32_t>(GetNumber(random, 4)) & ~1u, now, text);
}

Ticket TicketOffice::issueOnSeed(uint32_t seed, int64_t now, std::string& text) const {
    return sign(false, seed & ~1u, now, text);
}

Ticket TicketOffice::sign(bool daily, uint32_t seed, int64_t now, std::string& text) const {
    std::array<uint8_t, kTicketSize> bytes{};
    bytes[0] = kTicketVersion;
    uint8_t* nonce = bytes.data() + 1;
    RandomBytes(nonce, kNonceSize);
    const Sha256Digest nonceTag = Signature(FSecret, "ticket-id", nonce, kNonceSize);
    std::copy_n(nonceTag.begin(), kNonceTagSize, nonce + kNonceSize);

    Ticket ticket;
    ticket.daily = daily;
    ticket.issuedAt = now;
    ticket.seed = seed;
    uint8_t* fields = nonce + kNonceSize + kNonceTagSize;
    fields[0] = daily ? kDaily : kNormal;
    PutNumber(fields + 1, ticket.seed, 4);
    PutNumber(fields + 5, static_cast<uint64_t>(now), 8);
    const Sha256Digest whole = Signature(FSecret, "ticket", bytes.data(), kSignedSize);
    std::copy(whole.begin(), whole.end(), bytes.begin() + kSignedSize);

    ticket.id = HexText({nonce, kNonceSize});
    text = HexText(bytes);
    return ticket;
}

std::optional<Ticket> TicketOffice::read(const std::string& text, TicketFault& fault) const {
    fault = TicketFault::NotIssuedHere;
    // One spelling only: lower-case hex of the right length.
    const std::optional<std::vector<uint8_t>> bytes = HexBytes(text);
    if (!bytes || bytes->size() != kTicketSize || (*bytes)[0] != kTicketVersion)
        return std::nullopt;
    const uint8_t* nonce = bytes->data() + 1;
    const Sha256Digest nonceTag = Signature(FSecret, "ticket-id", nonce, kNonceSize);
    if (CRYPTO_memcmp(nonceTag.data(), nonce + kNonceSize, kNonceTagSize) != 0) return std::nullopt;
    fault = TicketFault::Altered;
    const Sha256Digest whole = Signature(FSecret, "ticket", bytes->data(), kSignedSize);
    if (CRYPTO_memcmp(whole.data(), bytes->data() + kSignedSize, whole.size()) != 0)
        return std::nullopt;
    const uint8_t* fields = nonce + kNonceSize + kNonceTagSize;
    // Signed, yet of a kind this program does not know: made by a newer one sharing the table.
    if (fields[0] != kNormal && fields[0] != kDaily) return std::nullopt;

    fault = TicketFault::None;
    Ticket ticket;
    ticket.id = HexText({nonce, kNonceSize});
    ticket.daily = fields[0] == kDaily;
    ticket.seed = static_cast<uint32_t>(GetNumber(fields + 1, 4));
    ticket.issuedAt = static_cast<int64_t>(GetNumber(fields + 5, 8));
    return ticket;
}

uint32_t TicketOffice::dailySeed(int64_t day) const {
    const std::string date = DayText(day);
    const Sha256Digest digest = Signature(
        FSecret, "daily-seed", reinterpret_cast<const uint8_t*>(date.data()), date.size());
    return static_cast<uint32_t>(GetNumber(digest.data(), 4)) | 1u;
}

std::vector<uint8_t> NewTicketSecret() {
    std::vector<uint8_t> secret(kTicketSecretSize);
    RandomBytes(secret.data(), secret.size());
    return secret;
}

} // namespace scores
