/*
 * Builds key, button, wheel and text records, each carrying the injected marker by which this
 * program's hooks recognise and skip them. Key sequences and single releases go out record by
 * record with failures dropped, while text and shortcuts go as one batch whose inserted count is
 * checked. Reading the selection builds on both the message copy and the key sequence player, then
 * polls the clipboard until text appears or the wait ends. These calls can sleep, so they belong
 * on a thread that may block.
 */
#include "win/input/injection.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "core/base/text/unicode.h"
#include "core/os/keys/virtual_keys.h"
#include "platform/clipboard/clipboard.h"
#include "platform/input/input.h"
#include "platform/text/utf16.h"
#include "win/hooks/hook_event.h"
#include "win/input/message_copy.h"

namespace tw::win {
namespace {

namespace p = platform;

// Tapped by release_keys only to come between a modifier's press and its release.
constexpr std::uint16_t kUnassignedKey = 0xE8;
constexpr auto kCopyWait = std::chrono::milliseconds(500);
constexpr auto kCopyPoll = std::chrono::milliseconds(20);
constexpr std::string_view kUnicodeInputFailed = "Unicode input failed; check target permissions";
constexpr std::string_view kShortcutInputFailed = "Shortcut input failed; check target permissions";

// Text of white space alone counts as no text, so the callers keep waiting for something usable.
std::optional<std::string> text_if_not_blank(std::optional<std::string> text) {
  if (text && !text::trim_white_space(*text).empty()) return text;
  return std::nullopt;
}

// How a key is sent: its scan code from the layout, extended or not, or
// with no scan code at all.
enum class ScanKind : std::uint8_t { kNone, kPlain, kExtended };

// Both ends are included.
struct KeyRange {
  std::uint8_t first;
  std::uint8_t last;
  ScanKind kind;
};
// The ranges do not overlap, so their order does not matter; keep it so, because the first match
// wins. For example, 0x25 falls in the first range and is extended, while 0x6C is in none and goes
// without a scan code.
constexpr KeyRange kKeyRanges[] = {
    {0x21, 0x28, ScanKind::kExtended}, {0x2D, 0x2E, ScanKind::kExtended},
    {0x5B, 0x5D, ScanKind::kExtended}, {0x6F, 0x6F, ScanKind::kExtended},
    {0x90, 0x90, ScanKind::kExtended}, {0xA3, 0xA3, ScanKind::kExtended},
    {0xA5, 0xA5, ScanKind::kExtended}, {0x08, 0x09, ScanKind::kPlain},
    {0x0D, 0x0D, ScanKind::kPlain},    {0x10, 0x12, ScanKind::kPlain},
    {0x14, 0x14, ScanKind::kPlain},    {0x1B, 0x1B, ScanKind::kPlain},
    {0x20, 0x20, ScanKind::kPlain},    {0x30, 0x39, ScanKind::kPlain},
    {0x41, 0x5A, ScanKind::kPlain},    {0x60, 0x6B, ScanKind::kPlain},
    {0x6D, 0x6E, ScanKind::kPlain},    {0x70, 0x87, ScanKind::kPlain},
    {0x91, 0x91, ScanKind::kPlain},    {0xA0, 0xA2, ScanKind::kPlain},
    {0xA4, 0xA4, ScanKind::kPlain},    {0xBA, 0xC0, ScanKind::kPlain},
    {0xDB, 0xDF, ScanKind::kPlain},    {0xE2, 0xE2, ScanKind::kPlain},
};

ScanKind scan_kind(std::uint16_t vk) {
  for (const auto& r : kKeyRanges) {
    if (vk >= r.first && vk <= r.last) return r.kind;
  }
  return ScanKind::kNone;
}

// The data field tells the two X buttons apart, since they share the same flags; it is 0 for the
// others.
struct ButtonFlags {
  std::uint32_t down;
  std::uint32_t up;
  std::int32_t data;
};
// Indexed by the value of config::MouseButton, so the rows have to follow the order of that enum.
constexpr std::array<ButtonFlags, 5> kButtonFlags = {{
    {p::kMouseEventLeftDown, p::kMouseEventLeftUp, 0},
    {p::kMouseEventRightDown, p::kMouseEventRightUp, 0},
    {p::kMouseEventMiddleDown, p::kMouseEventMiddleUp, 0},
    {p::kMouseEventXDown, p::kMouseEventXUp, 1},
    {p::kMouseEventXDown, p::kMouseEventXUp, 2},
}};

// In the order of keyseq::Modifier.
constexpr std::array<std::uint16_t, 4> kModifierKeys = {vk::kControl, vk::kMenu, vk::kShift,
                                                        vk::kLWin};

std::uint16_t modifier_key(keyseq::Modifier m) {
  return kModifierKeys[static_cast<std::size_t>(m)];
}

// A record the system refuses is lost like a dropped key; nothing to retry.
void send(const p::KeyInput& r) {
  (void)send_marked_input(r);
}
void send(const p::MouseInput& r) {
  (void)send_marked_input(r);
}

// A wheel target has no held state: its whole turn is sent here, and target_up does nothing for
// it.
void target_down(const keyseq::KeyTarget& target) {
  if (const auto* key = std::get_if<keyseq::VirtualKey>(&target)) {
    send(key_input(key->code, true));
  } else if (const auto* button = std::get_if<config::MouseButton>(&target)) {
    send(button_input(*button, true));
  } else {
    send(wheel_input(std::get<keyseq::Wheel>(target)));
  }
}

void target_up(const keyseq::KeyTarget& target) {
  if (const auto* key = std::get_if<keyseq::VirtualKey>(&target)) {
    send(key_input(key->code, false));
  } else if (const auto* button = std::get_if<config::MouseButton>(&target)) {
    send(button_input(*button, false));
  }
}

// Releases in reverse order of pressing, so modifiers nest: Ctrl then Shift down means Shift then
// Ctrl up.
void modifiers_up(const std::vector<keyseq::Modifier>& mods) {
  for (auto it = mods.rbegin(); it != mods.rend(); ++it) send(key_input(modifier_key(*it), false));
}

}  // namespace

// The virtual key is always filled in; the scan code is added only when the table lists the key
// and the layout has a code for it. Programs that read scan codes would otherwise see 0 for
// ordinary keys.
p::KeyInput key_input(std::uint16_t vk, bool down) {
  p::KeyInput r{.vk = vk, .extra_info = kInjectedMarker};
  if (!down) r.flags |= p::kKeyEventKeyUp;
  if (vk == 0x2C) {  // Print Screen: the layout's code is not the one programs expect
    r.scan = 0x37;
    r.flags |= p::kKeyEventExtended;
    return r;
  }
  const ScanKind kind = scan_kind(vk);
  if (kind == ScanKind::kNone) return r;
  // Keeps the low byte only, as the extended prefix travels in the flag instead: a mapped 0xE05B
  // is sent as 0x5B, with the flag coming from the table.
  const std::uint32_t scan = p::map_virtual_key_to_scan(vk) & 0xFF;
  if (scan == 0) return r;
  r.scan = static_cast<std::uint16_t>(scan);
  if (kind == ScanKind::kExtended) r.flags |= p::kKeyEventExtended;
  return r;
}

p::MouseInput button_input(config::MouseButton button, bool down) {
  const auto& f = kButtonFlags[static_cast<std::size_t>(button)];
  return p::MouseInput{
      .mouse_data = f.data, .flags = down ? f.down : f.up, .extra_info = kInjectedMarker};
}

// The amount is passed on unscaled, so it has to be in the system's wheel units already; its sign
// gives the direction.
p::MouseInput wheel_input(const keyseq::Wheel& wheel) {
  const std::uint32_t flag =
      wheel.axis == keyseq::WheelAxis::kHorizontal ? p::kMouseEventHWheel : p::kMouseEventWheel;
  return p::MouseInput{.mouse_data = wheel.amount, .flags = flag, .extra_info = kInjectedMarker};
}

Result<void> send_marked_input(const p::KeyInput& record) {
  return p::send_input(record);
}
Result<void> send_marked_input(const p::MouseInput& record) {
  return p::send_input(record);
}

// Sends UTF-16 units as Unicode key events, independent of the keyboard layout; a character
// outside the basic plane goes as two units, each pressed and released. Empty text succeeds
// without sending. On failure, part of the text may already have been typed, so a retry could
// double it.
Result<void> type_text(std::string_view text) {
  const std::u16string units = p::to_utf16(text);
  if (units.empty()) return {};
  std::vector<p::InputRecord> records;
  // Two records a byte is never less than two a unit.
  records.reserve(2 * text.size());
  for (const char16_t unit : units) {
    for (const std::uint32_t flags :
         {p::kKeyEventUnicode, p::kKeyEventUnicode | p::kKeyEventKeyUp}) {
      records.emplace_back(p::KeyInput{
          .scan = static_cast<std::uint16_t>(unit), .flags = flags, .extra_info = kInjectedMarker});
    }
  }
  const auto inserted = p::send_input(records);
  if (!inserted || *inserted != records.size()) {
    return fail(ErrorCode::kIo, std::string(kUnicodeInputFailed));
  }
  return {};
}

Result<void> send_shortcut(std::uint16_t key, keyseq::Modifier modifier) {
  const std::uint16_t mod = modifier_key(modifier);
  const std::array<p::InputRecord, 4> records = {key_input(mod, true), key_input(key, true),
                                                 key_input(key, false), key_input(mod, false)};
  const auto inserted = p::send_input(records);
  if (inserted && *inserted == records.size()) return {};
  // A batch cut short may have pressed keys without releasing them. Both releases are sent again,
  // whatever went in, so neither the key nor the modifier stays stuck.
  send(key_input(key, false));
  send(key_input(mod, false));
  return fail(ErrorCode::kIo, std::string(kShortcutInputFailed));
}

// Windows opens a menu or Start when Alt or a Windows key goes up with no other key in between.
// All the filler taps therefore come before the first release, while the modifiers are still down:
// for left Ctrl and left Win, one tap, then Ctrl up, then Win up.
void release_keys(std::span<const std::uint16_t> keys) {
  for (const std::uint16_t k : keys) {
    if (k == vk::kLMenu || k == vk::kRMenu || k == vk::kLWin || k == vk::kRWin) {
      send(p::KeyInput{.vk = kUnassignedKey, .extra_info = kInjectedMarker});
      send(p::KeyInput{
          .vk = kUnassignedKey, .flags = p::kKeyEventKeyUp, .extra_info = kInjectedMarker});
    }
  }
  for (const std::uint16_t k : keys) send(key_input(k, false));
}

// kPressOnly and kReleaseOnly are two halves of one hold: whatever the first presses stays down
// until the second runs with the same steps. Sleeps are kept in every mode; text is typed in the
// tap and press modes only, so a hold does not type it twice.
void play_key_sequence(const keyseq::KeySequence& steps, PlayMode mode, Clock& clock) {
  auto play = [&](const keyseq::KeyStep& step) {
    if (const auto* sleep = std::get_if<keyseq::Sleep>(&step)) {
      clock.sleep_for(std::chrono::milliseconds(sleep->ms));
      return;
    }
    if (const auto* text = std::get_if<keyseq::Text>(&step)) {
      // A text the target refuses is lost like a refused key.
      if (mode != PlayMode::kReleaseOnly) (void)type_text(text->text);
      return;
    }
    const auto& chord = std::get<keyseq::Chord>(step);
    switch (mode) {
      case PlayMode::kTap:
        for (const auto m : chord.modifiers) send(key_input(modifier_key(m), true));
        // Modifiers stay down across the repeats: Ctrl+C with repeat 2 sends Ctrl down, C down, C
        // up, C down, C up, Ctrl up. A repeat of 0 taps only the modifiers.
        for (std::uint32_t i = 0; i < chord.repeat; ++i) {
          target_down(chord.target);
          target_up(chord.target);
        }
        modifiers_up(chord.modifiers);
        break;
      case PlayMode::kPressOnly:
        // The repeat count plays no part here, as a held target is pressed once.
        for (const auto m : chord.modifiers) send(key_input(modifier_key(m), true));
        target_down(chord.target);
        break;
      case PlayMode::kReleaseOnly:
        target_up(chord.target);
        modifiers_up(chord.modifiers);
        break;
    }
  };
  if (mode == PlayMode::kReleaseOnly) {
    // Backwards, so the chord pressed last is released first.
    std::for_each(steps.rbegin(), steps.rend(), play);
  } else {
    std::for_each(steps.begin(), steps.end(), play);
  }
}

std::optional<std::string> copy_selection_by_keys(Clock& clock) {
  auto keys = keyseq::parse_key_sequence("^{C}", false);
  if (!keys) return std::nullopt;
  // Read before the keys are sent; read afterwards, a quick copy could already be counted in it
  // and the change would go unnoticed.
  const std::uint32_t before = p::clipboard_sequence_number();
  play_key_sequence(*keys, PlayMode::kTap, clock);
  const auto deadline = clock.steady_now() + kCopyWait;
  while (clock.steady_now() < deadline) {
    clock.sleep_for(kCopyPoll);
    // The number moves with any clipboard change, so a change that brings no usable text does not
    // end the wait; polling goes on until the deadline.
    if (p::clipboard_sequence_number() != before) {
      if (auto text = text_if_not_blank(p::clipboard_text())) return text;
    }
  }
  return std::nullopt;
}

// Tries the message copy first and presses keys only when that reports false, so a target that
// handles the message gets no key input.
std::optional<std::string> read_selected_text(Clock& clock) {
  if (!copy_or_cut_by_message(false)) return copy_selection_by_keys(clock);
  const auto deadline = clock.steady_now() + kCopyWait;
  for (;;) {
    // Reads before testing the deadline, so the clipboard is looked at least once and once more
    // after the last sleep.
    if (auto text = text_if_not_blank(p::clipboard_text())) return text;
    if (clock.steady_now() >= deadline) return std::nullopt;
    clock.sleep_for(kCopyPoll);
  }
}

}  // namespace tw::win
