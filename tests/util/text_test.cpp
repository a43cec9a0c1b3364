#include "util/text.h"
#include "util/result.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tolva {
namespace {

TEST(ShownPrefix, CutsLongTextsBetweenCharactersAndMarksTheCut) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc\u2026"},
      {"\u00e4\u00f6\u00fc\u00df", 3, "\u00e4\u00f6\u00fc\u2026"},
      {"a\U0001F600b", 2, "a\U0001F600\u2026"},
      {"a\U0001F600b", 1, "a\u2026"},
      {"\xff\xfe\xfd", 2, "\xff\xfe\u2026"},  // stray bytes count one each
  };
  for (const Case& c : cases) EXPECT_EQ(shown_prefix(c.in, c.max), c.out) << c.in;
  const std::string ten_mb(10'000'000, 'x');
  EXPECT_EQ(shown_prefix(ten_mb), std::string(kShownChars, 'x') + "\u2026");
}

TEST(TrimWhitespace, RemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {" a b ", "a b"},
      {"\t\n\r\v\f x \n", "x"},
      {"\u00a0nbsp\u00a0", "nbsp"},
      {"\u3000ideographic\u2003", "ideographic"},
      {"\u200bzero-width\u200b", "\u200bzero-width\u200b"},  // not White_Space
      {"\xff  ", "\xff"},                                    // invalid byte stays
  };
  for (const auto& c : cases) EXPECT_EQ(trim_whitespace(c.in), c.out) << c.in;
  EXPECT_TRUE(is_blank(" \u2028 "));
  EXPECT_FALSE(is_blank(" . "));
}

TEST(ShowsNothing, OnlyWhiteSpaceFormatControlAndIgnorableCharactersShowNothing) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    bool nothing;
  };
  const Case cases[] = {
      {"", true},
      {" \t\n", true},
      {"\u200b", true},              // zero-width space
      {"\u200c\u200d", true},        // zero-width non-joiner and joiner
      {"\u2060", true},              // word joiner
      {"\ufeff", true},              // byte order mark
      {"\u00ad\u200e\u2066", true},  // soft hyphen, direction marks
      {" \u200b\u3000\u2060 \t", true},
      {"a\u200b", false},
      {"\u200bb", false},
      {"\u200d\U0001F44D", false},
      {".", false},
      {"\u0301", false},  // a combining mark shows
      {"\xff", false},    // invalid bytes are not nothing
      {"\u200b\xe2\x80", false},
      // Hangul fillers, the blank braille pattern and other default-ignorables.
      {"\u3164", true},
      {"\u115f\u1160", true},
      {"\uffa0", true},
      {"\u2800", true},
      {" \u2800\u3164 \u200b", true},
      {"\ufe0f", true},      // variation selector
      {"\u034f", true},      // combining grapheme joiner
      {"\U000E0041", true},  // tag letter
      {"\u2801", false},     // a braille dot shows
      {"\u3164a", false},
      {"\u2800\u00b7", false},
      // Control characters, C0, DEL and C1, alone and among the others.
      {"\x01", true},
      {"\t\x7f", true},
      {"\0"sv, true},
      {" \x1b \x01\x1f\r ", true},
      {"\u0080\u009f", true},
      {"\u200b\x01\ufeff", true},
      {"a\x01", false},
      {"\x01"
       "b\x7f",
       false},
      // Nothing after a NUL counts: the database stops there.
      {"\0a"sv, true},
      {" \x01\0a"sv, true},
      {"a\0b"sv, false},
      {"\xff\0"sv, false},
  };
  for (const Case& c : cases) EXPECT_EQ(shows_nothing(c.text), c.nothing) << c.text;
}

TEST(ControlCharacters, AreFoundAndDroppedWhereverTheyStand) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    bool has;
    std::string_view without;
  };
  const Case cases[] = {
      {"", false, ""},
      {"Mail", false, "Mail"},
      {"a\u200bb\u3164", false, "a\u200bb\u3164"},  // format and filler are no controls
      {"A\x01"
       "B",
       true, "AB"},
      {"abc\0def"sv, true, "abcdef"},
      {"\ttab\n", true, "tab"},
      {"\x7f\u0080x\u009f", true, "x"},
      {"a\u0085b", true, "ab"},
      {"\xff\x01\xfe", true, "\xff\xfe"},  // invalid bytes stay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(has_control_character(c.text), c.has) << c.text;
    EXPECT_EQ(without_control_characters(c.text), c.without) << c.text;
  }
}

TEST(Utf8, ValidatesStrictly) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("Grüße 🎉"));
  EXPECT_FALSE(is_valid_utf8("\xc0\xaf"));          // overlong
  EXPECT_FALSE(is_valid_utf8("\xed\xa0\x80"));      // surrogate
  EXPECT_FALSE(is_valid_utf8("\xf4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(is_valid_utf8("abc\xe2\x82"));       // cut short
}

TEST(ToLower, UsesFullMapping) {
  EXPECT_EQ(to_lower("ÄBC"), "äbc");
  EXPECT_EQ(to_lower("İ"), "i\u0307");  // one code point becomes two
  EXPECT_EQ(to_lower("ΣΑΣ"), "σας");    // final sigma
}

TEST(ResultType, HoldsValueOrError) {
  Result<int> good = 3;
  Result<int> bad = make_err(std::string("nope"));
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 3);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "nope");
  Result<void> done;
  EXPECT_TRUE(done.ok());
}

}  // namespace
}  // namespace tolva
