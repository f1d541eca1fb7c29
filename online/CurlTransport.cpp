// The online client's HTTP through libcurl (the Linux desktop build).
#include "online/ServiceClient.h"

#include <curl/curl.h>

#include <mutex>

namespace online {
namespace {

// An answer, kept up to its largest size.
struct Kept {
    std::string text;
    size_t largest = 0;
};

size_t KeepAnswer(char* data, size_t size, size_t count, void* kept) {
    Kept& answer = *static_cast<Kept*>(kept);
    if (answer.text.size() + size * count > answer.largest) return 0; // ends the transfer
    answer.text.append(data, size * count);
    return size * count;
}

class CurlTransport final : public HttpTransport {
  public:
    explicit CurlTransport(ScoreClientTimeouts timeouts) : FTimeouts(timeouts) {}

    HttpAnswer post(const std::string& url, const std::string& contentType,
                    const std::string& body) override {
        return perform(url, kLargestAnswer, [&](CURL* request, curl_slist*& headers) {
            headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
            curl_easy_setopt(request, CURLOPT_POSTFIELDS, body.data());
            curl_easy_setopt(request, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(body.size()));
        });
    }

    HttpAnswer get(const std::string& url, size_t largest) override {
        return perform(url, largest, [](CURL*, curl_slist*&) {});
    }

  private:
    // One request to `url`, set up further by `setUp`.
    template <class SetUp> HttpAnswer perform(const std::string& url, size_t largest, SetUp setUp) {
        const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                       curl_easy_cleanup);
        if (!curl) return {0, {}, "libcurl failed to start"};
        CURL* request = curl.get();
        curl_slist* headerList = nullptr;
        setUp(request, headerList);
        const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
            headerList, curl_slist_free_all);
        Kept kept{{}, largest};
        curl_easy_setopt(request, CURLOPT_URL, url.c_str());
        curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(request, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, KeepAnswer);
        curl_easy_setopt(request, CURLOPT_WRITEDATA, &kept);
        curl_easy_setopt(request, CURLOPT_CONNECTTIMEOUT_MS, FTimeouts.connectMs);
        curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, FTimeouts.wholeMs);
        curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L); // runs on a thread of its own
        const CURLcode result = curl_easy_perform(request);
        if (result != CURLE_OK) return {0, {}, curl_easy_strerror(result)};
        HttpAnswer answer;
        curl_easy_getinfo(request, CURLINFO_RESPONSE_CODE, &answer.status);
        answer.body = std::move(kept.text);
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
