// The release manifest "latest.json": request, statuses and keys.

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "updater/check.h"
#include "updater/curl_library.h"
#include "util/text.h"

namespace tolva {

namespace {

using nlohmann::json;

// " at line L column C" for a 1-based byte position in `text`.
std::string position_suffix(std::string_view text, std::size_t byte) {
  if (byte > text.size()) byte = text.size();
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// The most characters of the JSON reader's own text that are kept: it
// quotes what it read, which may be all of a hostile manifest, and the
// position after it must stay in a shown failure.
constexpr std::size_t kReaderTextChars = 160;
// The most characters of a key of the manifest quoted in an error.
constexpr std::size_t kQuotedKeyChars = 40;

// Errors about the content point at the end of the document, where the
// reader has seen all of it.
std::string at_end(std::string_view text, std::string message) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\n' || text[end - 1] == '\r' ||
                     text[end - 1] == '\t'))
    --end;
  return message + position_suffix(text, end);
}

// nlohmann's "[json.exception.parse_error.101] parse error at line 1, column
// 3: syntax error …" -> "syntax error …".
std::string parse_error_text(const json::parse_error& e) {
  std::string what = e.what();
  std::size_t col = what.find("column ");
  std::size_t colon = col == std::string::npos ? std::string::npos : what.find(": ", col);
  if (colon != std::string::npos) return what.substr(colon + 2);
  std::size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
}

std::string fill_endpoint(std::string endpoint, std::string_view version) {
  for (const char* open : {"%7B%7B", "%7b%7b"}) {
    for (const char* close : {"%7D%7D", "%7d%7d"}) {
      replace_all(endpoint, std::string(open) + "current_version" + close, version);
      replace_all(endpoint, std::string(open) + "target" + close, update_target);
      replace_all(endpoint, std::string(open) + "arch" + close, update_arch);
    }
  }
  replace_all(endpoint, "{{current_version}}", version);
  replace_all(endpoint, "{{target}}", update_target);
  replace_all(endpoint, "{{arch}}", update_arch);
  return endpoint;
}

Result<void> check_absolute_url(const std::string& url) {
  TOLVA_TRY(loaded, curl_library());
  const CurlLibrary& lib = *loaded;
  CURLU* h = lib.url();
  if (!h) return make_err(std::string("out of memory"));
  CURLUcode rc = lib.url_set(h, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  lib.url_cleanup(h);
  if (rc != CURLUE_OK)
    return make_err(std::string("invalid value for `url`: ") + lib.url_strerror(rc));
  return {};
}

struct Entry {
  std::string url, signature, format;
};

// An entry of `platforms`, or the top level of a manifest without it. The
// address of the entry this program would install (`installed`) must be one
// the download fetches: another would fail only at the install.
Result<Entry> read_entry(const json& object, bool top_level, bool installed) {
  Entry entry;
  auto field = [&](const char* name, std::string& out) -> Result<void> {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
      if (top_level)
        return make_err("the `" + std::string(name) +
                        "` field was not set on the updater response");
      return make_err("missing field `" + std::string(name) + "`");
    }
    if (!it->is_string())
      return make_err("invalid type: expected a string for `" + std::string(name) + "`");
    out = it->get<std::string>();
    return {};
  };
  TOLVA_RETURN_IF_ERROR(field("url", entry.url));
  TOLVA_RETURN_IF_ERROR(check_absolute_url(entry.url));
  if (installed) {
    if (auto fetched = check_fetchable_url(entry.url); !fetched)
      return make_err("invalid value for `url`: " + fetched.error());
  }
  TOLVA_RETURN_IF_ERROR(field("signature", entry.signature));
  TOLVA_RETURN_IF_ERROR(field("format", entry.format));
  if (entry.format != "nsis" && entry.format != "wix" && entry.format != "app" &&
      entry.format != "appimage")
    return make_err(
        std::string("Unkown updater format, expected one of 'nsis', 'wix', 'app' or 'appimage'"));
  return entry;
}

Result<std::optional<std::string>> optional_string(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string())
    return make_err("invalid type: expected a string for `" + std::string(name) + "`");
  return std::optional<std::string>(it->get<std::string>());
}

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the line break at i, or 0: a line feed, a carriage return
// (one break with a line feed after it), a vertical tab, a form feed, NEL,
// and the line and paragraph separators all end a shown line.
std::size_t line_break_at(std::string_view text, std::size_t i) {
  const char c = text[i];
  if (c == '\r') return text.substr(i, 2) == "\r\n" ? 2 : 1;
  if (c == '\n' || c == '\v' || c == '\f') return 1;
  for (std::string_view mark : {"\u0085", "\u2028", "\u2029"})
    if (text.substr(i, mark.size()) == mark) return mark.size();
  return 0;
}

// The length of the direction control at i (U+202A to U+202E, U+2066 to
// U+2069), or 0.
std::size_t direction_control_at(std::string_view text, std::size_t i) {
  if (text.size() - i < 3 || text[i] != '\xE2') return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const auto third = static_cast<unsigned char>(text[i + 2]);
  if (second == 0x80 && third >= 0xAA && third <= 0xAE) return 3;
  if (second == 0x81 && third >= 0xA6 && third <= 0xA9) return 3;
  return 0;
}

std::string without_direction_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (std::size_t n = direction_control_at(text, i)) {
      i += n;
      continue;
    }
    out += text[i++];
  }
  return out;
}

}  // namespace

std::string shown_version(std::string_view version) {
  return shown_prefix(without_direction_controls(version), longest_version);
}

std::string shown_error(std::string_view text) {
  return shown_prefix(without_direction_controls(text), shown_error_chars);
}

std::string shown_release_notes(std::string_view notes) {
  static constexpr std::string_view kEllipsis = "\u2026";
  std::string out;
  std::size_t chars = 0, lines = 1, line_chars = 0;
  std::size_t i = 0;
  while (i < notes.size()) {
    if (std::size_t control = direction_control_at(notes, i)) {
      i += control;
      continue;
    }
    std::size_t length = line_break_at(notes, i);
    if (length == 0) {
      length = 1;
      while (i + length < notes.size() && continuation_byte(notes[i + length])) ++length;
      if (line_chars == shown_notes_line_chars) {
        // The rest of an over-long line goes; the next line still shows.
        std::size_t end = i;
        while (end < notes.size() && line_break_at(notes, end) == 0) ++end;
        if (!is_blank(notes.substr(i, end - i))) out += kEllipsis;
        i = end;
        continue;
      }
      ++line_chars;
    } else {
      if (lines == shown_notes_lines) break;
      ++lines;
      line_chars = 0;
    }
    if (chars == shown_notes_chars) break;
    out.append(notes.substr(i, length));
    ++chars;
    i += length;
  }
  if (i < notes.size() && !is_blank(notes.substr(i))) out += kEllipsis;
  return out;
}

Result<std::optional<Update>> parse_manifest(std::string_view body, const SemVer& current,
                                             const CheckRequest& request) {
  json doc;
  try {
    doc = json::parse(body.begin(), body.end());
  } catch (const json::parse_error& e) {
    return make_err(shown_prefix(parse_error_text(e), kReaderTextChars) +
                    position_suffix(body, e.byte));
  } catch (const json::exception& e) {
    return make_err(at_end(body, shown_prefix(e.what(), kReaderTextChars)));
  }
  auto fail = [&](std::string message) -> Result<std::optional<Update>> {
    return make_err(at_end(body, std::move(message)));
  };
  if (!doc.is_object())
    return fail("invalid type: expected a JSON object for the release manifest");

  auto version_it = doc.find("version");
  if (version_it == doc.end()) return fail("missing field `version`");
  if (!version_it->is_string()) return fail("invalid type: expected a string for `version`");
  std::string version_text = version_it->get<std::string>();
  // Shown on a button and in titles: a version of a megabyte is no version.
  if (version_text.size() > longest_version)
    return fail("invalid value for `version`: longer than " + std::to_string(longest_version) +
                " characters");
  auto version = parse_semver(version_text);
  if (!version) return fail("invalid value for `version`: " + version.error());

  auto notes = optional_string(doc, "notes");
  if (!notes) return fail(notes.error());
  auto pub_date = optional_string(doc, "pub_date");
  if (!pub_date) return fail(pub_date.error());
  if (*pub_date) {
    if (auto r = check_rfc3339(**pub_date); !r)
      return fail("invalid value for `pub_date`: " + r.error());
  }

  std::optional<Entry> chosen;
  bool platform_missing = false;
  auto platforms = doc.find("platforms");
  if (platforms != doc.end() && !platforms->is_null()) {
    if (!platforms->is_object())
      return fail("invalid type: expected a JSON object for `platforms`");
    for (auto it = platforms->begin(); it != platforms->end(); ++it) {
      if (!it.value().is_object())
        return fail("invalid type: expected a JSON object for the platform `" +
                    shown_prefix(it.key(), kQuotedKeyChars) + "`");
      auto entry = read_entry(it.value(), false, it.key() == update_platform_key);
      if (!entry) return fail(entry.error());
      if (it.key() == update_platform_key) chosen = std::move(*entry);
    }
    platform_missing = !chosen;
  } else {
    auto entry = read_entry(doc, true, true);
    if (!entry) return fail(entry.error());
    chosen = std::move(*entry);
  }

  if (compare_semver(*version, current) <= 0) return std::optional<Update>();
  if (platform_missing)
    return make_err("the platform `" + std::string(update_platform_key) +
                    "` was not found on the response `platforms` object");

  Update update;
  update.version = shown_version(version_text);
  if (*notes) update.notes = shown_release_notes(**notes);
  update.pub_date = std::move(*pub_date);
  update.download_url = std::move(chosen->url);
  update.signature = std::move(chosen->signature);
  update.format = std::move(chosen->format);
  update.executable_path = request.executable_path;
  update.public_key = trim_whitespace(request.public_key);
  return std::optional<Update>(std::move(update));
}

Result<std::optional<Update>> check_for_update(const CheckRequest& given) {
  CheckRequest request = given;
  if (request.executable_path.empty()) {
    TOLVA_TRY(path, running_image_path());
    request.executable_path = std::move(path);
  }
  auto current = parse_semver(request.current_version);
  if (!current) return make_err("invalid running version: " + current.error());
  std::string endpoint = fill_endpoint(request.endpoint, request.current_version);
  // The whole check has a time limit: a server that trickles would
  // otherwise keep it running for as long as it likes.
  TOLVA_TRY(response, http_get(endpoint, {}, "application/json", request.time_limit, request.http,
                               BodyLimit{request.size_limit, "the release manifest"}));
  if (response.status == 204) return std::optional<Update>();
  if (response.status < 200 || response.status > 299)
    return make_err(std::string("Could not fetch a valid release JSON from the remote"));
  return parse_manifest(response.body, *current, request);
}

namespace {

Result<std::string> read_own_executable() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) return make_err(ec.message());
  return p.string();
}

}  // namespace

Result<std::string> running_image_path() {
  // Read once: after a swap the link names the backup.
  static const Result<std::string> own = read_own_executable();
  const char* appimage = std::getenv("APPIMAGE");
  if (appimage && *appimage) return std::string(appimage);
  return own;
}

}  // namespace tolva
