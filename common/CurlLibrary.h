#pragma once

// libcurl, loaded the first time a server exchange needs it rather than when the program starts:
// a program that never speaks HTTP (the MCP server answering its client) maps none of libcurl
// and the libraries it pulls in. The calls keep libcurl's own types and meaning; the program is
// not linked against it, only compiled against its header.

#include <curl/curl.h>

namespace tavrin {

struct CurlLibrary {
    decltype(&::curl_easy_init) easyInit;
    decltype(&::curl_easy_cleanup) easyCleanup;
    decltype(&::curl_easy_setopt) easySetopt;
    decltype(&::curl_easy_strerror) easyStrerror;
    decltype(&::curl_multi_init) multiInit;
    decltype(&::curl_multi_cleanup) multiCleanup;
    decltype(&::curl_multi_add_handle) multiAddHandle;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle;
    decltype(&::curl_multi_perform) multiPerform;
    decltype(&::curl_multi_info_read) multiInfoRead;
    decltype(&::curl_multi_poll) multiPoll;
    decltype(&::curl_multi_wakeup) multiWakeup;
    decltype(&::curl_slist_append) slistAppend;
    decltype(&::curl_slist_free_all) slistFreeAll;
};

// libcurl loaded and its global set-up done, once for the process and safe from any thread;
// null when it could not be, with `why` then saying what failed.
const CurlLibrary* curlLibrary(const char** why = nullptr);

} // namespace tavrin
