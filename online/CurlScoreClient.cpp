// The online client through libcurl: one POST of the recording to api/v1/rounds under the
// service's address, within the timeouts, and the service's JSON answer read.
#include "online/ScoreClient.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace online {
namespace {

// More than any answer of the service; a larger one is not the service's.
constexpr size_t kLargestAnswer = 16 << 10;

size_t KeepAnswer(char* data, size_t size, size_t count, void* answer) {
    std::string& text = *static_cast<std::string*>(answer);
    if (text.size() + size * count > kLargestAnswer) return 0; // ends the transfer
    text.append(data, size * count);
    return size * count;
}

std::string RoundsAddress(std::string address) {
    if (!address.ends_with('/')) address += '/';
    return address + "api/v1/rounds";
}

class CurlScoreClient final : public ScoreClient {
  public:
    CurlScoreClient(std::string address, ScoreClientTimeouts timeouts)
        : FRoundsAddress(RoundsAddress(std::move(address))), FTimeouts(timeouts) {}

    ScoreAnswer submit(const std::vector<uint8_t>& recording) override {
        const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                       curl_easy_cleanup);
        if (!curl) return {ScoreAnswer::Outcome::Unreachable, 0, 0, "libcurl failed to start"};
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
        const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(
            headers, curl_slist_free_all);
        std::string answer;
        CURL* request = curl.get();
        curl_easy_setopt(request, CURLOPT_URL, FRoundsAddress.c_str());
        curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(request, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(request, CURLOPT_POSTFIELDS, recording.data());
        curl_easy_setopt(request, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(recording.size()));
        curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, KeepAnswer);
        curl_easy_setopt(request, CURLOPT_WRITEDATA, &answer);
        curl_easy_setopt(request, CURLOPT_CONNECTTIMEOUT_MS, FTimeouts.connectMs);
        curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, FTimeouts.wholeMs);
        curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L); // runs on a thread of its own
        const CURLcode result = curl_easy_perform(request);
        if (result != CURLE_OK)
            return {ScoreAnswer::Outcome::Unreachable, 0, 0, curl_easy_strerror(result)};
        long status = 0;
        curl_easy_getinfo(request, CURLINFO_RESPONSE_CODE, &status);
        return Answer(status, answer);
    }

  private:
    static ScoreAnswer Answer(long status, const std::string& body) {
        const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        const bool isObject = json.is_object();
        if ((status == 200 || status == 201) && isObject && json.value("rank", 0) > 0)
            return {ScoreAnswer::Outcome::OnTheTable,
                    json.value("rank", 0),
                    json.value("score", 0),
                    {}};
        if (status == 429 || status == 503)
            return {ScoreAnswer::Outcome::Busy, 0, 0, "busy (HTTP " + std::to_string(status) + ")"};
        if ((status == 413 || status == 422) && isObject && json.contains("error") &&
            json["error"].is_string())
            return {ScoreAnswer::Outcome::Refused, 0, 0, json["error"].get<std::string>()};
        // Anything else did not come from a score service (a proxy's error page, a web server).
        return {ScoreAnswer::Outcome::Unreachable, 0, 0,
                "not a score service's answer (HTTP " + std::to_string(status) + ")"};
    }

    std::string FRoundsAddress;
    ScoreClientTimeouts FTimeouts;
};

} // namespace

std::unique_ptr<ScoreClient> MakeScoreClient(const std::string& address,
                                             ScoreClientTimeouts timeouts) {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_unique<CurlScoreClient>(address, timeouts);
}

} // namespace online
