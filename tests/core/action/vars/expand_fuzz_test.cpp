// Seeded random mutations of action texts, URL templates and selections:
// each expands without fault; with nothing to insert a text stays as it is,
// and percent-encoding leaves only safe bytes that decode to the input.
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/action/vars/expand.h"
#include "support/mutations.h"

namespace tw::vars {
namespace {

bool unreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is not what the encoder writes
}

// The bytes `encoded` stands for; none when it holds anything but unreserved
// bytes and %XX with upper-case hex.
std::optional<std::string> percent_decode(std::string_view encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (unreserved(static_cast<unsigned char>(c))) {
      out += c;
      continue;
    }
    if (c != '%' || i + 2 >= encoded.size()) return std::nullopt;
    const int high = hex_digit(encoded[i + 1]);
    const int low = hex_digit(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

TEST(ExpandFuzz, TextsTemplatesAndSelectionsExpandWithoutFault) {
  testing::Mutator mutator(
      {"Hello %NAME%!", "50% off %TW_PID%", "a%%%NAME%", "%名% %NAME%%NAME%",
       "https://www.example.com/search?q=%TW_SELECTED_TEXT%&hl=en", "%TW_SELECTED_TEXT%",
       "  www.x.com ", "\u3000https://x.org/a?b=1\n", "http://x/%41", "hello world"},
      {"%", "%TW_SELECTED_TEXT%", "%TW_CLIPBOARD_TEXT%", "%NAME%", "http://", "https://", "www.",
       " ", "\u3000", "é中", "?", "#", "&"},
      20261231);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = mutator.next();
    const std::string selection = mutator.next();
    SCOPED_TRACE(text + " | " + selection);
    const Variables vars = {{std::string(kSelectedText), selection},
                            {std::string(kClipboardText), text},
                            {"NAME", "%NAME%"}};
    EXPECT_EQ(expand_variables(text, {}), text);
    (void)expand_variables(text, vars);
    const std::string url = expand_url_template(text, vars);
    if (text.find('%') == std::string::npos) {
      EXPECT_EQ(url, text);
    }
    EXPECT_EQ(percent_decode(percent_encode(selection)), selection);
  }
}

}  // namespace
}  // namespace tw::vars
