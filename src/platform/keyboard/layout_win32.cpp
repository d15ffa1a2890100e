#include "platform/keyboard/layout.h"

#include <windows.h>

#include <array>

namespace tw::platform {
namespace {

HKL to_hkl(KeyboardLayout layout) {
  return reinterpret_cast<HKL>(static_cast<std::uintptr_t>(layout.id));
}

// ToUnicodeEx's flag: leave the keyboard state (a pending dead key) alone.
constexpr UINT kKeepKeyboardState = 4;

}  // namespace

KeyboardLayout thread_keyboard_layout(std::uint32_t tid) {
  return KeyboardLayout{reinterpret_cast<std::uintptr_t>(::GetKeyboardLayout(tid))};
}

std::uint32_t layout_scan_to_vk(KeyboardLayout layout, std::uint32_t scan) {
  return ::MapVirtualKeyExW(scan, MAPVK_VSC_TO_VK_EX, to_hkl(layout));
}

std::uint32_t layout_vk_to_scan(KeyboardLayout layout, std::uint32_t vk) {
  return ::MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, to_hkl(layout));
}

KeyText layout_key_text(KeyboardLayout layout, std::uint32_t vk, std::uint32_t scan,
                        KeyShifts shifts) {
  std::array<BYTE, 256> keys{};
  if (shifts.shift) keys[VK_SHIFT] = 0x80;        // held
  if (shifts.caps_lock) keys[VK_CAPITAL] = 0x01;  // toggled
  std::array<wchar_t, 8> buffer{};
  const int n = ::ToUnicodeEx(vk, scan, keys.data(), buffer.data(), static_cast<int>(buffer.size()),
                              kKeepKeyboardState, to_hkl(layout));
  if (n == 0) return {};
  KeyText text;
  text.dead = n < 0;
  const auto units = static_cast<std::size_t>(n < 0 ? 1 : std::min(n, 8));
  for (std::size_t i = 0; i < units; ++i) text.units.push_back(static_cast<char16_t>(buffer[i]));
  return text;
}

}  // namespace tw::platform
