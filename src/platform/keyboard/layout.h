// Keyboard layouts: the layout a thread uses, and a layout's translation of
// scan codes to virtual keys and back, and of a key to the text it types
// under the Shift and Caps Lock states.
#pragma once

#include <cstdint>
#include <string>

namespace tw::platform {

// A layout handle (HKL); 0 is none.
struct KeyboardLayout {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend auto operator<=>(const KeyboardLayout&, const KeyboardLayout&) = default;
};

// Handles of the layouts the simulation offers (the system's own values).
inline constexpr KeyboardLayout kLayoutUs{0x04090409};
inline constexpr KeyboardLayout kLayoutGerman{0x04070407};
inline constexpr KeyboardLayout kLayoutFrench{0x040C040C};

// The active layout of thread `tid` (GetKeyboardLayout); none for an
// unknown thread.
KeyboardLayout thread_keyboard_layout(std::uint32_t tid);

// MAPVK_VSC_TO_VK_EX: left and right keys kept apart; 0 for none.
std::uint32_t layout_scan_to_vk(KeyboardLayout layout, std::uint32_t scan);
// MAPVK_VK_TO_VSC; 0 for none.
std::uint32_t layout_vk_to_scan(KeyboardLayout layout, std::uint32_t vk);

// The keyboard state a key's text is read under; no other key counts.
struct KeyShifts {
  bool shift = false;      // either Shift key held
  bool caps_lock = false;  // Caps Lock toggled on
};

// What a key types under `shifts` (ToUnicodeEx, the keyboard state left as
// it is): its UTF-16 units, or for a dead key the unit it shows; nothing for
// a key that types nothing or a layout the system does not have.
struct KeyText {
  std::u16string units;
  bool dead = false;
  friend bool operator==(const KeyText&, const KeyText&) = default;
};
KeyText layout_key_text(KeyboardLayout layout, std::uint32_t vk, std::uint32_t scan,
                        KeyShifts shifts = {});

}  // namespace tw::platform
