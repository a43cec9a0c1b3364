#pragma once
// libsodium, loaded when a download is first verified. Linked into the
// program it would load and relocate with it before the window can show; only
// the update install checks signatures.
#include <sodium.h>

#include "util/result.h"

namespace tolva {

// The functions of libsodium the updater calls.
struct SodiumLibrary {
  int (*base642bin)(unsigned char*, size_t, const char*, size_t, const char*, size_t*, const char**,
                    int);
  int (*generichash)(unsigned char*, size_t, const unsigned char*, unsigned long long,
                     const unsigned char*, size_t);
  int (*generichash_init)(crypto_generichash_state*, const unsigned char*, size_t, size_t);
  int (*generichash_update)(crypto_generichash_state*, const unsigned char*, unsigned long long);
  int (*generichash_final)(crypto_generichash_state*, unsigned char*, size_t);
  int (*sign_verify_detached)(const unsigned char*, const unsigned char*, unsigned long long,
                              const unsigned char*);
  uint32_t (*random_uniform)(uint32_t);
};

// Loads libsodium.so.23 and runs sodium_init, once for the whole process (any
// thread); later calls return the same table. Fails with "the cryptography
// library failed to start" and the loader's reason when it cannot be loaded,
// lacks a function or does not start.
Result<const SodiumLibrary*> sodium_library();

}  // namespace tolva
