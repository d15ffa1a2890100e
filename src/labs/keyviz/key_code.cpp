/*
 * Packs keyboard events into words, names the physical key of such a word, and sorts names into
 * classes. Naming goes from the virtual-key code to the scan code: a few keys are settled by the
 * first, the rest by one of two tables chosen by the extended flag. The class tests work on the
 * resulting names alone, and those names are views of static text.
 */
#include "labs/keyviz/key_code.h"

#include <array>
#include <string_view>

#include "core/os/keys/virtual_keys.h"

namespace tw::labs {

namespace {

using namespace std::string_view_literals;

struct ExtendedKey {
  std::uint16_t scan;
  std::string_view code;
};
// The same scan code can mean another key here than in kScan: 72 is "ArrowUp" with the extended
// flag and "Numpad8" without it. The list is searched in turn, as its codes have wide gaps.
constexpr ExtendedKey kExtended[] = {
    {28, "NumpadEnter"}, {29, "ControlRight"}, {53, "NumpadDivide"}, {55, "PrintScreen"},
    {56, "AltRight"},    {69, "NumLock"},      {71, "Home"},         {72, "ArrowUp"},
    {73, "PageUp"},      {75, "ArrowLeft"},    {77, "ArrowRight"},   {79, "End"},
    {80, "ArrowDown"},   {81, "PageDown"},     {82, "Insert"},       {83, "Delete"},
    {91, "MetaLeft"},    {92, "MetaRight"},    {93, "ContextMenu"},
};

// Scan codes 0-88 of keys without the extended flag; "" where none.
constexpr std::array<std::string_view, 89> kScan = {
    ""sv,
    "Escape",
    "Digit1",
    "Digit2",
    "Digit3",
    "Digit4",
    "Digit5",
    "Digit6",
    "Digit7",
    "Digit8",
    "Digit9",
    "Digit0",
    "Minus",
    "Equal",
    "Backspace",
    "Tab",
    "KeyQ",
    "KeyW",
    "KeyE",
    "KeyR",
    "KeyT",
    "KeyY",
    "KeyU",
    "KeyI",
    "KeyO",
    "KeyP",
    "BracketLeft",
    "BracketRight",
    "Enter",
    "ControlLeft",
    "KeyA",
    "KeyS",
    "KeyD",
    "KeyF",
    "KeyG",
    "KeyH",
    "KeyJ",
    "KeyK",
    "KeyL",
    "Semicolon",
    "Quote",
    "Backquote",
    "ShiftLeft",
    "Backslash",
    "KeyZ",
    "KeyX",
    "KeyC",
    "KeyV",
    "KeyB",
    "KeyN",
    "KeyM",
    "Comma",
    "Period",
    "Slash",
    "ShiftRight",
    "NumpadMultiply",
    "AltLeft",
    "Space",
    "CapsLock",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "NumLock",
    "ScrollLock",
    "Numpad7",
    "Numpad8",
    "Numpad9",
    "NumpadSubtract",
    "Numpad4",
    "Numpad5",
    "Numpad6",
    "NumpadAdd",
    "Numpad1",
    "Numpad2",
    "Numpad3",
    "Numpad0",
    "NumpadDecimal",
    "",
    "",
    "IntlBackslash",
    "F11",
    "F12",
};

constexpr std::array<std::string_view, 24> kFunctionKeys = {
    "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

constexpr std::string_view kNamed[] = {
    "Tab",       "End",        "Home",        "Enter",       "Pause",       "Escape",
    "PageUp",    "Insert",     "Delete",      "NumLock",     "PageDown",    "CapsLock",
    "Backspace", "ScrollLock", "NumpadEnter", "PrintScreen", "ContextMenu",
};

}  // namespace

KeyWord KeyWord::make(std::uint16_t vk, std::uint16_t scan, bool extended, bool down, bool repeat) {
  // Each part is widened to 64 bits before its shift, since a shift by 32 or more would not be
  // defined for a narrower type. Virtual key 0x41 with scan code 30, pressed and not repeated,
  // gives 0x100001E0041.
  return {std::uint64_t{vk} | (std::uint64_t{scan} << 16) | (std::uint64_t{extended} << 32) |
          (std::uint64_t{down} << 40) | (std::uint64_t{repeat} << 48)};
}

std::optional<std::string_view> key_code(KeyWord word) {
  const std::uint16_t vk = word.vk();
  // Must come before the tables, so that the scan code sent with this key has no say in its name.
  if (vk == vk::kPause) return "Pause";
  if (vk == vk::kProcessKey || vk == vk::kPacket) return std::nullopt;
  // An extended key that is not in the list has no name; falling through to kScan would give it
  // the name of a different key.
  if (word.extended()) {
    for (const ExtendedKey& key : kExtended) {
      if (key.scan == word.scan()) return key.code;
    }
    return std::nullopt;
  }
  // F13 to F24 have no entry in kScan, so function keys go by virtual-key code. The names must
  // stay in order, as the distance from kF1 is the index: F13 is 12 further and reads entry 12.
  if (vk >= vk::kF1 && vk <= vk::kF24) return kFunctionKeys[vk - vk::kF1];
  // Index 0, the two blank entries 84 and 85, and scan codes from 89 up have no name.
  if (word.scan() >= kScan.size() || kScan[word.scan()].empty()) return std::nullopt;
  return kScan[word.scan()];
}

bool is_modifier_code(std::string_view code) {
  // Prefixes cover the left and right key together: "AltLeft" and "AltRight" both match.
  // "ContextMenu" does not, as it differs from "Control" at the fifth letter.
  return code.starts_with("Control") || code.starts_with("Alt") || code.starts_with("Shift") ||
         code.starts_with("Meta");
}

bool is_named_key(std::string_view code) {
  for (std::string_view named : kNamed) {
    if (code == named) return true;
  }
  if (code.starts_with("Arrow")) return true;
  // Names are compared whole. Letters, digits, "Space" and the modifiers match none of the tests
  // and end as false.
  for (std::string_view f : kFunctionKeys) {
    if (code == f) return true;
  }
  return false;
}

}  // namespace tw::labs
