#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>

namespace tolva::test {

class TempDir {
 public:
  // "tolva-test-XXXXXX" under `base`; throws when it cannot be made, so that
  // no test ever works on a path it did not make.
  explicit TempDir(const std::filesystem::path& base = std::filesystem::temp_directory_path());
  // Gives the owner back every right on the folder first, so that a test that
  // locked it down cannot leave it behind.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tolva::test
