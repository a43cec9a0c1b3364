#pragma once
// Environment variables a test changes, given back at the end of its scope.
#include <stdlib.h>

#include <string>

namespace tolva::test {

inline void set_env(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// Restores an environment variable (or its absence) at the end of the scope.
struct EnvGuard {
  std::string name;
  bool had;
  std::string old;
  explicit EnvGuard(std::string n) : name(std::move(n)) {
    const char* v = getenv(name.c_str());
    had = v != nullptr;
    if (had) old = v;
  }
  ~EnvGuard() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;
};

}  // namespace tolva::test
