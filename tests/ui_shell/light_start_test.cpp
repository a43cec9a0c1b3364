// The program binary starts without the update check's HTTP client and the
// signature library: the first is loaded when the first check runs, 8 seconds
// after launch, the second when a download is verified.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>

#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

std::string maps_of(qint64 pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  return std::string((std::istreambuf_iterator<char>(maps)), {});
}

TEST(LightStart, TheWindowOpensWithoutTheUpdatersLibraries) {
  const test::TempDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(home.path().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess process;
  process.setProcessEnvironment(env);
  process.start(TOLVA_BINARY, {});
  ASSERT_TRUE(process.waitForStarted(10000));
  // The platform plugin is loaded with the application object, before the
  // window; a second after it the window is open.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (maps_of(process.processId()).find("libqoffscreen") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string maps = maps_of(process.processId());
  EXPECT_EQ(process.state(), QProcess::Running);
  EXPECT_NE(maps.find("libQt6Widgets"), std::string::npos);
  for (const char* library : {"libcurl", "libsodium"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  process.kill();
  process.waitForFinished(5000);
}

}  // namespace
}  // namespace tolva
