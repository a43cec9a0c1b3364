#pragma once
// Libraries that only the updater needs are opened when first used, so the
// window starts without them.
#include <mutex>
#include <string>

#include "util/result.h"

namespace tolva {

// Opens `soname` for the life of the process (the function tables point into
// it); a failure reads "<failure>: <the loader's reason>".
Result<void*> open_shared_library(const char* soname, const std::string& failure);

// Looks `name` up in `handle`; false when it is missing.
void* find_symbol(void* handle, const char* name);

template <class F>
bool resolve_symbol(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(find_symbol(handle, name));
  return out != nullptr;
}

// `load` runs once for the whole process, the first time a T is asked for;
// every call gets its result. One loader per T.
template <class T>
Result<const T*> load_once(Result<T> (*load)()) {
  static std::once_flag once;
  static Result<T>* loaded = nullptr;  // never freed: the tables outlive every caller
  std::call_once(once, [load] { loaded = new Result<T>(load()); });
  if (!*loaded) return make_err(loaded->error());
  return &loaded->value();
}

}  // namespace tolva
