/*
 * Loads libcurl at run time by its soname, fills a CurlLibrary table with each function the
 * updater calls, and runs the library's global initialisation before handing the table out.
 * curl_library passes load to load_once, and every caller in the updater reaches libcurl through
 * the table it returns. If any symbol cannot be resolved the library counts as too old, and no
 * table is returned.
 */
#include "updater/curl_library.h"

#include <string>

#include "updater/shared_library.h"

namespace tolva {

namespace {

constexpr const char* kSoname = "libcurl.so.4";

Result<CurlLibrary> load() {
  TOLVA_TRY(handle, open_shared_library(kSoname, "the HTTP client could not be loaded"));
  CurlLibrary lib{};
  CURLcode (*global_init)(long) = nullptr;
  // The && chain stops at the first symbol that is missing, so the table is used only when all of
  // them resolved; curl_global_init goes into a local because it is called once, here, and never
  // again.
  const bool found = resolve_symbol(handle, "curl_global_init", global_init) &&
                     resolve_symbol(handle, "curl_easy_init", lib.easy_init) &&
                     resolve_symbol(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                     resolve_symbol(handle, "curl_easy_setopt", lib.easy_setopt) &&
                     resolve_symbol(handle, "curl_easy_perform", lib.easy_perform) &&
                     resolve_symbol(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                     resolve_symbol(handle, "curl_easy_strerror", lib.easy_strerror) &&
                     resolve_symbol(handle, "curl_slist_append", lib.slist_append) &&
                     resolve_symbol(handle, "curl_slist_free_all", lib.slist_free_all) &&
                     resolve_symbol(handle, "curl_url", lib.url) &&
                     resolve_symbol(handle, "curl_url_set", lib.url_set) &&
                     resolve_symbol(handle, "curl_url_get", lib.url_get) &&
                     resolve_symbol(handle, "curl_url_cleanup", lib.url_cleanup) &&
                     resolve_symbol(handle, "curl_url_strerror", lib.url_strerror) &&
                     resolve_symbol(handle, "curl_free", lib.free);
  // The handle stays open for the life of the process: easy handles and
  // callbacks may still be in use on other threads.
  if (!found) return make_err(std::string("the HTTP client ") + kSoname + " is too old");
  // The initialisation runs only after every symbol was found, and if it fails the caller gets an
  // error instead of a table.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    return make_err(std::string("the HTTP client could not be initialised"));
  return lib;
}

}  // namespace

Result<const CurlLibrary*> curl_library() { return load_once(&load); }

}  // namespace tolva
