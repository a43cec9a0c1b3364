#pragma once
// Whole files read and written, and what a folder holds, to show that
// something wrote nothing: every file with its size, its last change and a
// digest of its bytes, short enough to read when it differs.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace tolva::test {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

inline std::map<std::string, std::string> folder_state(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = read_file(e.path());
    out[e.path().filename().string()] =
        std::to_string(bytes.size()) + " bytes, changed " +
        std::to_string(std::filesystem::last_write_time(e.path()).time_since_epoch().count()) +
        ", digest " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return out;
}

}  // namespace tolva::test
