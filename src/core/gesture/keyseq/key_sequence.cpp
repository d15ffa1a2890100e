#include "core/gesture/keyseq/key_sequence.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "core/base/text/ascii.h"
#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"
#include "core/os/keys/virtual_keys.h"

namespace tw::keyseq {

namespace {

// ---------------------------------------------------------------------------
// Tables

// What a braced name stands for; `value` is the virtual-key code, the mouse
// button or the wheel axis.
enum class NameKind : std::uint8_t { kKey, kButton, kWheel, kSleep };
struct NamedItem {
  std::string_view name;
  NameKind kind;
  std::uint16_t value;
};

// The named keys, mouse buttons, wheels and the pause, sorted by name for
// bisection. Names are matched after ASCII upper-casing.
constexpr std::array<NamedItem, 56> kNames = {{
    {"ALT", NameKind::kKey, vk::kMenu},
    {"BACKSPACE", NameKind::kKey, vk::kBack},
    {"BREAK", NameKind::kKey, vk::kCancel},
    {"BROWSER_BACK", NameKind::kKey, vk::kBrowserBack},
    {"BROWSER_FAVORITES", NameKind::kKey, vk::kBrowserFavorites},
    {"BROWSER_FORWARD", NameKind::kKey, vk::kBrowserForward},
    {"BROWSER_HOME", NameKind::kKey, vk::kBrowserHome},
    {"BROWSER_REFRESH", NameKind::kKey, vk::kBrowserRefresh},
    {"BROWSER_SEARCH", NameKind::kKey, vk::kBrowserSearch},
    {"BROWSER_STOP", NameKind::kKey, vk::kBrowserStop},
    {"CAPSLOCK", NameKind::kKey, vk::kCapital},
    {"CTRL", NameKind::kKey, vk::kControl},
    {"DEL", NameKind::kKey, vk::kDelete},
    {"DELETE", NameKind::kKey, vk::kDelete},
    {"DOWN", NameKind::kKey, vk::kDown},
    {"END", NameKind::kKey, vk::kEnd},
    {"ENTER", NameKind::kKey, vk::kReturn},
    {"ESC", NameKind::kKey, vk::kEscape},
    {"HOME", NameKind::kKey, vk::kHome},
    {"INS", NameKind::kKey, vk::kInsert},
    {"INSERT", NameKind::kKey, vk::kInsert},
    {"LALT", NameKind::kKey, vk::kLMenu},
    {"LCTRL", NameKind::kKey, vk::kLControl},
    {"LEFT", NameKind::kKey, vk::kLeft},
    {"LSHIFT", NameKind::kKey, vk::kLShift},
    {"LWIN", NameKind::kKey, vk::kLWin},
    {"MEDIA_NEXT", NameKind::kKey, vk::kMediaNextTrack},
    {"MEDIA_PLAY", NameKind::kKey, vk::kMediaPlayPause},
    {"MEDIA_PLAY_PAUSE", NameKind::kKey, vk::kMediaPlayPause},
    {"MEDIA_PREV", NameKind::kKey, vk::kMediaPrevTrack},
    {"MEDIA_STOP", NameKind::kKey, vk::kMediaStop},
    {"MOUSE_HWHEEL", NameKind::kWheel, 6},
    {"MOUSE_LEFT", NameKind::kButton, 0},
    {"MOUSE_MIDDLE", NameKind::kButton, 2},
    {"MOUSE_RIGHT", NameKind::kButton, 1},
    {"MOUSE_WHEEL", NameKind::kWheel, 5},
    {"MOUSE_X1", NameKind::kButton, 3},
    {"MOUSE_X2", NameKind::kButton, 4},
    {"PGDN", NameKind::kKey, vk::kNext},
    {"PGUP", NameKind::kKey, vk::kPrior},
    {"PRTSC", NameKind::kKey, vk::kSnapshot},
    {"RALT", NameKind::kKey, vk::kRMenu},
    {"RCTRL", NameKind::kKey, vk::kRControl},
    {"RETURN", NameKind::kKey, vk::kReturn},
    {"RIGHT", NameKind::kKey, vk::kRight},
    {"RSHIFT", NameKind::kKey, vk::kRShift},
    {"RWIN", NameKind::kKey, vk::kRWin},
    {"SHIFT", NameKind::kKey, vk::kShift},
    {"SLEEP", NameKind::kSleep, 0},
    {"SPACE", NameKind::kKey, vk::kSpace},
    {"TAB", NameKind::kKey, vk::kTab},
    {"UP", NameKind::kKey, vk::kUp},
    {"VOLUME_DOWN", NameKind::kKey, vk::kVolumeDown},
    {"VOLUME_MUTE", NameKind::kKey, vk::kVolumeMute},
    {"VOLUME_UP", NameKind::kKey, vk::kVolumeUp},
    {"WIN", NameKind::kKey, vk::kLWin},
}};
static_assert(std::ranges::is_sorted(kNames, {}, &NamedItem::name));

char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Orders names as their ASCII upper-cased forms.
bool name_less(const NamedItem& item, std::string_view name) {
  return std::lexicographical_compare(item.name.begin(), item.name.end(), name.begin(), name.end(),
                                      [](char a, char b) {
                                        return static_cast<unsigned char>(ascii_upper(a)) <
                                               static_cast<unsigned char>(ascii_upper(b));
                                      });
}

const NamedItem* find_name(std::string_view name) {
  const auto* it = std::lower_bound(kNames.begin(), kNames.end(), name, name_less);
  if (it == kNames.end() || !text::ascii_iequals(it->name, name)) return nullptr;
  return it;
}

// Punctuation of the US layout: the character, its key, and whether Shift types it.
struct PunctKey {
  char c;
  std::uint8_t key;
  bool shift;
};
constexpr std::array<PunctKey, 32> kPunctuation = {{
    {'`', vk::kOem3, false},      {'-', vk::kOemMinus, false}, {'=', vk::kOemPlus, false},
    {'[', vk::kOem4, false},      {']', vk::kOem6, false},     {'\\', vk::kOem5, false},
    {';', vk::kOem1, false},      {'\'', vk::kOem7, false},    {',', vk::kOemComma, false},
    {'.', vk::kOemPeriod, false}, {'/', vk::kOem2, false},  //
    {'~', vk::kOem3, true},       {'_', vk::kOemMinus, true},  {'+', vk::kOemPlus, true},
    {'{', vk::kOem4, true},       {'}', vk::kOem6, true},      {'|', vk::kOem5, true},
    {':', vk::kOem1, true},       {'"', vk::kOem7, true},      {'<', vk::kOemComma, true},
    {'>', vk::kOemPeriod, true},  {'?', vk::kOem2, true},  //
    {')', vk::k0 + 0, true},      {'!', vk::k0 + 1, true},     {'@', vk::k0 + 2, true},
    {'#', vk::k0 + 3, true},      {'$', vk::k0 + 4, true},     {'%', vk::k0 + 5, true},
    {'^', vk::k0 + 6, true},      {'&', vk::k0 + 7, true},     {'*', vk::k0 + 8, true},
    {'(', vk::k0 + 9, true},
}};

// Characters typed by a key of their own, as control characters or space.
struct ControlKey {
  char32_t c;
  std::uint8_t key;
};
constexpr std::array<ControlKey, 6> kControls = {{
    {U'\b', vk::kBack},
    {U'\t', vk::kTab},
    {U'\n', vk::kReturn},
    {U'\r', vk::kReturn},
    {U'\x1B', vk::kEscape},
    {U' ', vk::kSpace},
}};

// ---------------------------------------------------------------------------
// Characters

// Marks an ill-formed byte sequence (its maximal subpart); reported as
// U+FFFD, never typed.
constexpr char32_t kIllFormed = 0xFFFFFFFF;

std::vector<char32_t> decode(std::string_view bytes) {
  std::vector<char32_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const text::Utf8Char c = text::decode_utf8(bytes, i);
    out.push_back(c.status == text::Utf8Status::kWellFormed ? c.code_point : kIllFormed);
    i += c.length;
  }
  return out;
}

void append_char(std::string& out, char32_t c) {
  text::append_utf8(out, c == kIllFormed ? U'\uFFFD' : c);
}

std::string encode(const char32_t* begin, const char32_t* end) {
  std::string out;
  out.reserve(static_cast<std::size_t>(end - begin));
  for (const char32_t* p = begin; p != end; ++p) append_char(out, *p);
  return out;
}

// ---------------------------------------------------------------------------
// Numbers

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A signed decimal integer in 64 bits: optional sign, one or more digits, nothing else.
std::optional<std::int64_t> parse_i64(std::string_view s) {
  std::string_view digits = s;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit)) return std::nullopt;
  if (s[0] == '+') s.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// An unsigned 16-bit decimal integer; a leading '+' and leading zeros are accepted.
std::optional<std::uint16_t> parse_u16(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || !std::all_of(s.begin(), s.end(), is_digit)) return std::nullopt;
  std::uint16_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// ---------------------------------------------------------------------------
// Parser

using Failure = std::unexpected<KeySeqError>;

Failure error(std::size_t pos, std::string_view key) {
  return Failure(KeySeqError{pos, std::string(key), {}});
}

Failure error(std::size_t pos, std::string_view key, std::string_view param, std::string value) {
  return Failure(KeySeqError{pos, std::string(key), {{std::string(param), std::move(value)}}});
}

// At most this many steps come out of one text, each modifier a chord holds
// counted as a step of its own (a key pressed); no person types more, and
// the limit bounds what a worker holds for one action, nested groups of
// modifiers included.
constexpr std::size_t kMaxSteps = 65536;

// An open group: where its steps start in the one step list, the modifiers
// typed in it and not yet used, and its node in the chain of enclosing
// modifiers.
struct Group {
  std::size_t first_step = 0;
  std::vector<Modifier> pending;
  std::uint32_t node = 0;
};

// The modifiers pending in a group's parent when the group opened; every chord
// of the group takes them, then those of the parent's node, and so on out.
// `first` and `next` skip nodes without modifiers, so the walk costs only the
// modifiers it appends.
constexpr std::uint32_t kNoNode = 0xFFFFFFFF;
struct Node {
  std::vector<Modifier> modifiers;
  std::uint32_t first = kNoNode;  // this node when it has modifiers, else `next`
  std::uint32_t next = kNoNode;   // the parent's `first`
  std::size_t chain_size = 0;     // the modifiers along the walk from `first`
};

std::optional<Modifier> modifier_of(char32_t c) {
  switch (c) {
    case U'^':
      return Modifier::kCtrl;
    case U'%':
      return Modifier::kAlt;
    case U'+':
      return Modifier::kShift;
    case U'#':
      return Modifier::kWin;
    default:
      return std::nullopt;
  }
}

// The step a braced item stands for, or why it stands for none.
using BracedResult = std::expected<KeyStep, KeySeqError>;

class Parser {
 public:
  Parser(std::string_view text, bool literal) : chars_(decode(text)), literal_(literal) {}

  std::expected<KeySequence, KeySeqError> run();

 private:
  // Parses the braced item that starts at pos_ and leaves pos_ after its '}'.
  BracedResult braced(const std::vector<Modifier>& pending);
  // Adds a step made in the group of `node`; false when the result would
  // pass kMaxSteps.
  bool push(KeyStep step, std::uint32_t node);
  // Gives every chord the modifiers of the groups around it.
  void apply_enclosing_modifiers();

  std::vector<char32_t> chars_;
  KeySequence steps_;
  std::vector<std::uint32_t> step_nodes_;  // the group node each step was made in
  std::vector<Node> nodes_;
  std::size_t result_size_ = 0;  // steps and the modifiers their chords will hold
  std::size_t pos_ = 0;
  bool literal_;
};

// Groups nest through an explicit stack rather than recursion, so a text of
// many '(' cannot exhaust the thread's stack. Steps go straight into one list
// and a closing group moves nothing: the modifiers of enclosing groups are
// applied once at the end, which keeps the parse linear in text and result.
std::expected<KeySequence, KeySeqError> Parser::run() {
  nodes_.emplace_back();
  std::vector<Group> groups(1);
  while (pos_ < chars_.size()) {
    const char32_t c = chars_[pos_];
    Group& group = groups.back();
    if (auto mod = modifier_of(c)) {
      group.pending.push_back(*mod);
      ++pos_;
    } else if (c == U'(') {
      const std::uint32_t next = nodes_[group.node].first;
      const auto node = static_cast<std::uint32_t>(nodes_.size());
      Node& added = nodes_.emplace_back(Node{std::move(group.pending), kNoNode, next, 0});
      added.first = added.modifiers.empty() ? next : node;
      added.chain_size = added.modifiers.size() + (next == kNoNode ? 0 : nodes_[next].chain_size);
      group.pending.clear();
      groups.push_back(Group{steps_.size(), {}, node});
      ++pos_;
    } else if (c == U')') {
      if (groups.size() == 1) break;  // the rest of the text is ignored
      ++pos_;
      groups.pop_back();
    } else if (c == U'{') {
      auto step = braced(group.pending);
      if (!step) return Failure(std::move(step.error()));
      if (!std::holds_alternative<Sleep>(*step)) group.pending.clear();
      if (!push(std::move(*step), group.node)) return error(pos_, kTooManySteps);
    } else if (literal_ && c != kIllFormed) {
      ++pos_;
      group.pending.clear();
      if (steps_.size() > group.first_step && std::holds_alternative<Text>(steps_.back())) {
        append_char(std::get<Text>(steps_.back()).text, c);
      } else {
        Text step;
        append_char(step.text, c);
        if (!push(std::move(step), group.node)) return error(pos_, kTooManySteps);
      }
    } else {
      ++pos_;
      auto chord = char_to_key_step(c, std::move(group.pending), 1);
      if (!chord) return error(pos_, kBadChar, "char", encode(&c, &c + 1));
      group.pending.clear();
      if (!push(std::move(*chord), group.node)) return error(pos_, kTooManySteps);
    }
  }
  if (groups.size() > 1) return error(pos_, kMissingParen);
  apply_enclosing_modifiers();
  return std::move(steps_);
}

bool Parser::push(KeyStep step, std::uint32_t node) {
  std::size_t size = 1;
  if (const auto* chord = std::get_if<Chord>(&step)) {
    size += chord->modifiers.size() + nodes_[node].chain_size;
  }
  if (size > kMaxSteps - result_size_) return false;
  result_size_ += size;
  steps_.push_back(std::move(step));
  step_nodes_.push_back(node);
  return true;
}

void Parser::apply_enclosing_modifiers() {
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    auto* chord = std::get_if<Chord>(&steps_[i]);
    if (chord == nullptr) continue;
    for (std::uint32_t n = nodes_[step_nodes_[i]].first; n != kNoNode; n = nodes_[n].next) {
      chord->modifiers.insert(chord->modifiers.end(), nodes_[n].modifiers.begin(),
                              nodes_[n].modifiers.end());
    }
  }
}

BracedResult Parser::braced(const std::vector<Modifier>& pending) {
  const char32_t* begin = chars_.data() + pos_ + 1;
  const char32_t* end = chars_.data() + chars_.size();
  const char32_t* close = std::find(begin, end, U'}');
  if (close == end) return error(chars_.size(), kMissingBrace);
  pos_ = static_cast<std::size_t>(close - chars_.data()) + 1;
  const std::size_t at = pos_;

  // The argument is checked before the name means anything.
  const char32_t* space = std::find(begin, close, U' ');
  const std::string name = encode(begin, space);
  std::optional<std::int64_t> arg;
  std::string arg_text;
  if (space != close) {
    arg_text = std::string(text::trim_white_space(encode(space + 1, close)));
    arg = parse_i64(arg_text);
    if (!arg) return error(at, kBadArg, "arg", arg_text);
  }

  // A count beyond its 32-bit field would wrap to a wrong count; refuse it.
  std::uint32_t repeat = 1;
  const bool repeat_fits = !arg || *arg <= std::numeric_limits<std::uint32_t>::max();
  if (arg && *arg > 0 && repeat_fits) repeat = static_cast<std::uint32_t>(*arg);
  auto chord = [&](Chord step) -> BracedResult {
    if (!repeat_fits) return error(at, kBadArg, "arg", arg_text);
    step.repeat = repeat;
    return step;
  };

  if (const NamedItem* item = find_name(name)) {
    switch (item->kind) {
      case NameKind::kKey:
        return chord(Chord{pending, VirtualKey{item->value}, 1});
      case NameKind::kButton:
        return chord(Chord{pending, static_cast<config::MouseButton>(item->value), 1});
      case NameKind::kWheel:
        if (!arg) return error(at, kWheelNeedsArg, "name", std::string(item->name));
        if (*arg < std::numeric_limits<std::int32_t>::min() ||
            *arg > std::numeric_limits<std::int32_t>::max()) {
          return error(at, kBadArg, "arg", arg_text);
        }
        return Chord{pending,
                     Wheel{static_cast<WheelAxis>(item->value), static_cast<std::int32_t>(*arg)},
                     1};
      case NameKind::kSleep:
        if (!arg || *arg < 0) return error(at, kSleepNeedsMs);
        if (*arg > std::numeric_limits<std::uint32_t>::max()) {
          return error(at, kBadArg, "arg", arg_text);
        }
        return Sleep{static_cast<std::uint32_t>(*arg)};
    }
  }
  if (!name.empty() && (name[0] == 'F' || name[0] == 'f')) {
    auto n = parse_u16(std::string_view(name).substr(1));
    if (n && *n >= 1 && *n <= 24) {
      return chord(Chord{pending, VirtualKey{static_cast<std::uint16_t>(vk::kF1 + *n - 1)}, 1});
    }
  }
  if (name.size() == 2 && (name[0] == 'N' || name[0] == 'n') && is_digit(name[1])) {
    return chord(
        Chord{pending, VirtualKey{static_cast<std::uint16_t>(vk::kNumpad0 + (name[1] - '0'))}, 1});
  }
  if (space - begin == 1) {
    auto one = char_to_key_step(*begin, pending, 1);
    if (!one) return error(at, kBadChar, "char", name);
    return chord(std::move(*one));
  }
  return error(at, kUnknownKey, "name", name);
}

}  // namespace

std::optional<Chord> char_to_key_step(char32_t c, std::vector<Modifier> modifiers,
                                      std::uint32_t repeat) {
  std::uint16_t key = 0;
  bool shift = false;
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z')) {
    key = static_cast<std::uint16_t>(c);  // digit and letter keys are their characters
  } else if (c >= U'a' && c <= U'z') {
    key = static_cast<std::uint16_t>(vk::kA + (c - U'a'));
  } else if (auto ctl = std::find_if(kControls.begin(), kControls.end(),
                                     [c](const ControlKey& k) { return k.c == c; });
             ctl != kControls.end()) {
    key = ctl->key;
  } else if (auto p = std::find_if(kPunctuation.begin(), kPunctuation.end(),
                                   [c](const PunctKey& k) { return char32_t(k.c) == c; });
             p != kPunctuation.end()) {
    key = p->key;
    shift = p->shift;
  } else {
    return std::nullopt;
  }
  if (shift && std::find(modifiers.begin(), modifiers.end(), Modifier::kShift) == modifiers.end()) {
    modifiers.push_back(Modifier::kShift);
  }
  return Chord{std::move(modifiers), VirtualKey{key}, repeat};
}

std::expected<KeySequence, KeySeqError> parse_key_sequence(std::string_view text, bool literal) {
  return Parser(text, literal).run();
}

std::optional<Hotkey> parse_hotkey(std::string_view text) {
  auto steps = parse_key_sequence(text, false);
  if (!steps) return std::nullopt;
  for (const KeyStep& step : *steps) {
    const auto* chord = std::get_if<Chord>(&step);
    if (!chord) continue;
    if (const auto* key = std::get_if<VirtualKey>(&chord->target)) {
      return Hotkey{chord->modifiers, key->code};
    }
  }
  return std::nullopt;
}

}  // namespace tw::keyseq
