#pragma once
// Files, and minisign keys and signatures made with the minisign program
// itself; temporary folders are support/temp_dir.h.
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace tolva::testing {

namespace fs = std::filesystem;
using test::TempDir;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void write_file(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << data;
}

inline std::string base64(const std::string& data) {
  std::string out(sodium_base64_encoded_len(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()),
                    data.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // trailing NUL
  return out;
}

inline void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("command failed: " + command);
}

// A minisign key pair without a password, made by the minisign program.
struct MinisignKey {
  fs::path pub, sec;
  MinisignKey(const fs::path& dir, const std::string& name)
      : pub(dir / (name + ".pub")), sec(dir / (name + ".key")) {
    run("minisign -G -W -f -p '" + pub.string() + "' -s '" + sec.string() + "'");
  }
  // Base64 of the public-key file, as the build carries it.
  std::string public_b64() const { return base64(read_file(pub)); }
  // Base64 of the signature file of `file`; legacy signs the data itself ("Ed"),
  // otherwise its BLAKE2b hash ("ED").
  std::string sign_b64(const fs::path& file, bool legacy) const {
    fs::path sig = file.string() + (legacy ? ".legacy.minisig" : ".minisig");
    run("minisign -S " + std::string(legacy ? "-l " : "") + "-s '" + sec.string() + "' -m '" +
        file.string() + "' -x '" + sig.string() + "' -t 'tolva test'");
    return base64(read_file(sig));
  }
};

inline void set_env(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

// Restores an environment variable at the end of the scope.
struct EnvGuard {
  std::string name;
  bool had;
  std::string old;
  explicit EnvGuard(std::string n) : name(std::move(n)) {
    const char* v = std::getenv(name.c_str());
    had = v != nullptr;
    if (had) old = v;
  }
  ~EnvGuard() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

}  // namespace tolva::testing
