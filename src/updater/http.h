#pragma once
// Blocking HTTP GET for the manifest and the image download (libcurl, loaded
// by the first request), for a worker thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/result.h"

namespace tolva {

// Product token sent as User-Agent.
inline constexpr std::string_view updater_user_agent = "tolva-updater/1.1.0";

using Headers = std::vector<std::pair<std::string, std::string>>;

// A download fails when less than this many bytes a second arrive for
// download_slow_time: a trickling server ends like a broken one.
inline constexpr long download_min_speed = 4096;
inline constexpr std::chrono::seconds download_slow_time{60};

// How long a request may take before it ends as an ordinary failure.
struct HttpOptions {
  std::chrono::milliseconds connect_timeout{30'000};
  // Abort when fewer than low_speed_bytes per second arrive for low_speed_time.
  long low_speed_bytes = download_min_speed;
  std::chrono::seconds low_speed_time{download_slow_time};
  // Polled while a transfer runs (at least once a second); true aborts it.
  std::function<bool()> aborted;
};

// The most a response body may hold, and what it is called in the error
// ("the release manifest is larger than 1 MiB").
struct BodyLimit {
  std::uint64_t bytes;
  std::string_view name;
};

// Takes the body piece by piece as it arrives; an error ends the transfer
// with that error.
using BodySink = std::function<Result<void>(std::string_view piece)>;

// GET over http or https (redirects followed), with Accept: `accept` and the
// updater's User-Agent unless `headers` hold their own, and `timeout` as the
// limit of the whole request when given. The body of a response with a
// status of 200 to 299 goes to `sink`; other bodies are not read. A body
// announced (Content-Length) or found to be larger than the limit ends the
// transfer with "<name> is larger than <limit>", and no more than the limit
// reaches the sink. Fails with the HTTP client's error text when the request
// cannot be made or is cut off; the result is the status.
Result<long> http_get_to(const std::string& url, const Headers& headers, std::string_view accept,
                         std::optional<std::chrono::milliseconds> timeout,
                         const HttpOptions& options, const BodyLimit& limit, const BodySink& sink);

struct HttpResponse {
  long status = 0;
  std::string body;
};

// The same with the body kept in memory, so only for small bounded bodies.
Result<HttpResponse> http_get(const std::string& url, const Headers& headers,
                              std::string_view accept,
                              std::optional<std::chrono::milliseconds> timeout,
                              const HttpOptions& options, const BodyLimit& limit);

// Whether http_get_to would fetch `url`: an absolute http or https address
// that the HTTP client can read. The error says what is wrong.
Result<void> check_fetchable_url(const std::string& url);

// "Not Found" for 404; "<unknown status code>" for numbers without a phrase.
std::string_view http_reason_phrase(long status);

}  // namespace tolva
