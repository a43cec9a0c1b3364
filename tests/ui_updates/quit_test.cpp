#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <optional>
#include <string>

#include "support/local_server.h"
#include "ui/updates/updates.h"

// Quitting is for good, so this runs in a test program of its own.
namespace tolva::test {
namespace {

using namespace std::chrono_literals;

TEST(Quitting, AbortsAHungRequest) {
  LocalServer server;
  server.set("/latest.json", Answer{200, "OK", "", true, false});
  UpdatesConfig c;
  c.endpoint = server.url("/latest.json");
  c.executable_path = "/x";
  c.http.low_speed_time = 300s;
  Updates u(c);
  u.check(true);
  // The request has reached the server, which answers nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.seen().size() == 1; }, 5000));
  ASSERT_TRUE(u.checking());
  auto start = std::chrono::steady_clock::now();
  Updates::prepare_for_quit();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !u.checking(); }, 5000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(u.message());
}

// After the test above, when the program is quitting already, or alone.
TEST(Quitting, AnInstallEndedByQuittingIsNoFailureAndPrintsNothing) {
  LocalServer server;
  server.set("/image", Answer{200, "OK", std::string(2000, 'x'), true, true});
  UpdatesConfig c;
  c.executable_path = "/x";
  c.http.low_speed_time = 300s;
  Updates u(c);
  Update offered;
  offered.version = "1.2.0";
  offered.download_url = server.url("/image");
  offered.format = "appimage";
  offered.executable_path = "/x";
  u.apply_check_result(std::optional<Update>(offered), true);
  ::testing::internal::CaptureStderr();
  u.install();
  ASSERT_TRUE(u.installing());
  Updates::prepare_for_quit();
  const bool ended = QTest::qWaitFor([&] { return !u.installing(); }, 5000);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_EQ(err, "");
  EXPECT_FALSE(u.message());
}

}  // namespace
}  // namespace tolva::test

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
