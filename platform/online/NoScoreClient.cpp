// Builds without an HTTP library have no online client.
#include "platform/ScoreClient.h"

namespace platform {

std::unique_ptr<ScoreClient> MakeScoreClient(const std::string&, ScoreClientTimeouts) {
    return nullptr;
}

} // namespace platform
