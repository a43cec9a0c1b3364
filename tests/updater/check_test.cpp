/*
 * Tests check_for_update, which fetches a release manifest through the loaded HTTP client table
 * and returns an error, no update, or an Update holding the manifest's fields plus what the
 * request supplied. It also tests the helpers that bound the release notes, version and error text
 * a manifest can put on screen. The Check fixture's request() builds the CheckRequest that tests
 * adjust, serve() sets the answer and runs one check, and failure() expects an error and returns
 * its text. Further tests cover redirects, endpoint placeholders, stalls, trickles, size bounds,
 * hostile manifests, an abort callback, the order of client cleanups and running_image_path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/local_server.h"
#include "updater/check.h"
#include "updater/curl_library.h"

namespace tolva {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::LocalServer;

class Check : public ::testing::Test {
 protected:
  LocalServer server;
  CheckRequest request() {
    CheckRequest r;
    r.endpoint = server.url("/latest.json");
    // The key carries blanks and a line feed; the Update comes back with "KEY", so surrounding
    // whitespace is trimmed.
    r.public_key = "  KEY\n";
    r.executable_path = "/opt/tolva.AppImage";
    r.http.connect_timeout = 2s;
    r.http.low_speed_time = 1s;
    return r;
  }
  // Sets the answer, then runs one fresh check against it.
  Result<std::optional<Update>> serve(int status, std::string body) {
    server.set("/latest.json", Answer{status, status == 200 ? "OK" : "Other", std::move(body)});
    return check_for_update(request());
  }
  // Records a test failure on success and then returns an empty string, so the caller's comparison
  // fails too instead of reading a missing error.
  std::string failure(int status, std::string body) {
    auto r = serve(status, std::move(body));
    EXPECT_FALSE(r.ok());
    return r.ok() ? std::string() : r.error();
  }
};

// One platform entry with an https address; its signature string is passed through unchanged to
// Update.signature.
constexpr const char* kEntry =
    R"({"url":"https://example.invalid/tolva-1.2.0.AppImage","signature":"U0lH","format":"appimage"})";

// The notes hold a JSON escape, so the Update gets a real line feed: the backslash-n inside the
// raw string decodes to "\n". `extra` goes before "platforms" and must end in a comma.
std::string manifest(const std::string& version, const std::string& extra = "") {
  return R"({"version":")" + version +
         R"(","notes":"<b>Fixes</b>\nmore","pub_date":"2026-12-01T10:00:00Z",)" + extra +
         R"("platforms":{"linux-x86_64":)" + kEntry + "}}";
}

// The manifest supplies version, notes, pub_date, address, signature and format, while
// executable_path and the trimmed key come from the request; the request itself carries an Accept:
// application/json header.
TEST_F(Check, ANewerReleaseIsReturnedWithWhatTheCheckWasGiven) {
  auto r = serve(200, manifest("1.2.0"));
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_TRUE(r->has_value());
  const Update& u = **r;
  EXPECT_EQ(u.version, "1.2.0");
  EXPECT_EQ(u.notes, "<b>Fixes</b>\nmore");
  EXPECT_EQ(u.pub_date, "2026-12-01T10:00:00Z");
  EXPECT_EQ(u.download_url, "https://example.invalid/tolva-1.2.0.AppImage");
  EXPECT_EQ(u.signature, "U0lH");
  EXPECT_EQ(u.format, "appimage");
  EXPECT_EQ(u.executable_path, "/opt/tolva.AppImage");
  EXPECT_EQ(u.public_key, "KEY");
  EXPECT_TRUE(u.headers.empty());
  EXPECT_FALSE(u.timeout);
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/latest.json");
  EXPECT_NE(seen[0].head.find("\r\nAccept: application/json"), std::string::npos) << seen[0].head;
}

// The same version, older ones and a pre-release of the same version give no update; a build
// suffix on the same version is treated as newer.
TEST_F(Check, SameOlderAndPreReleaseVersionsAreNotNewer) {
  for (const char* v : {"1.1.0", "1.0.9", "1.1.0-beta.1", "0.9.0"}) {
    auto r = serve(200, manifest(v));
    ASSERT_TRUE(r.ok()) << v << ": " << r.error();
    EXPECT_FALSE(r->has_value()) << v;
  }
  auto build = serve(200, manifest("1.1.0+2"));
  ASSERT_TRUE(build.ok());
  EXPECT_TRUE(build->has_value());
}

TEST_F(Check, StatusesOtherThanSuccess) {
  // A 204 is a successful check with no update, not a failure.
  server.set("/latest.json", Answer{204, "No Content", ""});
  auto none = check_for_update(request());
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_FALSE(none->has_value());
  // Any other non-success status gives one fixed text whatever the body; the 302 here has no
  // Location header, so there is nothing to follow.
  for (int status : {404, 500, 302}) {
    EXPECT_EQ(failure(status, manifest("9.0.0")),
              "Could not fetch a valid release JSON from the remote")
        << status;
  }
}

TEST_F(Check, RedirectsAreFollowed) {
  server.set("/latest.json", Answer{200, "OK", manifest("1.2.0")});
  // The relative Location is resolved against the server, and the check lands on the real
  // manifest.
  server.set("/moved", Answer{302, "Found", "", false, false, "Location: /latest.json\r\n"});
  CheckRequest r = request();
  r.endpoint = server.url("/moved");
  auto result = check_for_update(r);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result->has_value());
}

// The entry's fields may sit at the top level in place of a platforms object; notes and pub_date
// are optional and come back empty.
TEST_F(Check, TopLevelEntryWithoutPlatforms) {
  auto r = serve(
      200,
      R"({"version":"2.0.0","url":"https://h.invalid/a","signature":"S","format":"appimage"})");
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_TRUE(r->has_value());
  EXPECT_EQ((*r)->download_url, "https://h.invalid/a");
  EXPECT_FALSE((*r)->notes);
  EXPECT_FALSE((*r)->pub_date);
}

// Each text starts with the reader's message and ends with its position; the last case shows
// pub_date is validated even for a version that is not newer.
TEST_F(Check, InvalidManifestsGiveTheReadersTextWithItsPosition) {
  struct Case {
    std::string body, starts_with;
  } cases[] = {
      {"{\"version\": \"1.2.0\",\n  oops}", "syntax error"},
      {"", "syntax error"},
      {"[1, 2]", "invalid type"},
      {R"({"notes":"x"})", "missing field `version`"},
      {R"({"version":"1.2"})", "invalid value for `version`"},
      {R"({"version":"2.0.0","signature":"S","format":"appimage"})",
       "the `url` field was not set on the updater response"},
      {R"({"version":"2.0.0","url":"https://h.invalid/a","format":"appimage"})",
       "the `signature` field was not set on the updater response"},
      {R"({"version":"2.0.0","url":"https://h.invalid/a","signature":"S"})",
       "the `format` field was not set on the updater response"},
      {R"({"version":"2.0.0","url":"https://h.invalid/a","signature":"S","format":"deb"})",
       "Unkown updater format, expected one of 'nsis', 'wix', 'app' or 'appimage'"},
      {R"({"version":"2.0.0","url":"not a url","signature":"S","format":"appimage"})",
       "invalid value for `url`"},
      // Not newer, still invalid.
      {R"({"version":"1.0.0","pub_date":"last week","url":"https://h.invalid/a","signature":"S","format":"appimage"})",
       "invalid value for `pub_date`: "},
  };
  for (const auto& c : cases) {
    std::string text = failure(200, c.body);
    EXPECT_EQ(text.rfind(c.starts_with, 0), 0u) << c.body << " -> " << text;
    EXPECT_NE(text.find(" at line "), std::string::npos) << text;
    EXPECT_NE(text.find(" column "), std::string::npos) << text;
  }
  EXPECT_NE(failure(200, "{\"version\": \"1.2.0\",\n  oops}").find(" at line 2 column "),
            std::string::npos);
}

// Each address the download would refuse fails at the check, in either manifest layout. http and
// https are accepted in any letter case, while an http address with no host is refused.
TEST_F(Check, AnAddressTheDownloadWouldNotFetchMakesTheManifestMalformed) {
  auto top_level = [](const std::string& url) {
    return R"({"version":"2.0.0","url":")" + url + R"(","signature":"S","format":"appimage"})";
  };
  auto in_platforms = [](const std::string& key, const std::string& url) {
    return R"({"version":"1.0.0","platforms":{")" + key + R"(":{"url":")" + url +
           R"(","signature":"S","format":"appimage"}}})";
  };
  for (const char* url : {"file:///etc/passwd", "FILE:///etc/passwd", "ftp://h.invalid/a",
                          "data:text/plain,x", "dict://h.invalid/a", "http://"}) {
    SCOPED_TRACE(url);
    for (const std::string& body : {top_level(url), in_platforms("linux-x86_64", url)}) {
      const std::string text = failure(200, body);
      EXPECT_EQ(text.rfind("invalid value for `url`: ", 0), 0u) << text;
      EXPECT_NE(text.find(" at line 1 column "), std::string::npos) << text;
    }
  }
  // What the download fetches, in any case of its scheme.
  for (const char* url : {"https://h.invalid/a", "HTTPS://h.invalid/a", "http://127.0.0.1:9/a"}) {
    auto r = serve(200, top_level(url));
    ASSERT_TRUE(r.ok()) << url << ": " << r.error();
    EXPECT_TRUE(r->has_value());
  }
  // Another platform's address is not this program's to fetch.
  auto other = serve(200, in_platforms("windows-x86_64", "ftp://h.invalid/tolva.exe"));
  ASSERT_TRUE(other.ok()) << other.error();
  EXPECT_FALSE(other->has_value());
}

// A 900,000-digit number, a malformed number token and a 100,000-character key must each give
// under 300 bytes of text, cut with an ellipsis, that still keeps its position.
TEST_F(Check, TheReadersTextOfAHostileManifestIsBoundedAndKeepsItsPosition) {
  const std::string digits(900'000, '9');
  const std::string key(100'000, 'k');
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"a number of 900,000 digits", R"({"x":)" + digits + "}"},
      {"a token of 900,000 digits", R"({"x":-)" + digits + "e}"},
      {"a long platform key", R"({"version":"2.0.0","platforms":{")" + key + R"(":1}})"},
  };
  for (const Case& c : cases) {
    const std::string text = failure(200, c.body);
    EXPECT_LT(text.size(), 300u) << c.what << ": " << text.substr(0, 400);
    EXPECT_NE(text.find("\u2026"), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find(" at line 1 column "), std::string::npos) << c.what << ": " << text;
  }
}

// The platform lookup happens only once the version is found newer: 1.2.0 fails on the missing
// linux-x86_64 entry, while 1.0.0 returns no update.
TEST_F(Check, AMissingPlatformFailsOnlyForANewerRelease) {
  std::string body =
      R"({"version":"%V","platforms":{"windows-x86_64":)" + std::string(kEntry) + "}}";
  auto with = [&](const char* v) {
    std::string b = body;
    b.replace(b.find("%V"), 2, v);
    return b;
  };
  EXPECT_EQ(failure(200, with("1.2.0")),
            "the platform `linux-x86_64` was not found on the response `platforms` object");
  auto older = serve(200, with("1.0.0"));
  ASSERT_TRUE(older.ok()) << older.error();
  EXPECT_FALSE(older->has_value());
}

TEST_F(Check, EndpointPlaceholdersAreFilledIn) {
  server.set("/linux/x86_64/1.1.0/latest.json", Answer{200, "OK", manifest("1.2.0")});
  CheckRequest r = request();
  // {{target}} becomes linux, the percent-encoded {{arch}} becomes x86_64 and {{current_version}}
  // becomes 1.1.0, which gives the served path.
  r.endpoint = server.url("/{{target}}/%7B%7Barch%7D%7D/{{current_version}}/latest.json");
  auto result = check_for_update(r);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_TRUE(result->has_value());
}

// With or without part of the body sent, the 1 s low-speed window ends the stall as an ordinary
// error whose text contains "too slow", well within 10 s.
TEST_F(Check, AStalledServerEndsAsAnOrdinaryFailure) {
  for (bool partial : {false, true}) {
    Answer stalled{200, "OK", manifest("1.2.0"), true, partial};
    server.set("/latest.json", stalled);
    auto start = std::chrono::steady_clock::now();
    auto r = check_for_update(request());
    ASSERT_FALSE(r.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_NE(r.error().find("too slow"), std::string::npos) << r.error();
  }
}

// A byte every 20 ms meets the lowest speed of 1, so only time_limit (500 ms) ends the check, with
// "timed out" in its text.
TEST_F(Check, ATricklingServerEndsAtTheCheckTimeLimit) {
  Answer trickling{200, "OK", manifest("1.2.0")};
  trickling.trickle = 20ms;
  server.set("/latest.json", trickling);
  CheckRequest r = request();
  r.http.low_speed_bytes = 1;  // fast enough for any lowest speed
  r.time_limit = 500ms;
  auto start = std::chrono::steady_clock::now();
  auto result = check_for_update(r);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("timed out"), std::string::npos) << result.error();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_EQ(CheckRequest().time_limit, check_time_limit);
}

// A manifest over size_limit is refused whether its length is announced or not, and the message
// names the limit in bytes.
TEST_F(Check, AManifestOverTheBoundIsRefused) {
  const std::string body = manifest("1.2.0");
  ASSERT_GT(body.size(), 100u);
  Answer unannounced{200, "OK", body};
  unannounced.no_length = true;
  for (const Answer& answer : {Answer{200, "OK", body}, unannounced}) {
    server.set("/latest.json", answer);
    CheckRequest r = request();
    r.size_limit = 100;
    auto result = check_for_update(r);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "the release manifest is larger than 100 bytes");
  }
  // The fixed bound, announced and then silent.
  Answer announced{200, "OK", "{}", true, true};
  announced.announced_length = manifest_size_limit + 1;
  server.set("/latest.json", announced);
  auto result = check_for_update(request());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "the release manifest is larger than 1 MiB");  // not the stall's
  // A status other than success is reported as such, whatever it announces.
  Answer missing = announced;
  missing.status = 404;
  server.set("/latest.json", missing);
  auto status = check_for_update(request());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Could not fetch a valid release JSON from the remote");
}

// Notes of 300,000 escaped line breaks, or a single million-character word, come back cut to the
// character and line bounds and end with the ellipsis, which is why three bytes are allowed beyond
// shown_notes_chars.
TEST_F(Check, AHostileManifestGivesBoundedNotesAndNoVersionOfAMegabyte) {
  auto with_notes = [](const std::string& notes) {
    return R"({"version":"1.2.0","notes":")" + notes + R"(","platforms":{"linux-x86_64":)" +
           kEntry + "}}";
  };
  std::string lines;
  for (int i = 0; i < 300'000; ++i) lines += "x\\n";
  const std::string word(1'000'000, 'w');
  for (const std::string& notes : {lines, word}) {
    auto r = serve(200, with_notes(notes));
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_TRUE(r->has_value());
    const std::string& shown = (*r)->notes.value();
    EXPECT_LE(shown.size(), shown_notes_chars + 3);
    EXPECT_LE(std::count(shown.begin(), shown.end(), '\n') + 1,
              static_cast<std::ptrdiff_t>(shown_notes_lines));
    EXPECT_TRUE(shown.ends_with("\u2026"));
  }
  // The version would be a megabyte of letters on a button: malformed.
  const std::string version = "1.2.0-" + std::string(1'000'000, 'v');
  ASSERT_LT(version.size(), manifest_size_limit);
  // "1.2.0-" plus longest_version - 5 letters is one character over longest_version and is
  // refused, as is a megabyte-long version; with one letter fewer it is exactly longest_version
  // and accepted.
  for (const std::string& v : {version, "1.2.0-" + std::string(longest_version - 5, 'v')}) {
    std::string text = failure(200, manifest(v));
    EXPECT_EQ(text.rfind("invalid value for `version`: longer than 32 characters", 0), 0u) << text;
    EXPECT_NE(text.find(" at line "), std::string::npos) << text;
  }
  auto longest = serve(200, manifest("1.2.0-" + std::string(longest_version - 6, 'v')));
  ASSERT_TRUE(longest.ok()) << longest.error();
  EXPECT_TRUE(longest->has_value());
}

// Exercises shown_release_notes at its bounds. Notes within the bounds come back as they are,
// including blank lines. Extra lines with text, or a line longer than shown_notes_line_chars, cut
// with an ellipsis, while trailing blanks or blank lines are dropped with no ellipsis. Every
// Unicode line break and a lone carriage return count as a break, a carriage return and line feed
// count as one, and the bounds count characters, not bytes.
TEST(ReleaseNotes, AreShownUpToTheirBoundsEndingInAnEllipsisWhereCut) {
  const std::string e = "\u2026";
  auto repeat = [](const std::string& piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::string most_lines = repeat("line\n", shown_notes_lines - 1) + "line";
  // Lines of 99 characters and a line feed, as many as the most characters
  // allow, fewer than the most lines.
  auto hundred = [&](const std::string& c) { return repeat(c, 99) + "\n"; };
  // Each hundred is 100 characters, so this many fill the character bound; the assertion makes
  // sure the line bound is not what cuts.
  const std::size_t hundreds = shown_notes_chars / 100;
  ASSERT_LT(hundreds, shown_notes_lines);
  const std::string long_line(shown_notes_line_chars, 'x');
  struct Case {
    const char* what;
    std::string notes, shown;
  } cases[] = {
      {"short, blank lines kept", "\n\nFixes\n  \n", "\n\nFixes\n  \n"},
      {"empty", "", ""},
      {"the most lines", most_lines, most_lines},
      {"a line more", most_lines + "\nmore", most_lines + e},
      {"only blank lines more", most_lines + "\n \n\n", most_lines},
      {"the longest line", long_line + "\nnext", long_line + "\nnext"},
      {"a longer line, then the next", long_line + "yz\nnext", long_line + e + "\nnext"},
      {"a line longer by blanks", long_line + "   \nnext", long_line + "\nnext"},
      // Five line breaks a piece: the 24th line ends after "d".
      {"other line breaks", repeat("a\u2028b\u2029c\vd\fe\u0085", 10),
       repeat("a\u2028b\u2029c\vd\fe\u0085", 4) + "a\u2028b\u2029c\vd" + e},
      // The dialog's text breaks a line at a carriage return too; before a
      // line feed the two are one break.
      {"carriage returns", repeat("line\r", shown_notes_lines + 5),
       repeat("line\r", shown_notes_lines - 1) + "line" + e},
      {"carriage returns and line feeds", repeat("line\r\n", shown_notes_lines - 1) + "line",
       repeat("line\r\n", shown_notes_lines - 1) + "line"},
      {"characters, not bytes", repeat(hundred("\u00e9"), hundreds - 1) + repeat("\u00e9", 99),
       repeat(hundred("\u00e9"), hundreds - 1) + repeat("\u00e9", 99)},
      {"the most characters", repeat(hundred("a"), hundreds) + "more",
       repeat(hundred("a"), hundreds) + e},
  };
  for (const Case& c : cases) EXPECT_EQ(shown_release_notes(c.notes), c.shown) << c.what;
}

// Direction controls are removed before any length is counted, while other marks stay.
// shown_version cuts at longest_version and shown_error at shown_error_chars, each adding an
// ellipsis only when something was cut.
TEST(ShownTexts, DirectionControlsAreLeftOutAndFailuresBounded) {
  // U+202A to U+202E and U+2066 to U+2069 would turn what follows around.
  const std::string e = "\u2026";
  const std::string very_long(shown_error_chars + 50, 'x');
  struct Case {
    const char* what;
    std::string (*shown)(std::string_view);
    std::string given, expected;
  } cases[] = {
      {"notes, an override", shown_release_notes, "\u202eevil\u202c", "evil"},
      {"notes, every control", shown_release_notes,
       "a\u202ab\u202bc\u202cd\u202de\u202ef\u2066g\u2067h\u2068i\u2069j", "abcdefghij"},
      {"notes, other marks kept", shown_release_notes, "a\u200eb\u200fc\u2065d\u2029e",
       "a\u200eb\u200fc\u2065d\u2029e"},
      {"notes, controls take no room", shown_release_notes,
       std::string(shown_notes_line_chars, 'x') + "\u202e\u2066\nnext",
       std::string(shown_notes_line_chars, 'x') + "\nnext"},
      {"version", shown_version, "1.2.0\u2067-rc\u2069", "1.2.0-rc"},
      {"version, long", shown_version, std::string(longest_version + 1, 'v'),
       std::string(longest_version, 'v') + e},
      {"error", shown_error, "bad \u202etoken\u202c", "bad token"},
      {"error, long", shown_error, very_long, std::string(shown_error_chars, 'x') + e},
      {"error, at the bound", shown_error, std::string(shown_error_chars, 'x'),
       std::string(shown_error_chars, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown(c.given), c.expected) << c.what;
}

// With a 60 s low-speed window, only the aborted callback, which turns true after 200 ms, can end
// the stalled request within 10 s.
TEST_F(Check, AnAbortEndsTheRequest) {
  server.set("/latest.json", Answer{200, "OK", "", true, false});
  CheckRequest r = request();
  r.http.low_speed_time = 60s;
  auto start = std::chrono::steady_clock::now();
  r.http.aborted = [start] { return std::chrono::steady_clock::now() - start > 200ms; };
  auto result = check_for_update(r);
  ASSERT_FALSE(result.ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

// The cleanups of the HTTP client in the order they happen, seen through the
// loaded library's table.
std::vector<std::string>* cleanups = nullptr;
// The real entries are saved here so the wrappers can forward to them and the test can put them
// back.
void (*real_easy_cleanup)(CURL*) = nullptr;
void (*real_slist_free_all)(curl_slist*) = nullptr;
void easy_cleanup_seen(CURL* c) {
  cleanups->push_back("handle");
  real_easy_cleanup(c);
}
void slist_free_all_seen(curl_slist* l) {
  cleanups->push_back("headers");
  real_slist_free_all(l);
}

TEST_F(Check, TheClientIsCleanedUpBeforeWhatItPointsAt) {
  // The handle may use its header list (and its error buffer) until its
  // cleanup, so neither may go first.
  auto loaded = curl_library();
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  // The loaded table is returned as const, so it is cast to swap in the recording wrappers for a
  // single check.
  auto& table = const_cast<CurlLibrary&>(**loaded);
  std::vector<std::string> seen;
  cleanups = &seen;
  real_easy_cleanup = std::exchange(table.easy_cleanup, &easy_cleanup_seen);
  real_slist_free_all = std::exchange(table.slist_free_all, &slist_free_all_seen);
  auto r = serve(200, manifest("1.2.0"));
  // The real entries are restored before any assertion, so a failing ASSERT cannot leave the
  // wrappers installed for later tests.
  table.easy_cleanup = real_easy_cleanup;
  table.slist_free_all = real_slist_free_all;
  cleanups = nullptr;
  ASSERT_TRUE(r.ok()) << r.error();
  // The handle must be cleaned up before its header list is freed.
  EXPECT_EQ(seen, (std::vector<std::string>{"handle", "headers"}));
}

// The port belonged to a server that has already closed, so the connection is refused and the
// client's own text must come back as a non-empty error.
TEST(CheckWithoutServer, ARefusedConnectionGivesTheClientsText) {
  int port;
  {
    LocalServer closed;
    port = closed.port();
  }
  CheckRequest r;
  r.endpoint = "http://127.0.0.1:" + std::to_string(port) + "/latest.json";
  r.executable_path = "/x";
  auto result = check_for_update(r);
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(result.error().empty());
}

// With APPIMAGE unset, the result is the canonical path of /proc/self/exe; once it is set, its
// value wins as given. The old value is restored afterwards.
TEST(RunningImage, AppImageWinsOverTheOwnExecutable) {
  const char* old = std::getenv("APPIMAGE");
  std::string saved = old ? old : "";
  unsetenv("APPIMAGE");
  auto own = running_image_path();
  ASSERT_TRUE(own.ok());
  EXPECT_EQ(*own, std::filesystem::canonical("/proc/self/exe").string());
  setenv("APPIMAGE", "/somewhere/tolva.AppImage", 1);
  EXPECT_EQ(*running_image_path(), "/somewhere/tolva.AppImage");
  if (old)
    setenv("APPIMAGE", saved.c_str(), 1);
  else
    unsetenv("APPIMAGE");
}

}  // namespace
}  // namespace tolva
