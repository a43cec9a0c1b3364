/*
 * Loads libsodium on first use and fills a SodiumLibrary table with the functions the updater
 * calls, each resolved by name. sodium_library hands every caller the same table through
 * load_once, so the library is opened and initialised at most once per process, and a failed load
 * is returned to every later caller as well.
 */
#include "updater/sodium_library.h"

#include <string>

#include "updater/shared_library.h"

namespace tolva {

namespace {

constexpr const char* kSoname = "libsodium.so.23";
constexpr const char* kFailed = "the cryptography library failed to start";

Result<SodiumLibrary> load() {
  TOLVA_TRY(handle, open_shared_library(kSoname, kFailed));
  SodiumLibrary lib{};
  int (*init)() = nullptr;
  // The && chain stops at the first missing symbol, and any missing one is reported as too old a
  // library.
  const bool found =
      resolve_symbol(handle, "sodium_init", init) &&
      resolve_symbol(handle, "sodium_base642bin", lib.base642bin) &&
      resolve_symbol(handle, "crypto_generichash", lib.generichash) &&
      resolve_symbol(handle, "crypto_generichash_init", lib.generichash_init) &&
      resolve_symbol(handle, "crypto_generichash_update", lib.generichash_update) &&
      resolve_symbol(handle, "crypto_generichash_final", lib.generichash_final) &&
      resolve_symbol(handle, "crypto_sign_verify_detached", lib.sign_verify_detached) &&
      resolve_symbol(handle, "randombytes_uniform", lib.random_uniform);
  // The handle stays open for the life of the process: the table points into it.
  if (!found) return make_err(std::string(kFailed) + ": " + kSoname + " is too old");
  // sodium_init runs only once every symbol is found; a negative result means the library could
  // not start.
  if (init() < 0) return make_err(std::string(kFailed));
  return lib;
}

}  // namespace

Result<const SodiumLibrary*> sodium_library() { return load_once(&load); }

}  // namespace tolva
