/*
 * Fixes the grammar of key-sequence texts by comparing complete parse results.
 * `parse_key_sequence` is tested in its normal and literal modes, for valid texts, for errors with
 * their positions, for deep nesting and for the size limit. `char_to_key_step` and `parse_hotkey`
 * are checked on their own at the end. The `PrintTo` overloads sit in the namespace of the types
 * they print, because googletest finds them by argument-dependent lookup.
 */
#include "core/gesture/keyseq/key_sequence.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/expected_matchers.h"

namespace tw::keyseq {

using config::MouseButton;

// Readable failure output for the parser's values.
void PrintTo(const KeySeqError& e, std::ostream* os) {
  *os << "{pos " << e.pos << ", " << e.key;
  for (const auto& [name, value] : e.params) *os << ", " << name << "=\"" << value << "\"";
  *os << "}";
}

// Modifiers and mouse buttons print as their enum numbers, and the variant index before the target
// tells which of the three kinds follows.
void PrintTo(const Chord& c, std::ostream* os) {
  *os << "chord[";
  for (Modifier m : c.modifiers) *os << static_cast<int>(m);
  *os << "] target " << c.target.index() << ":";
  // `std::hex` stays set on the stream, so it is switched back; otherwise the repeat count that
  // follows would print in hexadecimal as well.
  if (const auto* k = std::get_if<VirtualKey>(&c.target)) *os << std::hex << k->code << std::dec;
  if (const auto* b = std::get_if<MouseButton>(&c.target)) *os << static_cast<int>(*b);
  if (const auto* w = std::get_if<Wheel>(&c.target)) *os << w->amount;
  *os << " x" << c.repeat;
}
void PrintTo(const Sleep& s, std::ostream* os) {
  *os << "sleep " << s.ms;
}
void PrintTo(const Text& t, std::ostream* os) {
  *os << "text \"" << t.text << "\"";
}

namespace {

using ::testing::Optional;
using ::tw::testing::IsErr;
using ::tw::testing::IsOkAnd;

constexpr auto kCtrl = Modifier::kCtrl;
constexpr auto kAlt = Modifier::kAlt;
constexpr auto kShift = Modifier::kShift;
constexpr auto kWin = Modifier::kWin;

// Returns the bare chord, which is what `char_to_key_step` yields; `key` below wraps the same
// value as a step for comparison with parsed sequences.
Chord chord(std::uint16_t vk, std::vector<Modifier> mods = {}, std::uint32_t repeat = 1) {
  return Chord{std::move(mods), VirtualKey{vk}, repeat};
}
KeyStep key(std::uint16_t vk, std::vector<Modifier> mods = {}, std::uint32_t repeat = 1) {
  return chord(vk, std::move(mods), repeat);
}
KeyStep text(std::string t) {
  return Text{std::move(t)};
}

KeySeqError err(std::size_t pos, std::string_view key_name) {
  return KeySeqError{pos, std::string(key_name), {}};
}
// For errors that carry one named parameter; the shorter overload leaves the parameters empty.
KeySeqError err(std::size_t pos, std::string_view key_name, std::string param, std::string value) {
  return KeySeqError{pos, std::string(key_name), {{std::move(param), std::move(value)}}};
}

struct ParseCase {
  std::string text;
  KeySequence steps;
};

// Modifiers are stored innermost first: in `^(a+b)` the b has Shift from its own prefix and then
// Ctrl from the group. A prefix applies to the next chord or group and is then used up, but a
// pause does not use it up. A modifier with nothing after it is dropped, and a closing parenthesis
// without an open group ends the sequence, so `a)b` gives just a.
TEST(KeySequence, ParsesValidTexts) {
  // Repeat counts below 1 become 1, as in `{enter 0}` and `{enter -2}`, while a wheel amount may
  // be zero or negative. Function key numbers allow a sign and leading zeros: `{F+5}` is 0x70 + 4
  // = 0x74. A character that needs Shift adds it unless Shift is already held, yet modifiers typed
  // twice, as in `^^a`, are both kept.
  const ParseCase cases[] = {
      {"^c", {key(0x43, {kCtrl})}},
      {"^C", {key(0x43, {kCtrl})}},  // letters never add Shift
      {"%#a", {key(0x41, {kAlt, kWin})}},
      {"^^a", {key(0x41, {kCtrl, kCtrl})}},  // duplicates kept
      {"+(ec)", {key(0x45, {kShift}), key(0x43, {kShift})}},
      {"^(a+b)", {key(0x41, {kCtrl}), key(0x42, {kShift, kCtrl})}},
      {"+(a(b))c", {key(0x41, {kShift}), key(0x42, {kShift}), key(0x43)}},
      {"^(a+(b%(c))d)",
       {key(0x41, {kCtrl}), key(0x42, {kShift, kCtrl}), key(0x43, {kAlt, kShift, kCtrl}),
        key(0x44, {kCtrl})}},
      {"^((+a)b)#c", {key(0x41, {kShift, kCtrl}), key(0x42, {kCtrl}), key(0x43, {kWin})}},
      {"(^a)+(b)", {key(0x41, {kCtrl}), key(0x42, {kShift})}},
      {"a)b", {key(0x41)}},
      {"a^", {key(0x41)}},
      {"", {}},
      {"{enter 3}", {key(0x0D, {}, 3)}},
      {"{enter 0}", {key(0x0D)}},
      {"{enter -2}", {key(0x0D)}},
      {"{ENTER +4}", {key(0x0D, {}, 4)}},
      {"{enter \t 2\u3000}", {key(0x0D, {}, 2)}},  // Unicode white space trimmed
      {"{Return}{pgdn}{media_play_pause}", {key(0x0D), key(0x22), key(0xB3)}},
      {"{f24}", {key(0x87)}},
      {"{F1}{F+5}{F007}", {key(0x70), key(0x74), key(0x76)}},
      {"{N5}{n0}", {key(0x65), key(0x60)}},
      {"{+}", {key(0xBB, {kShift})}},
      {"+{+}", {key(0xBB, {kShift})}},  // Shift not added twice
      {"{f}", {key(0x46)}},             // one character, not a function key
      {"^{a 3}", {key(0x41, {kCtrl}, 3)}},
      {"{ENTER 4294967295}", {key(0x0D, {}, 4294967295u)}},
      {"{SLEEP 250}", {Sleep{250}}},
      {"{SLEEP 0}{SLEEP 4294967295}", {Sleep{0}, Sleep{4294967295u}}},
      {"^{SLEEP 5}a", {Sleep{5}, key(0x41, {kCtrl})}},  // a pause keeps modifiers pending
      {"^(a{SLEEP 1})", {key(0x41, {kCtrl}), Sleep{1}}},
      {"{MOUSE_WHEEL -120}", {Chord{{}, Wheel{WheelAxis::kVertical, -120}, 1}}},
      {"{mouse_hwheel 0}", {Chord{{}, Wheel{WheelAxis::kHorizontal, 0}, 1}}},
      {"{MOUSE_WHEEL -2147483648}", {Chord{{}, Wheel{WheelAxis::kVertical, -2147483647 - 1}, 1}}},
      {"^{mouse_left}{MOUSE_X2 2}",
       {Chord{{kCtrl}, MouseButton::kLeft, 1}, Chord{{}, MouseButton::kX2, 2}}},
      {"!@1 \t\n",
       {key(0x31, {kShift}), key(0x32, {kShift}), key(0x31), key(0x20), key(0x09), key(0x0D)}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_key_sequence(c.text, false), IsOkAnd(c.steps));
  }
}

struct ErrorCase {
  std::string text;
  KeySeqError error;
};

// The position is the number of characters read up to and including the one that revealed the
// error. `{enter x}` fails at its closing brace, the ninth character, and a missing brace or
// parenthesis is reported at the length of the text.
TEST(KeySequence, ReportsTheFirstErrorWithItsPosition) {
  // The argument's form is tested first, then the name, then the 32-bit range. So `{FOO 1 2}` is a
  // bad argument, but `{FOO 99999999999}` is an unknown key, because its number is well formed.
  // 65541 is 65536 + 5, so cutting it to 16 bits would let `{F65541}` pass as F5. Unknown names
  // are echoed as typed, whereas the wheel error gives its name in capitals.
  const ErrorCase cases[] = {
      {"{enter x}", err(9, kBadArg, "arg", "x")},
      {"{ENTER }", err(8, kBadArg, "arg", "")},
      {"{ ENTER}", err(8, kBadArg, "arg", "ENTER")},  // argument tested before the name
      {"{a 1.5}", err(7, kBadArg, "arg", "1.5")},
      {"{a +}", err(5, kBadArg, "arg", "+")},
      {"{a --1}", err(7, kBadArg, "arg", "--1")},
      {"{a +-1}", err(7, kBadArg, "arg", "+-1")},
      {"{a 9223372036854775808}", err(23, kBadArg, "arg", "9223372036854775808")},
      {"{FOO 1 2}", err(9, kBadArg, "arg", "1 2")},
      // Beyond the 32-bit fields: refused rather than wrapped.
      {"{ENTER 4294967296}", err(18, kBadArg, "arg", "4294967296")},
      {"{SLEEP 4294967296}", err(18, kBadArg, "arg", "4294967296")},
      {"{MOUSE_WHEEL 2147483648}", err(24, kBadArg, "arg", "2147483648")},
      {"{MOUSE_WHEEL -2147483649}", err(25, kBadArg, "arg", "-2147483649")},
      {"{SLEEP}", err(7, kSleepNeedsMs)},
      {"{SLEEP -1}", err(10, kSleepNeedsMs)},
      {"{mouse_wheel}", err(13, kWheelNeedsArg, "name", "MOUSE_WHEEL")},
      {"{}", err(2, kUnknownKey, "name", "")},
      {"{}}", err(2, kUnknownKey, "name", "")},
      {"{F0}", err(4, kUnknownKey, "name", "F0")},
      {"{F25}", err(5, kUnknownKey, "name", "F25")},
      {"{F65541}", err(8, kUnknownKey, "name", "F65541")},
      {"{N10}", err(5, kUnknownKey, "name", "N10")},
      {"{foo}", err(5, kUnknownKey, "name", "foo")},
      {"{FOO 99999999999}", err(17, kUnknownKey, "name", "FOO")},
      {"{é}", err(3, kBadChar, "char", "é")},
      {"é", err(1, kBadChar, "char", "é")},
      {"ab€", err(3, kBadChar, "char", "€")},
      {"a中b", err(2, kBadChar, "char", "中")},
      {"ab{", err(3, kMissingBrace)},
      {"(ab", err(3, kMissingParen)},
      {"((a)", err(4, kMissingParen)},
      {"(a{xy})", err(6, kUnknownKey, "name", "xy")},
      {"a\xFF", err(2, kBadChar, "char", "\uFFFD")},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_key_sequence(c.text, false), IsErr(c.error));
  }
}

// Neighbouring characters merge into one text step. A named key or a pause ends the run, and so
// does an opening parenthesis, but a closing one does not: `(a)b` gives one text while `a(b)c`
// gives two. Modifiers do not affect text, though inside a group they still reach named keys, as
// the Ctrl on Tab shows.
TEST(KeySequence, LiteralOptionTurnsCharactersIntoText) {
  const ParseCase cases[] = {
      {"Hi!", {text("Hi!")}},
      {"a{TAB}b", {text("a"), key(0x09), text("b")}},
      {"^a", {text("a")}},
      {"é中 x", {text("é中 x")}},
      {"(a)b", {text("ab")}},
      {"a{SLEEP 5}b", {text("a"), Sleep{5}, text("b")}},
      {"a(b)c", {text("a"), text("bc")}},
      {"^(a{TAB})", {text("a"), key(0x09, {kCtrl})}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(parse_key_sequence(c.text, true), IsOkAnd(c.steps));
  }
  // Positions count characters, not bytes.
  EXPECT_THAT(parse_key_sequence("é中{ab", true), IsErr(err(5, kMissingBrace)));
  // This text has five characters in eight bytes, so a byte count would report 8.
  EXPECT_THAT(parse_key_sequence("é中(ab", true), IsErr(err(5, kMissingParen)));
  // Bytes that are not UTF-8 are never typed.
  EXPECT_THAT(parse_key_sequence("ok\xC3", true), IsErr(err(3, kBadChar, "char", "\uFFFD")));
}

std::string repeated(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(KeySequence, DeeplyNestedGroupsParseToTheFullResult) {
  // A parser that called itself once for each level would risk exhausting the stack at this depth.
  // The groups add no steps of their own, so a single a is left.
  const std::string open(200000, '(');
  EXPECT_THAT(parse_key_sequence(open + "a" + std::string(200000, ')'), false),
              IsOkAnd(KeySequence{key(0x41)}));
  EXPECT_THAT(parse_key_sequence(open, false), IsErr(err(200000, kMissingParen)));

  // Every one of the 16000 steps lies inside all 16000 groups, so touching each step again at each
  // closing parenthesis would take 256 million visits.
  const std::size_t n = 16000;
  const KeySequence plain(n, key(0x41));
  EXPECT_THAT(parse_key_sequence(repeated("(", n) + repeated("a", n) + repeated(")", n), false),
              IsOkAnd(plain));

  // Each group's Ctrl reaches every chord inside it, innermost group first.
  const std::size_t depth = 2000;
  // b ends up with 2001 modifiers, its own Shift and then 2000 Ctrls, while c comes after the last
  // group and has none. The two long chords together stay well below the size limit tested next.
  const std::vector<Modifier> ctrls(depth, kCtrl);
  EXPECT_THAT(parse_key_sequence(repeated("^(", depth) + "a+b" + repeated(")", depth) + "c", false),
              IsOkAnd(KeySequence{key(0x41, ctrls),
                                  key(0x42,
                                      [&] {
                                        std::vector<Modifier> m{kShift};
                                        m.insert(m.end(), ctrls.begin(), ctrls.end());
                                        return m;
                                      }()),
                                  key(0x43)}));
}

// Exactly 65536 steps are accepted. Parsing stops at the first one too many, so 70000 characters
// fail at position 65537 and not at the end.
TEST(KeySequence, RefusesMoreThan65536Steps) {
  EXPECT_THAT(parse_key_sequence(std::string(65536, 'a'), false),
              IsOkAnd(::testing::SizeIs(65536)));
  EXPECT_THAT(parse_key_sequence(std::string(70000, 'a'), false), IsErr(err(65537, kTooManySteps)));
  // The opening parenthesis is one character and each pause is nine, which puts the end of pause
  // 65537 at 589834.
  EXPECT_THAT(parse_key_sequence("(" + repeated("{SLEEP 1}", 65537) + ")", false),
              IsErr(err(1 + 65537 * 9, kTooManySteps)));
  // A repeat count is one step, and literal text merges into one step.
  EXPECT_THAT(parse_key_sequence("{ENTER 70000}", false),
              IsOkAnd(KeySequence{key(0x0D, {}, 70000)}));
  EXPECT_THAT(parse_key_sequence(std::string(70000, 'a'), true),
              IsOkAnd(KeySequence{text(std::string(70000, 'a'))}));
  // Each modifier a chord holds is a key pressed: 300 chords in 300 nested
  // groups of Ctrl are 90,300 of them, and 64 KB of that form would be 256
  // million.
  EXPECT_THAT(parse_key_sequence(repeated("^a", 32768), false), IsOkAnd(::testing::SizeIs(32768)));
  // Each `^a` counts twice, once for the chord and once for its Ctrl, so 32768 of them fill the
  // limit of 65536 exactly. The b is character 65537 and tips it over.
  EXPECT_THAT(parse_key_sequence(repeated("^a", 32768) + "b", false),
              IsErr(err(65537, kTooManySteps)));
  // Just the error key is compared here; the position is left open.
  EXPECT_THAT(
      parse_key_sequence(repeated("^(", 300) + repeated("a", 300) + repeated(")", 300), false),
      IsErr(::testing::Field(&KeySeqError::key, kTooManySteps)));
}

// The two strings and the code table run in parallel: index i is one physical key, without Shift
// in `plain` and with it in `shifted`.
TEST(KeySequence, CharToKeyStepFollowsTheUsLayout) {
  const std::string_view plain = "`-=[]\\;',./";
  const std::string_view shifted = "~_+{}|:\"<>?";
  const std::uint16_t codes[] = {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
  for (std::size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(plain.substr(i, 1));
    EXPECT_THAT(char_to_key_step(char32_t(plain[i]), {}, 1), Optional(chord(codes[i])));
    EXPECT_THAT(char_to_key_step(char32_t(shifted[i]), {}, 1), Optional(chord(codes[i], {kShift})));
  }
  // Each character sits at the index of its digit key, so `)` at 0 maps to 0x30 and `(` at 9 to
  // 0x39. The added Shift goes after the modifiers passed in, hence Ctrl before Shift.
  const std::string_view digits = ")!@#$%^&*(";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    SCOPED_TRACE(digits.substr(i, 1));
    EXPECT_THAT(char_to_key_step(char32_t(digits[i]), {kCtrl}, 2),
                Optional(chord(static_cast<std::uint16_t>(0x30 + i), {kCtrl, kShift}, 2)));
  }
  // Letters map to the code of their capital, with no Shift added for the lower-case form.
  EXPECT_THAT(char_to_key_step(U'z', {}, 1), Optional(chord(0x5A)));
  EXPECT_THAT(char_to_key_step(U'\r', {}, 1), Optional(chord(0x0D)));
  EXPECT_THAT(char_to_key_step(U'\x1B', {}, 1), Optional(chord(0x1B)));
  EXPECT_THAT(char_to_key_step(U'\b', {}, 1), Optional(chord(0x08)));
  // Characters without a key in this layout give no chord at all, among them the delete character
  // 0x7F.
  EXPECT_EQ(char_to_key_step(U'é', {}, 1), std::nullopt);
  EXPECT_EQ(char_to_key_step(U'\x7F', {}, 1), std::nullopt);
}

// Pauses, mouse buttons and wheel turns are skipped until a chord with a virtual key is found, and
// its modifiers come with it. A text that does not parse, such as `^{F8` without its brace, gives
// no hotkey, just like an empty one, so callers cannot tell the two apart.
TEST(KeySequence, HotkeyIsTheFirstKeyboardChord) {
  EXPECT_THAT(parse_hotkey("^%{F8}"), Optional(Hotkey{{kCtrl, kAlt}, 0x77}));
  EXPECT_THAT(parse_hotkey("{SLEEP 5}{MOUSE_LEFT}+x"), Optional(Hotkey{{kShift}, 0x58}));
  EXPECT_EQ(parse_hotkey("{SLEEP 5}"), std::nullopt);
  EXPECT_EQ(parse_hotkey("{MOUSE_WHEEL 1}"), std::nullopt);
  EXPECT_EQ(parse_hotkey("^{F8"), std::nullopt);
  EXPECT_EQ(parse_hotkey(""), std::nullopt);
}

}  // namespace
}  // namespace tw::keyseq
