#include "updater/sodium_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace tolva {

namespace {

constexpr const char* kSoname = "libsodium.so.23";
constexpr const char* kFailed = "the cryptography library failed to start";

template <class F>
bool resolve(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

Result<SodiumLibrary> load() {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return make_err(std::string(kFailed) + ": " + (why ? why : kSoname));
  }
  SodiumLibrary lib{};
  int (*init)() = nullptr;
  const bool found = resolve(handle, "sodium_init", init) &&
                     resolve(handle, "sodium_base642bin", lib.base642bin) &&
                     resolve(handle, "crypto_generichash", lib.generichash) &&
                     resolve(handle, "crypto_sign_verify_detached", lib.sign_verify_detached) &&
                     resolve(handle, "randombytes_uniform", lib.random_uniform);
  // The handle stays open for the life of the process: the table points into it.
  if (!found) return make_err(std::string(kFailed) + ": " + kSoname + " is too old");
  if (init() < 0) return make_err(std::string(kFailed));
  return lib;
}

}  // namespace

Result<const SodiumLibrary*> sodium_library() {
  static std::once_flag once;
  static Result<SodiumLibrary>* loaded = nullptr;
  std::call_once(once, [] { loaded = new Result<SodiumLibrary>(load()); });
  if (!*loaded) return make_err(loaded->error());
  return &loaded->value();
}

}  // namespace tolva
