// The build tool that packs locales/ and the packed form it embeds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "i18n/i18n.h"
#include "i18n/tables.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

// The bytes of the generated literal k_<code>: its pieces joined, escapes decoded.
std::string embedded_literal(const std::string& cpp, const std::string& code) {
  const std::string start = "k_" + code + "[] =";
  std::size_t pos = cpp.find(start);
  if (pos == std::string::npos) return "<missing>";
  pos += start.size();
  const std::size_t end = cpp.find(";\n", pos);
  std::string out;
  bool in_string = false;
  for (std::size_t i = pos; i < end; ++i) {
    const char c = cpp[i];
    if (!in_string) {
      if (c == '"') in_string = true;
      continue;
    }
    if (c == '"') {
      in_string = false;
    } else if (c == '\\') {
      const char next = cpp[++i];
      if (next >= '0' && next <= '7') {
        out += static_cast<char>((next - '0') * 64 + (cpp[i + 1] - '0') * 8 + (cpp[i + 2] - '0'));
        i += 2;
      } else {
        out += next;
      }
    } else {
      out += c;
    }
  }
  return out;
}

class Generator : public ::testing::Test {
 protected:
  // Runs the generator on one source text; returns its exit status and
  // leaves the output in out_.
  int run(const std::string& source) {
    const fs::path in = dir / "xx.txt";
    std::ofstream(in, std::ios::binary) << source;
    const fs::path out = dir / "out.cpp";
    fs::remove(out);
    const std::string command = std::string("'") + TOLVA_I18N_GEN + "' '" + out.string() +
                                "' 'xx=" + in.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    out_.clear();
    if (fs::exists(out)) {
      std::ifstream file(out, std::ios::binary);
      std::stringstream buffer;
      buffer << file.rdbuf();
      out_ = buffer.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test::TempDir dir;
  std::string out_;
};

TEST_F(Generator, PacksSortedRecordsWithEscapes) {
  ASSERT_EQ(run("# comment\n\nb.key = two words\na.key = 1\\u00A0h \\\\ \\n\n"
                "toolkit.Input.Select All = Tout\nempty =\n"),
            0);
  // Records in byte order of their keys; escapes decoded.
  const std::string expected =
      "4;5,8;a.key1\u00A0h \\ \n5,9;b.keytwo words5,0;empty24,4;toolkit.Input.Select AllTout";
  EXPECT_EQ(embedded_literal(out_, "xx"), expected);
  const auto parsed = try_parse_translation_table(expected);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->at("toolkit.Input.Select All"), "Tout");
}

TEST_F(Generator, RejectsSourcesThatWouldHideMistakes) {
  const char* const bad[] = {
      "a = 1\na = 2\n",    // duplicate key
      "a = x\xC2\xA0y\n",  // invisible no-break space
      "a = trailing \n",   // trailing blank
      "a = x\r\n",         // carriage return
      "no separator\n",    // no "="
      " = text\n",         // empty key
      "a = \\q\n",         // unknown escape
      "a = \\u00G0\n",     // bad hex
      "a = \\u12\n",       // short \u
      "a = \\uD800\n",     // surrogate
      "a = \xFF\n",        // not UTF-8
      "a = tab\there\n",   // control character
      "\xEF\xBB\xBF"
      "a = bom\n",  // byte order mark
  };
  for (const char* source : bad) {
    EXPECT_NE(run(source), 0) << source;
    EXPECT_TRUE(out_.empty()) << source;
  }
}

TEST(EmbeddedTables, AreWellFormedAndInAscendingKeyOrder) {
  const char* const order[] = {"de", "en", "es", "fr"};
  ASSERT_EQ(i18n_detail::embedded_tables.size(), 4u);
  for (std::size_t t = 0; t < 4; ++t) {
    const auto& table = i18n_detail::embedded_tables[t];
    EXPECT_EQ(table.code, order[t]);
    ASSERT_TRUE(try_parse_translation_table(table.packed).ok()) << table.code;
    // Walk the records to see their order.
    const std::string_view packed = table.packed;
    std::size_t pos = packed.find(';') + 1;
    std::string_view previous;
    while (pos < packed.size()) {
      const std::size_t comma = packed.find(',', pos);
      const std::size_t semi = packed.find(';', comma);
      std::size_t k = 0, v = 0;
      std::from_chars(packed.data() + pos, packed.data() + comma, k);
      std::from_chars(packed.data() + comma + 1, packed.data() + semi, v);
      const std::string_view key = packed.substr(semi + 1, k);
      EXPECT_LT(previous, key) << table.code;
      previous = key;
      pos = semi + 1 + k + v;
    }
  }
}

}  // namespace
}  // namespace tolva
