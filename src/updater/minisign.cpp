// minisign public keys and signatures, verified with libsodium.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "updater/minisign.h"
#include "updater/sodium_library.h"
#include "util/text.h"

namespace tolva {

namespace {

constexpr const char* kInvalidEncoding = "Invalid encoding in minisign data";
// Prefixes of the first and third lines of a signature file; only the text after the trusted
// prefix is covered by the global signature.
constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

Result<std::vector<unsigned char>> decode_base64(std::string_view text) {
  TOLVA_TRY(sodium, sodium_library());
  // Room for the decoded bytes: every 4 characters give at most 3 bytes, plus 3 spare for an
  // unpadded tail; 56 characters give room for 45.
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  // No characters are ignored, and with `end` given the decoder may stop early at a character it
  // cannot use, so requiring `end` to reach the end of the text is what rejects stray or trailing
  // characters.
  if (sodium->base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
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
  // The `<=` keeps a final empty line: "a\n" gives "a" and "", and empty text gives one empty
  // line.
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
  TOLVA_TRY(bytes, decode_base64(text));
  std::string s(bytes.begin(), bytes.end());
  // The decoded bytes are parsed as the lines of a key or signature file, so they must be UTF-8
  // text.
  if (!is_valid_utf8(s))
    return make_err("the signature \"" + std::string(text) +
                    "\" failed to decode as base64 into UTF-8 text");
  return s;
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  auto lines = split_lines(text);
  // The first line is the untrusted comment and is never checked; only the second, the key, is
  // decoded.
  if (lines.size() < 2) return make_err(std::string(kInvalidEncoding));
  TOLVA_TRY(b, decode_base64(lines[1]));
  // 42 bytes: 2 of algorithm, 8 of key id and 32 of Ed25519 public key, as the copies below take
  // them.
  if (b.size() != 42) return make_err(std::string(kInvalidEncoding));
  // Both "Ed" and "ED" keys are accepted; which form a signature uses is read from the signature
  // file.
  if (b[0] != 'E' || (b[1] != 'd' && b[1] != 'D'))
    return make_err(
        std::string("This signature algorithm is not supported by this implementation"));
  MinisignPublicKey key;
  std::memcpy(key.key_id, b.data() + 2, 8);
  std::memcpy(key.key, b.data() + 10, 32);
  return key;
}

namespace {

// The lines of a signature file, decoded.
struct SignatureFile {
  bool prehashed = false;          // "ED": the signature covers the BLAKE2b-512 hash
  // 74 bytes: 2 of algorithm, 8 of key id and 64 of signature; signature() skips the first 10.
  std::vector<unsigned char> sig;  // algorithm, key id, signature
  // crypto_sign_BYTES long, over the signature and the trusted comment.
  std::vector<unsigned char> global;
  std::string trusted;
  const unsigned char* signature() const { return sig.data() + 10; }
};

Result<SignatureFile> read_signature_file(const MinisignPublicKey& key,
                                          std::string_view signature_file) {
  auto lines = split_lines(signature_file);
  // Trailing empty lines (a final line feed) are allowed.
  while (lines.size() > 4 && lines.back().empty()) lines.pop_back();
  // Exactly four lines: untrusted comment, signature, trusted comment, global signature; the
  // untrusted comment's text is not checked.
  if (lines.size() != 4 || lines[0].substr(0, kUntrusted.size()) != kUntrusted ||
      lines[2].substr(0, kTrusted.size()) != kTrusted)
    return make_err(std::string(kInvalidEncoding));
  // Both are decoded before either is checked, so a bad line of either kind gives the same
  // encoding error.
  auto sig = decode_base64(lines[1]);
  auto global = decode_base64(lines[3]);
  if (!sig || !global || sig->size() != 74 || global->size() != crypto_sign_BYTES)
    return make_err(std::string(kInvalidEncoding));
  SignatureFile out;
  out.sig = std::move(*sig);
  out.global = std::move(*global);
  // Kept without its prefix, since the global signature covers only the comment text.
  out.trusted = std::string(lines[2].substr(kTrusted.size()));
  const unsigned char* alg = out.sig.data();
  if (alg[0] == 'E' && alg[1] == 'd')
    out.prehashed = false;
  else if (alg[0] == 'E' && alg[1] == 'D')
    out.prehashed = true;
  else
    return make_err(std::string("Unexpected signature algorithm"));
  // Bytes 2 to 9 of the signature must equal the key's id, so a signature from another key is
  // reported as such before any verification runs.
  if (std::memcmp(out.sig.data() + 2, key.key_id, 8) != 0)
    return make_err(
        std::string("The signature was created with a different key than the one provided"));
  return out;
}

// `message` is the data itself, or its hash for a prehashed signature.
Result<void> check_signatures(const SodiumLibrary& sodium, const MinisignPublicKey& key,
                              const SignatureFile& file, const unsigned char* message,
                              std::size_t size) {
  // Detached Ed25519 check of the 64-byte signature over `message` with the public key; a null
  // message is only passed with a size of 0.
  if (sodium.sign_verify_detached(file.signature(), message, size, key.key) != 0)
    return make_err(std::string("The signature verification failed"));
  // The global signature covers the signature and the trusted comment.
  std::vector<unsigned char> global_data(file.signature(), file.signature() + crypto_sign_BYTES);
  // The signed data is the 64 signature bytes followed directly by the trusted comment, with no
  // separator.
  global_data.insert(global_data.end(), file.trusted.begin(), file.trusted.end());
  if (sodium.sign_verify_detached(file.global.data(), global_data.data(), global_data.size(),
                                  key.key) != 0)
    return make_err(std::string("The signature verification failed"));
  return {};
}

std::string system_error(int err) { return std::error_code(err, std::system_category()).message(); }

// BLAKE2b-512 of the file, read in pieces.
Result<void> hash_file(const SodiumLibrary& sodium, int fd,
                       unsigned char (&hash)[crypto_generichash_BYTES_MAX]) {
  crypto_generichash_state state;
  // Unkeyed BLAKE2b with a 64-byte output (crypto_generichash_BYTES_MAX), the hash an "ED"
  // signature covers.
  sodium.generichash_init(&state, nullptr, 0, sizeof hash);
  std::vector<unsigned char> buffer(1 << 16);
  while (true) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // Interrupted reads are retried; a short read just feeds fewer bytes to the hash.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_err(system_error(errno));
    if (n == 0) break;
    sodium.generichash_update(&state, buffer.data(), static_cast<unsigned long long>(n));
  }
  sodium.generichash_final(&state, hash, sizeof hash);
  return {};
}

// Closes the descriptor on every path.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Result<void> verify_minisign_file(const MinisignPublicKey& key, std::string_view signature_file,
                                  const std::string& path) {
  TOLVA_TRY(loaded, sodium_library());
  const SodiumLibrary& sodium = *loaded;
  // The signature file is parsed and matched against the key before the data file is opened.
  TOLVA_TRY(file, read_signature_file(key, signature_file));
  FileDescriptor fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fd.fd < 0) return make_err(system_error(errno));
  // "ED": the file is hashed in 64 KiB pieces, and the signatures are checked over the 64-byte
  // hash.
  if (file.prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    TOLVA_RETURN_IF_ERROR(hash_file(sodium, fd.fd, hash));
    return check_signatures(sodium, key, file, hash, sizeof hash);
  }
  // Ed25519 over the data itself needs all of it at once: the file is mapped,
  // so its pages stay the file's, which the kernel may drop and read again.
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return make_err(system_error(errno));
  const auto size = static_cast<std::size_t>(st.st_size);
  // An empty file is checked as an empty message without mapping it, as mmap refuses a length of
  // zero.
  if (size == 0) return check_signatures(sodium, key, file, nullptr, 0);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.fd, 0);
  if (mapped == MAP_FAILED) return make_err(system_error(errno));
  // The result is held so the mapping is released before it is returned, on success and on
  // failure.
  auto checked =
      check_signatures(sodium, key, file, static_cast<const unsigned char*>(mapped), size);
  ::munmap(mapped, size);
  return checked;
}

Result<void> verify_minisign_base64_file(std::string_view public_key_b64,
                                         std::string_view signature_b64, const std::string& path) {
  // Each input is base64 of a whole file: it is decoded to text first, then parsed as that file's
  // lines.
  TOLVA_TRY(key_text, decode_base64_text(public_key_b64));
  TOLVA_TRY(key, parse_minisign_public_key(key_text));
  TOLVA_TRY(sig_text, decode_base64_text(signature_b64));
  return verify_minisign_file(key, sig_text, path);
}

}  // namespace tolva
