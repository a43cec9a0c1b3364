// Build tool: turns the readable translation sources under locales/ into a C++
// file that embeds each language as one packed table.
//
//   tolva_i18n_gen <output.cpp> <code>=<source> ...
//
// Source format (UTF-8): one "key = text" per line; lines that are empty or
// start with "#" are ignored. The key runs up to the first "=" (spaces before
// it are dropped); the text is everything after "= ". Escapes in the text:
// \\ \n \t and \uXXXX. A no-break space must be written \u00A0 so that it
// stays visible; trailing blanks, control characters, CR and duplicate keys
// are errors.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "util/text.h"

namespace {

struct Language {
  std::string code;
  std::map<std::string, std::string> texts;  // byte order of keys
};

bool fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  return false;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool decode_text(std::string_view raw, std::string& out, std::string& error) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      error = "control character in text";
      return false;
    }
    if (c == '\xC2' && i + 1 < raw.size() && raw[i + 1] == '\xA0') {
      error = "literal no-break space; write \\u00A0";
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= raw.size()) {
      error = "lone backslash at the end of the text";
      return false;
    }
    switch (raw[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        if (i + 4 >= raw.size()) {
          error = "\\u needs four hex digits";
          return false;
        }
        unsigned cp = 0;
        for (int d = 1; d <= 4; ++d) {
          const int h = hex_value(raw[i + d]);
          if (h < 0) {
            error = "\\u needs four hex digits";
            return false;
          }
          cp = cp * 16 + static_cast<unsigned>(h);
        }
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
          error = "\\u names no character";
          return false;
        }
        append_utf8(out, cp);
        i += 4;
        break;
      }
      default:
        error = std::string("unknown escape \\") + raw[i];
        return false;
    }
  }
  if (!tolva::is_valid_utf8(out)) {
    error = "text is not valid UTF-8";
    return false;
  }
  return true;
}

bool read_source(const std::string& path, Language& language) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(path, "cannot read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string content = buffer.str();
  if (content.starts_with("\xEF\xBB\xBF")) return fail(path, "byte order mark");

  std::size_t start = 0;
  int number = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    const std::string_view line(content.data() + start, end - start);
    start = end + 1;
    ++number;
    const std::string where = path + ":" + std::to_string(number);

    if (line.empty() || line.front() == '#') continue;
    if (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')
      return fail(where, "trailing blank or carriage return");
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail(where, "no \"=\"");
    std::string_view key = line.substr(0, eq);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    if (key.empty()) return fail(where, "empty key");
    for (char c : key) {
      if (c < 0x20 || c > 0x7E) return fail(where, "key must be printable ASCII");
    }
    if (key.front() == ' ') return fail(where, "key starts with a space");
    std::string_view raw = line.substr(eq + 1);
    if (raw.starts_with(' ')) raw.remove_prefix(1);
    std::string text;
    std::string error;
    if (!decode_text(raw, text, error)) return fail(where, error);
    if (!language.texts.emplace(std::string(key), std::move(text)).second)
      return fail(where, "duplicate key " + std::string(key));
  }
  return true;
}

std::string packed(const Language& language) {
  std::string out = std::to_string(language.texts.size()) + ";";
  for (const auto& [key, text] : language.texts) {
    out += std::to_string(key.size()) + "," + std::to_string(text.size()) + ";";
    out += key;
    out += text;
  }
  return out;
}

// A C++ string literal, split into lines; non-ASCII bytes as three-digit octal
// escapes so that no escape can swallow the next character.
std::string literal(const std::string& bytes) {
  std::string out = "\"";
  std::size_t column = 0;
  for (unsigned char b : bytes) {
    if (column >= 90) {
      out += "\"\n    \"";
      column = 0;
    }
    if (b == '\\' || b == '"') {
      out += '\\';
      out += static_cast<char>(b);
      column += 2;
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      column += 1;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      out += esc;
      column += 4;
    }
  }
  out += "\"";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tolva_i18n_gen <output.cpp> <code>=<source>...\n";
    return 2;
  }
  std::vector<Language> languages;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::cerr << "bad argument " << arg << "\n";
      return 2;
    }
    Language language;
    language.code = arg.substr(0, eq);
    if (!read_source(arg.substr(eq + 1), language)) return 1;
    languages.push_back(std::move(language));
  }

  std::string out =
      "// Generated from locales/ by tolva_i18n_gen; do not edit.\n"
      "#include \"i18n/tables.h\"\n\n"
      "namespace tolva::i18n_detail {\nnamespace {\n";
  for (const Language& language : languages) {
    out += "constexpr char k_" + language.code + "[] =\n    " + literal(packed(language)) + ";\n";
  }
  out += "}  // namespace\n\nconst std::array<EmbeddedTable, " + std::to_string(languages.size()) +
         "> embedded_tables = {{\n";
  for (const Language& language : languages) {
    out += "    {\"" + language.code + "\", std::string_view(k_" + language.code + ", sizeof k_" +
           language.code + " - 1)},\n";
  }
  out += "}};\n\n}  // namespace tolva::i18n_detail\n";

  const std::string path = argv[1];
  const std::string temp = path + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
      std::cerr << path << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::cerr << path << ": cannot write\n";
    return 1;
  }
  return 0;
}
