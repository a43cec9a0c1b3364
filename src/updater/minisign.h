#pragma once
// minisign public keys and signatures, verified with libsodium (loaded when
// the first download is verified).
#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

namespace tolva {

struct MinisignPublicKey {
  std::uint8_t key_id[8];
  std::uint8_t key[32];
};

// `text` is the public-key file (comment line and key line).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);
// `signature_file` is the whole .minisig text. Checks the algorithm ("Ed" over
// the data, "ED" over its BLAKE2b-512 hash), the key id, the signature and the
// global signature over the trusted comment, for the data in the file at
// `path`: hashed piece by piece for "ED"; an "Ed" signature covers the data
// itself, so the file is mapped whole then.
Result<void> verify_minisign_file(const MinisignPublicKey& key, std::string_view signature_file,
                                  const std::string& path);
// The same with both given as base64 of the files, as the manifest and the
// build carry them.
Result<void> verify_minisign_base64_file(std::string_view public_key_b64,
                                         std::string_view signature_b64, const std::string& path);

}  // namespace tolva
