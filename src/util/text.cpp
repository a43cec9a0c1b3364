/*
 * Unicode text helpers built on ICU. decode_at and decode_before give the byte length of the code
 * point at or before a position, or 0 for an ill-formed sequence. every_code_point,
 * trim_whitespace and without_control_characters walk text with them, so an invalid byte either
 * ends a test or is kept untouched. to_lower converts through an ICU UnicodeString, and
 * shown_prefix counts lead bytes itself.
 */
#include "util/text.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tolva {

namespace {

// Decodes the code point at i; returns its length, or 0 when the bytes are not valid UTF-8.
int decode_at(std::string_view s, size_t i, UChar32& c) {
  // U8_NEXT moves pos past the sequence and sets c negative when it is ill-formed, so the length
  // returned is how far pos moved.
  int32_t pos = static_cast<int32_t>(i);
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  U8_NEXT(p, pos, static_cast<int32_t>(s.size()), c);
  if (c < 0) return 0;
  return pos - static_cast<int32_t>(i);
}

// Length of the code point ending at end, or 0 when invalid.
int decode_before(std::string_view s, size_t end, UChar32& c) {
  int32_t pos = static_cast<int32_t>(end);
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  // U8_PREV steps pos back, never below 0, and also marks an ill-formed sequence with a negative
  // c.
  U8_PREV(p, 0, pos, c);
  if (c < 0) return 0;
  return static_cast<int32_t>(end) - pos;
}

// Whether the text is valid UTF-8 and `test` holds for each of its code points.
template <class Test>
bool every_code_point(std::string_view text, Test&& test) {
  // Empty text passes; the first ill-formed sequence ends the walk with false.
  size_t i = 0;
  while (i < text.size()) {
    UChar32 c;
    const int n = decode_at(text, i, c);
    if (n == 0 || !test(c)) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string trim_whitespace(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end) {
    UChar32 c;
    // Decoding within substr(0, end) keeps a code point from being read across the end already
    // trimmed.
    int n = decode_at(text.substr(0, end), begin, c);
    if (n == 0 || !u_isUWhiteSpace(c)) break;
    begin += static_cast<size_t>(n);
  }
  while (end > begin) {
    UChar32 c;
    int n = decode_before(text.substr(0, end), end, c);
    if (n == 0 || end - static_cast<size_t>(n) < begin || !u_isUWhiteSpace(c)) break;
    end -= static_cast<size_t>(n);
  }
  return std::string(text.substr(begin, end - begin));
}

bool is_blank(std::string_view text) { return trim_whitespace(text).empty(); }

bool shows_nothing(std::string_view text) {
  // Only the part before the first NUL is tested. With no NUL, find gives npos and the whole text
  // is tested.
  return every_code_point(text.substr(0, text.find('\0')), [](UChar32 c) {
    const int8_t type = u_charType(c);
    return u_isUWhiteSpace(c) || type == U_FORMAT_CHAR || type == U_CONTROL_CHAR ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || c == 0x2800;
  });
}

std::string without_control_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    const int n = decode_at(text, i, c);
    // An ill-formed byte is copied alone and skipped by one, so invalid UTF-8 survives and the
    // loop always moves on.
    const size_t length = n > 0 ? static_cast<size_t>(n) : 1;
    if (n == 0 || u_charType(c) != U_CONTROL_CHAR) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

bool has_control_character(std::string_view text) {
  // Removing any character shortens the result, so a difference in length means a control
  // character was there.
  return without_control_characters(text).size() != text.size();
}

bool is_valid_utf8(std::string_view text) {
  return every_code_point(text, [](UChar32) { return true; });
}

std::string to_lower(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // With the root locale, no language-specific case rules apply.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string shown_prefix(std::string_view text, size_t max_chars) {
  // Every byte but a continuation byte starts a character.
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Each byte that is not a continuation byte starts a character, and the text is cut before the
    // one that would exceed max_chars. With max_chars 3, "abcd" becomes "abc…" and "abc" stays
    // whole; a two-byte "é" counts once.
    if (chars++ == max_chars) return std::string(text.substr(0, i)) + "\u2026";
  }
  return std::string(text);
}

}  // namespace tolva
