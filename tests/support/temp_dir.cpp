/*
 * Makes a uniquely named folder with mkdtemp and removes it recursively in the destructor, after
 * giving the owner full rights back.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace tolva::test {

TempDir::TempDir(const std::filesystem::path& base) {
  std::string pattern = (base / "tolva-test-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a folder in " + base.string());
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overloads report errors instead of throwing, so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tolva::test
