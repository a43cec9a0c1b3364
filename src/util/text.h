#pragma once
// Text helpers shared by the core and the user interface. All text is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace tolva {

// Removes leading and trailing Unicode White_Space characters. Invalid UTF-8
// is left in place (only whole white-space code points are removed).
std::string trim_whitespace(std::string_view text);

// True when the text holds only Unicode White_Space (or nothing).
bool is_blank(std::string_view text);

// True when the text would show nothing: it holds only White_Space, format
// characters (general category Cf: U+200B, U+2060, U+FEFF, ...), control
// characters (Cc: U+0000-U+001F, U+007F-U+009F), the other default-ignorable
// code points (the Hangul fillers U+115F, U+1160, U+3164 and U+FFA0,
// variation selectors, ...) and the blank braille pattern U+2800, or nothing.
// What follows a NUL does not count: the schema's check of a name measures it
// only up to its first NUL. Names are checked with this, so that a name that
// draws as nothing counts as blank and none reaches that check. Invalid UTF-8
// counts as something shown.
bool shows_nothing(std::string_view text);

// Whether the text holds a control character (Cc: U+0000-U+001F,
// U+007F-U+009F), which no name may hold: it draws as nothing or as a box.
bool has_control_character(std::string_view text);

// The text without its control characters (invalid UTF-8 is kept as it is).
std::string without_control_characters(std::string_view text);

// Strict UTF-8 validation: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// Full Unicode lower-case mapping (ICU, root locale), as UTF-8.
std::string to_lower(std::string_view text);

// The most characters of a description or a name that any place draws:
// more than the widest label holds, few enough to lay out at once.
inline constexpr size_t kShownChars = 1000;

// The text itself when it has at most `max_chars` characters, else its first
// `max_chars` characters followed by "…". Cuts between characters only (a
// byte that is not valid UTF-8 counts as one).
std::string shown_prefix(std::string_view text, size_t max_chars = kShownChars);

}  // namespace tolva
