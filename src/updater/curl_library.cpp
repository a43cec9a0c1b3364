#include "updater/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace tolva {

namespace {

constexpr const char* kSoname = "libcurl.so.4";

template <class F>
bool resolve(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

Result<CurlLibrary> load() {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return make_err(std::string("the HTTP client could not be loaded: ") + (why ? why : kSoname));
  }
  CurlLibrary lib{};
  CURLcode (*global_init)(long) = nullptr;
  const bool found = resolve(handle, "curl_global_init", global_init) &&
                     resolve(handle, "curl_easy_init", lib.easy_init) &&
                     resolve(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                     resolve(handle, "curl_easy_setopt", lib.easy_setopt) &&
                     resolve(handle, "curl_easy_perform", lib.easy_perform) &&
                     resolve(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                     resolve(handle, "curl_easy_strerror", lib.easy_strerror) &&
                     resolve(handle, "curl_slist_append", lib.slist_append) &&
                     resolve(handle, "curl_slist_free_all", lib.slist_free_all) &&
                     resolve(handle, "curl_url", lib.url) &&
                     resolve(handle, "curl_url_set", lib.url_set) &&
                     resolve(handle, "curl_url_cleanup", lib.url_cleanup) &&
                     resolve(handle, "curl_url_strerror", lib.url_strerror);
  // The handle stays open for the life of the process: easy handles and
  // callbacks may still be in use on other threads.
  if (!found) return make_err(std::string("the HTTP client ") + kSoname + " is too old");
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    return make_err(std::string("the HTTP client could not be initialised"));
  return lib;
}

}  // namespace

Result<const CurlLibrary*> curl_library() {
  static std::once_flag once;
  static Result<CurlLibrary>* loaded = nullptr;
  std::call_once(once, [] { loaded = new Result<CurlLibrary>(load()); });
  if (!*loaded) return make_err(loaded->error());
  return &loaded->value();
}

}  // namespace tolva
