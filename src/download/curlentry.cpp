// The entry points of libcurl this program calls, resolved from the library
// when first called (see lazylibrary.h): the program does not load libcurl
// and its dependencies at start-up. Without the library every call fails as
// libcurl's own calls fail (an error code, a null handle).
#define CURL_DISABLE_TYPECHECK
#include "lazylibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

// The ABI number is part of the name, so the runtime library is found without the unnumbered
// development link.
constexpr const char* CurlLibrary = "libcurl.so.4";

} // namespace

// The last argument of each entry is what the call returns when the library is absent.
#define AEROLUNE_CURL_ENTRY(...) AEROLUNE_LAZY_ENTRY(CurlLibrary, __VA_ARGS__)

// Each kind of result needs a value its callers take as failure: a nonzero code of the matching
// enum, or a null handle. A null from curl_url, for example, makes ParseUrl in isdbody.cpp refuse
// the address.
AEROLUNE_CURL_ENTRY(CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
AEROLUNE_CURL_ENTRY(CURL*, curl_easy_init, (void), (), nullptr)
AEROLUNE_CURL_ENTRY(void, curl_easy_cleanup, (CURL * curl), (curl), void())
AEROLUNE_CURL_ENTRY(CURLcode, curl_easy_perform, (CURL * curl), (curl), CURLE_FAILED_INIT)
AEROLUNE_CURL_ENTRY(const char*, curl_easy_strerror, (CURLcode code), (code),
                    "the network library could not be loaded")
AEROLUNE_CURL_ENTRY(void, curl_free, (void* p), (p), void())
AEROLUNE_CURL_ENTRY(CURLM*, curl_multi_init, (void), (), nullptr)
AEROLUNE_CURL_ENTRY(CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_INTERNAL_ERROR)
AEROLUNE_CURL_ENTRY(CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* curl), (multi, curl),
                    CURLM_INTERNAL_ERROR)
AEROLUNE_CURL_ENTRY(CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* curl), (multi, curl),
                    CURLM_INTERNAL_ERROR)
AEROLUNE_CURL_ENTRY(CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running),
                    CURLM_INTERNAL_ERROR)
AEROLUNE_CURL_ENTRY(CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued), (multi, queued),
                    nullptr)
AEROLUNE_CURL_ENTRY(CURLMcode, curl_multi_poll,
                    (CURLM * multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs,
                     int* ret),
                    (multi, extra, count, timeoutMs, ret), CURLM_INTERNAL_ERROR)
AEROLUNE_CURL_ENTRY(CURLU*, curl_url, (void), (), nullptr)
AEROLUNE_CURL_ENTRY(void, curl_url_cleanup, (CURLU * url), (url), void())
AEROLUNE_CURL_ENTRY(CURLUcode, curl_url_get,
                    (CURLU * url, CURLUPart what, char** part, unsigned int flags),
                    (url, what, part, flags), CURLUE_OUT_OF_MEMORY)
AEROLUNE_CURL_ENTRY(CURLUcode, curl_url_set,
                    (CURLU * url, CURLUPart what, const char* part, unsigned int flags),
                    (url, what, part, flags), CURLUE_OUT_OF_MEMORY)

#undef AEROLUNE_CURL_ENTRY

// The two calls with a variable argument take exactly one, whose kind the
// option's number range names (as libcurl reads it).
extern "C" CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...) {
    using TSetopt = CURLcode (*)(CURL*, CURLoption, ...);
    // Looked up on the first call and kept for the life of the process, a null result included.
    static const auto entry = aerolune::LazyEntry<TSetopt>(CurlLibrary, "curl_easy_setopt");
    // Leaves before va_start, so no va_end is owed on this path.
    if (entry == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode rc;
    // libcurl numbers its options by argument type in steps of 10000, so rising upper bounds pick
    // the type. CURLOPT_TIMEOUT (13) is read as a long, CURLOPT_URL (10002) as a pointer. The
    // caller must pass exactly that type: a plain int for a long option is undefined behaviour.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        rc = entry(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        rc = entry(curl, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        using TAnyFunction = void (*)();
        // Callbacks of every signature travel as one generic function pointer, for example
        // CURLOPT_WRITEFUNCTION (20011). The alias is needed because va_arg wants a type that can
        // be followed by a star.
        rc = entry(curl, option, va_arg(args, TAnyFunction));
    } else if (option < CURLOPTTYPE_BLOB) {
        // curl_off_t has 64 bits even where long has 32, so large sizes need their own branch.
        rc = entry(curl, option, va_arg(args, curl_off_t));
    } else {
        rc = entry(curl, option, va_arg(args, void*));
    }
    // va_end must run before the function returns, which is why the branches store their result.
    va_end(args);
    return rc;
}

// One pointer read serves all infos, since each result is written through a pointer the caller
// passes (long*, char**, curl_off_t*). The parentheses round the name keep a function-like macro
// of that name in curl.h from expanding here.
extern "C" CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...) {
    using TGetinfo = CURLcode (*)(CURL*, CURLINFO, ...);
    static const auto entry = aerolune::LazyEntry<TGetinfo>(CurlLibrary, "curl_easy_getinfo");
    if (entry == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode rc = entry(curl, info, va_arg(args, void*));
    va_end(args);
    return rc;
}
