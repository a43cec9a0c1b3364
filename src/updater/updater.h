#pragma once
// Self-update of the application image: the release manifest check, minisign
// verification, the download and the swap of the image, and the restart.
//
// Everything here is plain blocking code for a worker thread (no Qt, no
// shared state). The texts that come back are the updater's own detailed
// error texts, in English; the UI wraps them in translated messages.
//
// Versions and release notes come from the network: whoever shows them must
// show them as plain text, never as markup.
#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/result.h"
#include "util/text.h"

namespace tolva {

// The running version.
inline constexpr std::string_view app_version = "1.1.0";
inline constexpr std::string_view update_target = "linux";
inline constexpr std::string_view update_arch = "x86_64";
// update_target and update_arch joined by "-".
inline constexpr std::string_view update_platform_key = "linux-x86_64";
// Product token sent as User-Agent.
inline constexpr std::string_view updater_user_agent = "tolva-updater/1.1.0";

// Build settings (TOLVA_UPDATE_URL, TOLVA_UPDATE_PUBLIC_KEY).
std::string default_update_endpoint();
std::string default_update_public_key();

// ---- Semantic versions ------------------------------------------------------

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;    // dot-separated pre-release identifiers
  std::vector<std::string> build;  // dot-separated build identifiers
};

// Strict major.minor.patch[-pre][+build]; the error says what is wrong.
Result<SemVer> parse_semver(std::string_view text);
// Precedence of major, minor, patch, then pre-release (none ranks above any),
// then build metadata (none ranks below any).
std::strong_ordering compare_semver(const SemVer& a, const SemVer& b);

// RFC 3339 date and time ("2026-12-15T03:00:00Z", "…+01:00", fractions).
Result<void> check_rfc3339(std::string_view text);

// ---- HTTP -------------------------------------------------------------------

using Headers = std::vector<std::pair<std::string, std::string>>;

// Limits of the update transfers; tests give shorter ones.
// A check (the request and the whole manifest) ends within this.
inline constexpr std::chrono::seconds check_time_limit{60};
// A download fails when less than this many bytes a second arrive for
// download_slow_time: a trickling server ends like a broken one.
inline constexpr long download_min_speed = 4096;
inline constexpr std::chrono::seconds download_slow_time{60};
// The largest manifest and application image that are read.
inline constexpr std::uint64_t manifest_size_limit = std::uint64_t{1} << 20;  // 1 MiB
inline constexpr std::uint64_t image_size_limit = std::uint64_t{512} << 20;   // 512 MiB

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

// "Not Found" for 404; "<unknown status code>" for numbers without a phrase.
std::string_view http_reason_phrase(long status);

// ---- Release check ----------------------------------------------------------

// A newer release offered by the update server.
struct Update {
  std::string version;
  std::optional<std::string> notes;  // as shown: shown_release_notes
  std::optional<std::string> pub_date;
  std::string download_url;
  std::string signature;  // base64 of the .minisig file
  std::string format;     // "nsis", "wix", "app" or "appimage"
  Headers headers;
  std::optional<std::chrono::milliseconds> timeout;
  std::string executable_path;  // the image the install replaces
  std::string public_key;       // base64 of the minisign public-key file
};

// The image the program runs from: APPIMAGE when set, else the program's own
// canonical executable path (read once, at the first call).
Result<std::string> running_image_path();

struct CheckRequest {
  std::string endpoint;  // may hold {{current_version}}, {{target}}, {{arch}}
  std::string public_key;
  std::string current_version{app_version};
  std::string executable_path;  // empty: running_image_path()
  HttpOptions http;
  std::chrono::milliseconds time_limit{check_time_limit};
  std::uint64_t size_limit = manifest_size_limit;
};

// The longest version a manifest may give; a longer one is malformed. It is
// shown on the install button and beside the running version, in every
// language, which longer ones would not fit.
inline constexpr std::size_t longest_version = 32;

// What of the release notes is shown: at most shown_notes_lines lines and
// shown_notes_chars characters, no line longer than shown_notes_line_chars.
// A cut line, and a cut text, end in "…", unless what is cut off is only
// white space. The notes come from an unsigned manifest: laid out whole, a
// few hundred kilobytes of them would stall the window; these still fit the
// confirmation in a window of the least height.
inline constexpr std::size_t shown_notes_chars = 2000;
inline constexpr std::size_t shown_notes_lines = 24;
inline constexpr std::size_t shown_notes_line_chars = kShownChars;
std::string shown_release_notes(std::string_view notes);

// Reads the manifest body; none when its version is not newer than `current`.
// The notes of the Update are those shown (shown_release_notes).
Result<std::optional<Update>> parse_manifest(std::string_view body, const SemVer& current,
                                             const CheckRequest& request);

// Asks the server whether a newer release exists. Blocks; the error is the
// checker's own text (the UI wraps it in "update.check_failed").
Result<std::optional<Update>> check_for_update(const CheckRequest& request);

// ---- minisign ---------------------------------------------------------------

struct MinisignPublicKey {
  std::uint8_t key_id[8];
  std::uint8_t key[32];
};

// `text` is the public-key file (comment line and key line).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);
// `signature_file` is the whole .minisig text. Checks the algorithm ("Ed" over
// the data, "ED" over its BLAKE2b-512 hash), the key id, the signature and the
// global signature over the trusted comment, for the data in the file at
// `path`: hashed piece by piece for "ED"; an "Ed" signature covers the data
// itself, so the file is mapped whole then.
Result<void> verify_minisign_file(const MinisignPublicKey& key, std::string_view signature_file,
                                  const std::string& path);
// The same with both given as base64 of the files, as the manifest and the
// build carry them.
Result<void> verify_minisign_base64_file(std::string_view public_key_b64,
                                         std::string_view signature_b64, const std::string& path);

// ---- Install ----------------------------------------------------------------

struct InstallOptions {
  HttpOptions http;
  // A larger image is refused while it downloads.
  std::uint64_t size_limit = image_size_limit;
  // Held while the image is swapped, so that quitting can wait for a swap to
  // end and no swap starts once http.aborted() is true.
  std::mutex* swap_lock = nullptr;
};

// Downloads the new image into a temporary folder (never whole into
// memory), verifies it from there and puts it in the place of the old one.
// On failure the running image is as it was (or put back from its backup),
// and the temporary folders are gone.
Result<void> install_update(const Update& update, const InstallOptions& options);

// The new image to start: APPIMAGE when set, else where it was written.
std::string restart_path(const Update& update);
// Whether `path` can be started by the restart command (checked before the
// program begins to quit); the error is the system's text.
Result<void> check_restart_possible(const std::string& path);
// Starts sh -c 'sleep 1; exec "$0"' <path> without waiting for it.
Result<void> spawn_restart(const std::string& path);

}  // namespace tolva
