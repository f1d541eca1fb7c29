// Builds without an HTTP library have no online client.
#include "online/ScoreClient.h"

namespace online {

std::unique_ptr<ScoreClient> MakeScoreClient(const std::string&, ScoreClientTimeouts) {
    return nullptr;
}

} // namespace online
