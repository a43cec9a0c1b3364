#pragma once
// The release check: the manifest "latest.json" on the update server, read
// into the newer release it offers, and the texts of it that are shown.
//
// Plain blocking code for a worker thread (no Qt, no shared state). The
// errors are the checker's own detailed texts, in English; the UI wraps them
// in translated messages.
//
// Versions and release notes come from the network: whoever shows them must
// show them as plain text, never as markup.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "updater/http.h"
#include "updater/version.h"
#include "util/result.h"
#include "util/text.h"

namespace tolva {

inline constexpr std::string_view update_target = "linux";
inline constexpr std::string_view update_arch = "x86_64";
// update_target and update_arch joined by "-".
inline constexpr std::string_view update_platform_key = "linux-x86_64";

// Build settings (TOLVA_UPDATE_URL, TOLVA_UPDATE_PUBLIC_KEY).
std::string default_update_endpoint();
std::string default_update_public_key();

// A check (the request and the whole manifest) ends within this.
inline constexpr std::chrono::seconds check_time_limit{60};
// The largest manifest that is read.
inline constexpr std::uint64_t manifest_size_limit = std::uint64_t{1} << 20;  // 1 MiB

// A newer release offered by the update server.
struct Update {
  std::string version;               // as shown: shown_version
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
// confirmation in a window of the least height. The direction controls
// (U+202A to U+202E, U+2066 to U+2069) are left out: they would turn the
// text around ("\u202Eevil" shows as "live").
inline constexpr std::size_t shown_notes_chars = 2000;
inline constexpr std::size_t shown_notes_lines = 24;
inline constexpr std::size_t shown_notes_line_chars = kShownChars;
std::string shown_release_notes(std::string_view notes);

// The version as shown: without the direction controls, and at most
// longest_version characters (then ending in "…").
std::string shown_version(std::string_view version);

// The most characters of a failure text that the update card shows; the
// longest error of the checker and the system fits, a quoted piece of a
// hostile manifest does not.
inline constexpr std::size_t shown_error_chars = 300;
// A failure text as shown: without the direction controls and at most
// shown_error_chars characters (then ending in "…").
std::string shown_error(std::string_view text);

// Reads the manifest body; none when its version is not newer than `current`.
// The version and the notes of the Update are those shown (shown_version,
// shown_release_notes).
Result<std::optional<Update>> parse_manifest(std::string_view body, const SemVer& current,
                                             const CheckRequest& request);

// Asks the server whether a newer release exists. Blocks; the error is the
// checker's own text (the UI wraps it in "update.check_failed").
Result<std::optional<Update>> check_for_update(const CheckRequest& request);

}  // namespace tolva
