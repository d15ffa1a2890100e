/*
 * Checks the escaping of literal text for the key syntax, by table and by parsing it back, and the
 * joining of text and pauses into one sequence.
 */
#include "core/config/strokesplus/key_text.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/gesture/keyseq/key_sequence.h"

namespace tw::strokesplus {
namespace {

TEST(KeyText, EscapesTheSevenSpecialCharactersOnly) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  // "}" stays bare since it is special only after an opening brace: "{x}" becomes "{{}x}".
  const Case cases[] = {
      {"a+b (1)", "a{+}b {(}1{)}"},
      {"50%", "50{%}"},
      {"{", "{{}"},
      {"50% off (today) #1 a+b {x}", "50{%} off {(}today{)} {#}1 a{+}b {{}x}"},
      {"^", "{^}"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC ~ [x] \xE4\xB8\xAD\n}",
       "\xC3\xA4\xC3\xB6\xC3\xBC ~ [x] \xE4\xB8\xAD\n}"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(escape_key_text(c.text), c.escaped);
  }
}

TEST(KeyText, EscapedTextTypesBackAsWritten) {
  constexpr std::string_view kSpecial = "^%+#(){";
  const std::string text = "50% off (today) #1 a+b {x ^~ \xC3\xA4 }";
  auto parsed = keyseq::parse_key_sequence(escape_key_text(text), true);
  ASSERT_TRUE(parsed.has_value()) << parsed.error().key;
  std::string typed;
  for (const auto& step : *parsed) {
    if (const auto* t = std::get_if<keyseq::Text>(&step)) {
      typed += t->text;
      continue;
    }
    // A braced character is pressed as its key: find which one it was.
    const auto& chord = std::get<keyseq::Chord>(step);
    // Each special character is turned into its own key step and compared with the chord. Exactly
    // one must match: none would be a wrong key, two would leave the character in doubt.
    std::size_t found = 0;
    for (char c : kSpecial) {
      if (keyseq::char_to_key_step(static_cast<char32_t>(c), {}, 1) == chord) {
        typed += c;
        ++found;
      }
    }
    ASSERT_EQ(found, 1u);
  }
  EXPECT_EQ(typed, text);
}

TEST(KeyText, RendersKeysAndPausesInOrder) {
  const std::vector<KeyPiece> pieces = {KeyText{"^c"}, Pause{250}, KeyText{"^v"}};
  EXPECT_EQ(render_key_pieces(pieces), "^c{SLEEP 250}^v");
  // An empty text adds nothing, while a zero pause is still written. The largest 32-bit value
  // comes out whole, as rendering sets no limit.
  const std::vector<KeyPiece> edges = {Pause{0}, KeyText{""}, Pause{4294967295u}};
  EXPECT_EQ(render_key_pieces(edges), "{SLEEP 0}{SLEEP 4294967295}");
  EXPECT_EQ(render_key_pieces({}), "");
}

}  // namespace
}  // namespace tw::strokesplus
