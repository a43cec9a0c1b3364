/*
 * Tests minisign signature checking against keys and signatures made by the minisign program
 * itself. The fixture makes two key pairs and a small file, and `verify` writes the bytes to be
 * checked to a file of their own, so a signature made over `file` can be tried against other
 * bytes. The cases cover both signing algorithms, changed data, the wrong key, a missing file, and
 * malformed signature and key texts. They also cover input that is not base64 or not UTF-8, and
 * the key and endpoint the build carries. `decode` and `lines_of` take a signature file apart so
 * that tests can rebuild it with one line changed.
 */
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/minisign_key.h"
#include "support/temp_dir.h"
#include "updater/check.h"
#include "updater/minisign.h"

namespace tolva::test {
namespace {

namespace fs = std::filesystem;

class Minisign : public ::testing::Test {
 protected:
  TempDir dir;
  MinisignKey key{dir.path(), "release"};
  MinisignKey other{dir.path(), "other"};
  fs::path file = dir.path() / "image";
  // The length of 13 keeps the NUL byte and the two bytes after it: "new image\n" is 10 characters
  // plus 3 bytes, where a plain literal would end at the NUL.
  std::string data = std::string("new image\n\x00\x01\xff", 13);
  void SetUp() override { write_file(file, data); }
  // Verifies `bytes` as the install does: from a file, with both texts in base64.
  Result<void> verify(std::string_view public_b64, std::string_view signature_b64,
                      const std::string& bytes) {
    // Every call overwrites the same file, so only the bytes passed in are checked, never `file`
    // itself.
    const fs::path checked = dir.path() / "checked";
    write_file(checked, bytes);
    return verify_minisign_base64_file(public_b64, signature_b64, checked.string());
  }
};

TEST_F(Minisign, AcceptsBothAlgorithmsOfTheMinisignProgram) {
  // True gives the legacy "Ed" signature over the data itself; false gives "ED", over its BLAKE2b
  // hash.
  for (bool legacy : {true, false}) {
    std::string sig = key.sign_b64(file, legacy);
    EXPECT_TRUE(verify(key.public_b64(), sig, data).ok()) << legacy;
  }
}

TEST_F(Minisign, RejectsChangedDataAndOtherKeys) {
  for (bool legacy : {true, false}) {
    std::string sig = key.sign_b64(file, legacy);
    auto changed = verify(key.public_b64(), sig, data + "x");
    ASSERT_FALSE(changed.ok());
    EXPECT_EQ(changed.error(), "The signature verification failed");
    auto wrong = verify(other.public_b64(), sig, data);
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error(),
              "The signature was created with a different key than the one provided");
  }
}

TEST_F(Minisign, VerifiesFromAFileWithEitherAlgorithm) {
  // More than one piece of the hashing read, and nothing at all.
  fs::path big = dir.path() / "big";
  // At 300 000 bytes, the hashed read must take more than one piece; the varying pattern means
  // that flipping a bit in the middle really changes the content.
  std::string big_data(300'000, '\0');
  for (std::size_t i = 0; i < big_data.size(); ++i)
    big_data[i] = static_cast<char>(i * 7 + i / 251);
  write_file(big, big_data);
  fs::path empty = dir.path() / "empty";
  write_file(empty, "");
  fs::path changed = dir.path() / "changed";
  for (bool legacy : {true, false}) {
    SCOPED_TRACE(legacy);
    for (const fs::path& signed_file : {file, big, empty}) {
      SCOPED_TRACE(signed_file.filename().string());
      std::string sig = key.sign_b64(signed_file, legacy);
      auto r = verify_minisign_base64_file(key.public_b64(), sig, signed_file.string());
      EXPECT_TRUE(r.ok()) << r.error();
      std::string altered = read_file(signed_file);
      // An empty file has no byte to flip, so it becomes "x"; otherwise the low bit of the middle
      // byte flips, e.g. index 6 of the 13-byte `data`.
      if (altered.empty())
        altered = "x";
      else
        altered[altered.size() / 2] ^= 1;
      write_file(changed, altered);
      auto bad = verify_minisign_base64_file(key.public_b64(), sig, changed.string());
      ASSERT_FALSE(bad.ok());
      EXPECT_EQ(bad.error(), "The signature verification failed");
      auto wrong = verify_minisign_base64_file(other.public_b64(), sig, signed_file.string());
      ASSERT_FALSE(wrong.ok());
      EXPECT_EQ(wrong.error(),
                "The signature was created with a different key than the one provided");
    }
    // A valid signature for a path that does not exist fails with the system's text for the
    // missing file, not with a signature error.
    auto missing = verify_minisign_base64_file(key.public_b64(), key.sign_b64(file, legacy),
                                               (dir.path() / "gone").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No such file or directory");
  }
}

// Lines of a decoded signature file.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) out.push_back(line);
  return out;
}

std::string decode(const std::string& b64) {
  // The decoded form is never longer than the base64 text, so this buffer is large enough; it is
  // then cut to the length written.
  std::string out(b64.size(), '\0');
  size_t len = 0;
  sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), b64.data(),
                    b64.size(), nullptr, &len, nullptr, sodium_base64_VARIANT_ORIGINAL);
  out.resize(len);
  return out;
}

TEST_F(Minisign, TheTrustedCommentIsCoveredByTheGlobalSignature) {
  auto lines = lines_of(decode(key.sign_b64(file, false)));
  // A minisign signature file has four lines: untrusted comment, signature, trusted comment,
  // global signature. Only the third is swapped here, so the check must fail on the global
  // signature.
  ASSERT_EQ(lines.size(), 4u);
  lines[2] = "trusted comment: something else";
  std::string forged = lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n";
  auto r = verify(key.public_b64(), base64(forged), data);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "The signature verification failed");
}

TEST_F(Minisign, MalformedFilesGiveTheirTexts) {
  auto lines = lines_of(decode(key.sign_b64(file, false)));
  // The first two bytes of the decoded signature line name the algorithm; "Xy" replaces them and
  // keeps the rest.
  std::string sig_line = decode(lines[1]);
  std::string bad_alg = "Xy" + sig_line.substr(2);
  // The cases, in order: a one-line file; a signature line that decodes too short; a trusted
  // comment without its prefix; an unknown algorithm; a key file with no key line; a key line one
  // byte short (41 of 42); and a key of full length with an unsupported algorithm.
  struct Case {
    std::string key_b64, sig_file, expected;
  } cases[] = {
      {key.public_b64(), "just one line", "Invalid encoding in minisign data"},
      {key.public_b64(), lines[0] + "\n" + base64("short") + "\n" + lines[2] + "\n" + lines[3],
       "Invalid encoding in minisign data"},
      {key.public_b64(), lines[0] + "\n" + lines[1] + "\nno prefix\n" + lines[3],
       "Invalid encoding in minisign data"},
      {key.public_b64(), lines[0] + "\n" + base64(bad_alg) + "\n" + lines[2] + "\n" + lines[3],
       "Unexpected signature algorithm"},
      {base64("untrusted comment: x\n"),
       lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3],
       "Invalid encoding in minisign data"},
      {base64("untrusted comment: x\n" + base64(std::string(41, 'E')) + "\n"),
       lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3],
       "Invalid encoding in minisign data"},
      {base64("untrusted comment: x\n" + base64("Xd" + std::string(40, 'a')) + "\n"),
       lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3],
       "This signature algorithm is not supported by this implementation"},
  };
  for (const auto& c : cases) {
    // The whole signature file goes in as base64, as the install receives it.
    auto r = verify(c.key_b64, base64(c.sig_file), data);
    ASSERT_FALSE(r.ok()) << c.sig_file;
    EXPECT_EQ(r.error(), c.expected) << c.sig_file;
  }
  // Carriage returns before line feeds are allowed.
  std::string crlf = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n";
  EXPECT_TRUE(verify(key.public_b64(), base64(crlf), data).ok());
}

TEST_F(Minisign, TextThatIsNotBase64OrNotUtf8IsRefused) {
  std::string sig = key.sign_b64(file, false);
  auto not_b64 = verify(key.public_b64(), "not base64!", data);
  ASSERT_FALSE(not_b64.ok());
  EXPECT_NE(not_b64.error().find("base64"), std::string::npos);
  // These bytes are not valid UTF-8, so the key text fails after base64 decoding. The error must
  // quote the base64 text that was given.
  std::string binary = base64("\xff\xfe\xfd");
  auto not_utf8 = verify(binary, sig, data);
  ASSERT_FALSE(not_utf8.ok());
  EXPECT_NE(not_utf8.error().find("\"" + binary + "\""), std::string::npos) << not_utf8.error();
}

TEST(BuildSettings, TheDefaultKeyIsAMinisignPublicKeyOf152Characters) {
  // The build's default key must decode and parse as a public-key file, and its endpoint must be
  // HTTPS and name latest.json.
  std::string key = default_update_public_key();
  EXPECT_EQ(key.size(), 152u);
  std::string text = decode(key);
  auto parsed = parse_minisign_public_key(text);
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error());
  EXPECT_EQ(default_update_endpoint().rfind("https://", 0), 0u);
  EXPECT_NE(default_update_endpoint().find("/latest.json"), std::string::npos);
}

}  // namespace
}  // namespace tolva::test
