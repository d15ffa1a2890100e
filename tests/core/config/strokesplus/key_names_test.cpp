/*
 * Checks key_name against a table of Windows virtual-key codes, then passes each name it gives to
 * the key sequence parser.
 */
#include "core/config/strokesplus/key_names.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/gesture/keyseq/key_sequence.h"

namespace tw::strokesplus {
namespace {

TEST(KeyNames, NamesCodesByRuleAndByTable) {
  struct Case {
    std::uint64_t code;
    std::optional<std::string> name;
  };
  // Includes the codes just past a range, such as 136 after F24, and 65536 + 65, which must not be
  // cut to 16 bits and read as "a".
  const Case cases[] = {
      {65, "a"},
      {90, "z"},
      {48, "0"},
      {57, "9"},
      {96, "{N0}"},
      {105, "{N9}"},
      {112, "{F1}"},
      {135, "{F24}"},
      {136, std::nullopt},
      {0, std::nullopt},
      {13, "{ENTER}"},
      {3, "{BREAK}"},
      {179, "{MEDIA_PLAY_PAUSE}"},
      {186, "{;}"},
      {220, "{\\}"},
      {222, "{'}"},
      {16, std::nullopt},
      {91, std::nullopt},
      {93, std::nullopt},
      {106, std::nullopt},
      {144, std::nullopt},
      {65536, std::nullopt},
      {65536 + 65, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(key_name(c.code), c.name);
  }
}

TEST(KeyNames, EveryNameIsAKeyOfTheKeySequenceSyntax) {
  int named = 0;
  for (std::uint64_t code = 0; code < 65536; ++code) {
    auto name = key_name(code);
    if (!name) continue;
    ++named;
    SCOPED_TRACE(*name);
    auto parsed = keyseq::parse_key_sequence(*name, false);
    // ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(parsed.has_value()) << parsed.error().key;
    ASSERT_EQ(parsed->size(), 1u);
    const auto* chord = std::get_if<keyseq::Chord>(&(*parsed)[0]);
    ASSERT_NE(chord, nullptr);
    // A name must be one bare key, so that modifier prefixes can be put before it.
    EXPECT_TRUE(chord->modifiers.empty());
  }
  // The first four terms are digits, letters, number pad and function keys; a name added or
  // dropped changes the sum.
  EXPECT_EQ(named, 10 + 26 + 10 + 24 + 32 + 11);
}

}  // namespace
}  // namespace tw::strokesplus
