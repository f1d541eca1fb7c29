// The functions of libcurl that the online client calls, standing in for the library on Linux:
// the first of them opens it (engine/LazyLibrary.h), so that a game without an online table,
// and `zandrel --verify`, never load it and the thirty libraries behind it (Kerberos, LDAP,
// GnuTLS among them). Without the library no request can be made, as when libcurl fails to
// start.
#include "engine/LazyLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

engine::LazyLibrary libcurl("libcurl.so.4");

// Any function, as libcurl takes callbacks through its variable arguments.
using AnyFunction = void (*)();

} // namespace

// The names in parentheses: curl.h has macros of the same names, which check the number of
// arguments at every call.

CURLcode(curl_global_init)(long flags) {
    static const auto real = libcurl.function<decltype(curl_global_init)>("curl_global_init");
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL*(curl_easy_init)(void) {
    static const auto real = libcurl.function<decltype(curl_easy_init)>("curl_easy_init");
    return real ? real() : nullptr;
}

// The option's number says what its value is (CURLOPTTYPE_* in curl.h), and the value is passed
// on as libcurl itself reads it.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    static const auto real = libcurl.function<decltype(curl_easy_setopt)>("curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list value;
    va_start(value, option);
    CURLcode result = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(value, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(value, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(value, AnyFunction));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(value, curl_off_t));
    else
        result = real(curl, option, va_arg(value, void*));
    va_end(value);
    return result;
}

CURLcode(curl_easy_perform)(CURL* curl) {
    static const auto real = libcurl.function<decltype(curl_easy_perform)>("curl_easy_perform");
    return real ? real(curl) : CURLE_FAILED_INIT;
}

// Every kind of information is asked for with a pointer to where it goes.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    static const auto real = libcurl.function<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    va_list where;
    va_start(where, info);
    const CURLcode result = real(curl, info, va_arg(where, void*));
    va_end(where);
    return result;
}

void(curl_easy_cleanup)(CURL* curl) {
    static const auto real = libcurl.function<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
    if (real) real(curl);
}

const char*(curl_easy_strerror)(CURLcode code) {
    static const auto real = libcurl.function<decltype(curl_easy_strerror)>("curl_easy_strerror");
    return real ? real(code) : "libcurl cannot be loaded";
}

curl_slist*(curl_slist_append)(curl_slist* list, const char* text) {
    static const auto real = libcurl.function<decltype(curl_slist_append)>("curl_slist_append");
    return real ? real(list, text) : nullptr;
}

void(curl_slist_free_all)(curl_slist* list) {
    static const auto real = libcurl.function<decltype(curl_slist_free_all)>("curl_slist_free_all");
    if (real) real(list);
}
