// The online client's HTTP through libcurl (the Linux desktop build).
#include "online/ServiceClient.h"

#include <curl/curl.h>

#include <mutex>

namespace online {
namespace {

size_t KeepAnswer(char* data, size_t size, size_t count, void* answer) {
    std::string& text = *static_cast<std::string*>(answer);
    if (text.size() + size * count > kLargestAnswer) return 0; // ends the transfer
    text.append(data, size * count);
    return size * count;
}

class CurlTransport final : public HttpTransport {
  public:
    explicit CurlTransport(ScoreClientTimeouts timeouts) : FTimeouts(timeouts) {}

    HttpAnswer post(const std::string& url, const std::string& contentType,
                    const std::string& body) override {
        return exchange(url, &contentType, body);
    }

    HttpAnswer get(const std::string& url) override { return exchange(url, nullptr, {}); }

  private:
    // A POST of `body` as `contentType`, or without one a GET.
    HttpAnswer exchange(const std::string& url, const std::string* contentType,
                        const std::string& body) {
        const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                       curl_easy_cleanup);
        if (!curl) return {0, {}, "libcurl failed to start"};
        const std::string header = contentType ? "Content-Type: " + *contentType : "";
        const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
            contentType ? curl_slist_append(nullptr, header.c_str()) : nullptr,
            curl_slist_free_all);
        HttpAnswer answer;
        CURL* request = curl.get();
        curl_easy_setopt(request, CURLOPT_URL, url.c_str());
        curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
        if (contentType) {
            curl_easy_setopt(request, CURLOPT_HTTPHEADER, headers.get());
            curl_easy_setopt(request, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(request, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body.size()));
        }
        curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, KeepAnswer);
        curl_easy_setopt(request, CURLOPT_WRITEDATA, &answer.body);
        curl_easy_setopt(request, CURLOPT_CONNECTTIMEOUT_MS, FTimeouts.connectMs);
        curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, FTimeouts.wholeMs);
        curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L); // runs on a thread of its own
        const CURLcode result = curl_easy_perform(request);
        if (result != CURLE_OK) return {0, {}, curl_easy_strerror(result)};
        curl_easy_getinfo(request, CURLINFO_RESPONSE_CODE, &answer.status);
        return answer;
    }

    ScoreClientTimeouts FTimeouts;
};

} // namespace

std::unique_ptr<ScoreClient> MakeScoreClient(const std::string& address,
                                             ScoreClientTimeouts timeouts) {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_unique<ServiceClient>(address, std::make_unique<CurlTransport>(timeouts));
}

} // namespace online
