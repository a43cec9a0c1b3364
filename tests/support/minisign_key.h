#pragma once
// Minisign keys and signatures made with the minisign program itself. The
// test program links libsodium for the Base64.
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/files.h"

namespace tolva::test {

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
  std::filesystem::path pub, sec;
  MinisignKey(const std::filesystem::path& dir, const std::string& name)
      : pub(dir / (name + ".pub")), sec(dir / (name + ".key")) {
    run("minisign -G -W -f -p '" + pub.string() + "' -s '" + sec.string() + "'");
  }
  // Base64 of the public-key file, as the build carries it.
  std::string public_b64() const { return base64(read_file(pub)); }
  // Base64 of the signature file of `file`; legacy signs the data itself ("Ed"),
  // otherwise its BLAKE2b hash ("ED").
  std::string sign_b64(const std::filesystem::path& file, bool legacy) const {
    std::filesystem::path sig = file.string() + (legacy ? ".legacy.minisig" : ".minisig");
    run("minisign -S " + std::string(legacy ? "-l " : "") + "-s '" + sec.string() + "' -m '" +
        file.string() + "' -x '" + sig.string() + "' -t 'tolva test'");
    return base64(read_file(sig));
  }
};

}  // namespace tolva::test
