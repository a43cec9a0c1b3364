// minisign public keys and signatures, verified with libsodium.

#include <cstring>
#include <vector>

#include "updater/sodium_library.h"
#include "updater/updater.h"
#include "util/text.h"

namespace tolva {

namespace {

constexpr const char* kInvalidEncoding = "Invalid encoding in minisign data";
constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

Result<std::vector<unsigned char>> decode_base64(std::string_view text) {
  Result<const SodiumLibrary*> sodium = sodium_library();
  if (!sodium) return make_err(sodium.error());
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  if ((*sodium)->base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
                            sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return make_err(std::string("Invalid symbol, length or padding in base64 text"));
  out.resize(len);
  return out;
}

// Lines end at "\n", with an optional "\r" before it.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

Result<std::string> decode_base64_text(std::string_view text) {
  auto bytes = decode_base64(text);
  if (!bytes) return make_err(bytes.error());
  std::string s(bytes->begin(), bytes->end());
  if (!is_valid_utf8(s))
    return make_err("the signature \"" + std::string(text) +
                    "\" failed to decode as base64 into UTF-8 text");
  return s;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  auto lines = split_lines(text);
  if (lines.size() < 2) return make_err(std::string(kInvalidEncoding));
  auto bytes = decode_base64(lines[1]);
  if (!bytes) return make_err(bytes.error());
  if (bytes->size() != 42) return make_err(std::string(kInvalidEncoding));
  const auto& b = *bytes;
  if (b[0] != 'E' || (b[1] != 'd' && b[1] != 'D'))
    return make_err(
        std::string("This signature algorithm is not supported by this implementation"));
  MinisignPublicKey key;
  std::memcpy(key.key_id, b.data() + 2, 8);
  std::memcpy(key.key, b.data() + 10, 32);
  return key;
}

Result<void> verify_minisign(const MinisignPublicKey& key, std::string_view signature_file,
                             std::string_view data) {
  Result<const SodiumLibrary*> loaded = sodium_library();
  if (!loaded) return make_err(loaded.error());
  const SodiumLibrary& sodium = **loaded;
  auto lines = split_lines(signature_file);
  // Trailing empty lines (a final line feed) are allowed.
  while (lines.size() > 4 && lines.back().empty()) lines.pop_back();
  if (lines.size() != 4 || lines[0].substr(0, kUntrusted.size()) != kUntrusted ||
      lines[2].substr(0, kTrusted.size()) != kTrusted)
    return make_err(std::string(kInvalidEncoding));
  auto sig = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  if (!sig || !global || sig->size() != 74 || global->size() != crypto_sign_BYTES)
    return make_err(std::string(kInvalidEncoding));
  const unsigned char* alg = sig->data();
  const unsigned char* key_id = sig->data() + 2;
  const unsigned char* signature = sig->data() + 10;

  bool prehashed;
  if (alg[0] == 'E' && alg[1] == 'd')
    prehashed = false;
  else if (alg[0] == 'E' && alg[1] == 'D')
    prehashed = true;
  else
    return make_err(std::string("Unexpected signature algorithm"));
  if (std::memcmp(key_id, key.key_id, 8) != 0)
    return make_err(
        std::string("The signature was created with a different key than the one provided"));

  int rc;
  if (prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    sodium.generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    rc = sodium.sign_verify_detached(signature, hash, sizeof hash, key.key);
  } else {
    rc = sodium.sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(data.data()),
                                     data.size(), key.key);
  }
  if (rc != 0) return make_err(std::string("The signature verification failed"));

  // The global signature covers the signature and the trusted comment.
  std::string_view trusted = lines[2].substr(kTrusted.size());
  std::vector<unsigned char> global_data(signature, signature + crypto_sign_BYTES);
  global_data.insert(global_data.end(), trusted.begin(), trusted.end());
  if (sodium.sign_verify_detached(global->data(), global_data.data(), global_data.size(),
                                  key.key) != 0)
    return make_err(std::string("The signature verification failed"));
  return {};
}

Result<void> verify_minisign_base64(std::string_view public_key_b64, std::string_view signature_b64,
                                    std::string_view data) {
  auto key_text = decode_base64_text(public_key_b64);
  if (!key_text) return make_err(key_text.error());
  auto key = parse_minisign_public_key(*key_text);
  if (!key) return make_err(key.error());
  auto sig_text = decode_base64_text(signature_b64);
  if (!sig_text) return make_err(sig_text.error());
  return verify_minisign(*key, *sig_text, data);
}

}  // namespace tolva
