/*
 * Thin wrappers over dlopen and dlsym: each library is bound in full when opened (RTLD_NOW), and
 * its symbols stay local to its handle.
 */
#include "updater/shared_library.h"

#include <dlfcn.h>

namespace tolva {

Result<void*> open_shared_library(const char* soname, const std::string& failure) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    // dlerror can give null, and the soname is named in the error then.
    return make_err(failure + ": " + (why ? why : soname));
  }
  return handle;
}

void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }

}  // namespace tolva
