#include "common/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace tavrin {

namespace {

// The name libcurl's ABI has carried since 7.16; the development package's libcurl.so is a link to it.
constexpr const char* soname = "libcurl.so.4";

template <typename Function>
bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

struct Loaded {
    std::optional<CurlLibrary> calls;
    const char* why = nullptr;
};

bool resolveAll(void* library, CurlLibrary& calls)
{
    return resolve(library, "curl_easy_init", calls.easyInit)
        && resolve(library, "curl_easy_cleanup", calls.easyCleanup)
        && resolve(library, "curl_easy_setopt", calls.easySetopt)
        && resolve(library, "curl_easy_strerror", calls.easyStrerror)
        && resolve(library, "curl_multi_init", calls.multiInit)
        && resolve(library, "curl_multi_cleanup", calls.multiCleanup)
        && resolve(library, "curl_multi_add_handle", calls.multiAddHandle)
        && resolve(library, "curl_multi_remove_handle", calls.multiRemoveHandle)
        && resolve(library, "curl_multi_perform", calls.multiPerform)
        && resolve(library, "curl_multi_info_read", calls.multiInfoRead)
        && resolve(library, "curl_multi_poll", calls.multiPoll)
        && resolve(library, "curl_multi_wakeup", calls.multiWakeup)
        && resolve(library, "curl_slist_append", calls.slistAppend)
        && resolve(library, "curl_slist_free_all", calls.slistFreeAll);
}

Loaded load()
{
    // Kept to the end of the process: handles and its global state live in it.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return {std::nullopt, "libcurl (libcurl.so.4) could not be loaded"};
    CurlLibrary calls{};
    if (!resolveAll(library, calls))
        return {std::nullopt, "libcurl (libcurl.so.4) lacks a call this program needs"};
    using GlobalInit = decltype(&::curl_global_init);
    GlobalInit globalInit = nullptr;
    // Before the first handle, once for the process: libcurl's global set-up is not for two threads at once.
    // It would open the file SSLKEYLOGFILE names; the program took that out at its start (common/TlsKeyLog).
    if (!resolve(library, "curl_global_init", globalInit) || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return {std::nullopt, "libcurl could not be set up"};
    return {calls, nullptr};
}

} // namespace

const CurlLibrary* curlLibrary(const char** why)
{
    static const Loaded loaded = load();
    if (why)
        *why = loaded.why;
    return loaded.calls ? &*loaded.calls : nullptr;
}

} // namespace tavrin
