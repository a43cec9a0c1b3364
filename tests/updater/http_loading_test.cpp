// The HTTP client is loaded by the first request, not with the program: a
// process of its own, so that no earlier test has loaded it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/local_server.h"
#include "updater/check.h"
#include "updater/http.h"

namespace tolva::test {
namespace {

bool curl_mapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcurl.so") != std::string::npos) return true;
  return false;
}

TEST(HttpLoading, TheFirstRequestLoadsTheClientAndRequestsWorkAsBefore) {
  ASSERT_FALSE(curl_mapped());
  LocalServer server;
  server.set("/latest.json", Answer(200, "OK", "{}"));
  const BodyLimit limit{manifest_size_limit, "the manifest"};
  auto first =
      http_get(server.url("/latest.json"), {}, "application/json", std::nullopt, {}, limit);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(first->body, "{}");
  EXPECT_TRUE(curl_mapped());
  // Loaded once; the second request uses the same client.
  auto second = http_get(server.url("/missing"), {}, "application/json", std::nullopt, {}, limit);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second->status, 404);
}

}  // namespace
}  // namespace tolva::test
