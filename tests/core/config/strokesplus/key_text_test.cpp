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

TEST(KeyText, RendersKeysAndPausesInOrder) {
  const std::vector<KeyPiece> pieces = {KeyText{"^c"}, Pause{250}, KeyText{"^v"}};
  EXPECT_EQ(render_key_pieces(pieces), "^c{SLEEP 250}^v");
  const std::vector<KeyPiece> edges = {Pause{0}, KeyText{""}, Pause{4294967295u}};
  EXPECT_EQ(render_key_pieces(edges), "{SLEEP 0}{SLEEP 4294967295}");
  EXPECT_EQ(render_key_pieces({}), "");
}

}  // namespace
}  // namespace tw::strokesplus
