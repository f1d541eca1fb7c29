// The online client's HTTP through WinHTTP, a part of Windows (the Windows build): no library
// of its own, so the download stays one executable.
#include "online/ServiceClient.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <winhttp.h>

namespace online {
namespace {

struct CloseHandle {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, CloseHandle>;

std::wstring Wide(const std::string& utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// The last WinHTTP error in a few words.
std::string Failure(const char* step) {
    const DWORD error = GetLastError();
    switch (error) {
    case ERROR_WINHTTP_TIMEOUT: return "timed out";
    case ERROR_WINHTTP_CANNOT_CONNECT: return "could not connect";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return "the host was not found";
    case ERROR_WINHTTP_CONNECTION_ERROR: return "the connection broke";
    case ERROR_WINHTTP_SECURE_FAILURE: return "the secure connection failed";
    default: return std::string(step) + " failed (WinHTTP error " + std::to_string(error) + ")";
    }
}

class WinHttpTransport final : public HttpTransport {
  public:
    explicit WinHttpTransport(ScoreClientTimeouts timeouts) : FTimeouts(timeouts) {}

    HttpAnswer post(const std::string& url, const std::string& contentType,
                    const std::string& body) override {
        return perform(L"POST", url, Wide("Content-Type: " + contentType), body, kLargestAnswer);
    }

    HttpAnswer get(const std::string& url, size_t largest) override {
        return perform(L"GET", url, {}, {}, largest);
    }

  private:
    HttpAnswer perform(const wchar_t* method, const std::string& url, const std::wstring& header,
                       const std::string& body, size_t largest) {
        const std::wstring address = Wide(url);
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
        if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts) ||
            (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
            return {0, {}, "not an http:// or https:// address"};
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                                  std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

        const Handle session(WinHttpOpen(L"Zandrel", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                         WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session) return {0, {}, Failure("starting WinHTTP")};
        const int connectMs = static_cast<int>(FTimeouts.connectMs);
        const int wholeMs = static_cast<int>(FTimeouts.wholeMs);
        WinHttpSetTimeouts(session.get(), connectMs, connectMs, wholeMs, wholeMs);
        const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
        if (!connection) return {0, {}, Failure("connecting")};
        const Handle request(
            WinHttpOpenRequest(connection.get(), method, path.c_str(), nullptr, WINHTTP_NO_REFERER,
                               WINHTTP_DEFAULT_ACCEPT_TYPES,
                               parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
        if (!request) return {0, {}, Failure("opening the request")};
        DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
        WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

        const auto size = static_cast<DWORD>(body.size());
        if (!WinHttpSendRequest(
                request.get(), header.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : header.c_str(),
                header.empty() ? 0 : DWORD(-1),
                body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data()), size, size,
                0) ||
            !WinHttpReceiveResponse(request.get(), nullptr))
            return {0, {}, Failure("sending")};

        HttpAnswer answer;
        DWORD status = 0, statusSize = sizeof status;
        if (!WinHttpQueryHeaders(
                request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
            return {0, {}, Failure("reading the answer")};
        answer.status = static_cast<long>(status);
        char buffer[4096];
        for (DWORD got = 0;; answer.body.append(buffer, got)) {
            if (!WinHttpReadData(request.get(), buffer, sizeof buffer, &got))
                return {0, {}, Failure("reading the answer")};
            if (got == 0) break;
            if (answer.body.size() + got > largest) return {0, {}, "the answer is too long"};
        }
        return answer;
    }

    ScoreClientTimeouts FTimeouts;
};

} // namespace

std::unique_ptr<ScoreClient> MakeScoreClient(const std::string& address,
                                             ScoreClientTimeouts timeouts) {
    return std::make_unique<ServiceClient>(address, std::make_unique<WinHttpTransport>(timeouts));
}

} // namespace online
