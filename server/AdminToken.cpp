#include "server/AdminToken.h"

#include "server/Sha256.h"

#include <openssl/crypto.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace scores {
namespace {

constexpr char kOldVariable[] = "ZANDREL_SCORES_ADMIN_TOKEN";
constexpr char kWhiteSpace[] = " \t\r\n";
// A token file is a line or so; anything much larger is not one.
constexpr size_t kLargestFile = 4096;

} // namespace

std::optional<AdminToken> AdminToken::FromFile(const std::string& path) {
    // Read straight into one buffer (no stream's buffer beside it), which is wiped afterwards:
    // only the digest stays in memory.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        throw std::runtime_error("the admin token file " + path +
                                 " cannot be read: " + std::strerror(errno));
    std::string buffer(kLargestFile + 1, '\0');
    size_t size = 0;
    int failure = 0;
    while (size < buffer.size()) {
        const ssize_t got = read(file, buffer.data() + size, buffer.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failure = errno;
        if (got <= 0) break;
        size += static_cast<size_t>(got);
    }
    close(file);
    const std::string_view content(buffer.data(), size);
    std::optional<AdminToken> token;
    if (const size_t first = content.find_first_not_of(kWhiteSpace);
        failure == 0 && size <= kLargestFile && first != std::string_view::npos) {
        std::string secret(
            content.substr(first, content.find_last_not_of(kWhiteSpace) - first + 1));
        token.emplace(secret);
        OPENSSL_cleanse(secret.data(), secret.size());
    }
    OPENSSL_cleanse(buffer.data(), buffer.size());
    if (failure != 0)
        throw std::runtime_error("the admin token file " + path +
                                 " cannot be read: " + std::strerror(failure));
    if (size > kLargestFile)
        throw std::runtime_error("the admin token file " + path + " is larger than " +
                                 std::to_string(kLargestFile) + " bytes");
    return token;
}

AdminToken::AdminToken(const std::string& secret) : FDigest(Sha256(secret)) {}

bool AdminToken::matches(const std::string& presented) const {
    const Sha256Digest digest = Sha256(presented);
    return CRYPTO_memcmp(digest.data(), FDigest.data(), digest.size()) == 0;
}

bool WipeAdminTokenFromEnvironment() {
    char* value = std::getenv(kOldVariable);
    if (!value) return false;
    // getenv points into the strings the process was started with, which /proc/PID/environ
    // shows: overwritten there, the value is gone from it.
    OPENSSL_cleanse(value, std::strlen(value));
    unsetenv(kOldVariable);
    return true;
}

bool ReadableByOthers(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace scores
