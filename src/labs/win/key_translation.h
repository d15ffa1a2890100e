// The cap legends of the system's keyboard layouts: the key translation of a
// layout through platform/keyboard, for build_system_legends.
#pragma once

#include <cstdint>
#include <optional>

#include "labs/runtime/legends.h"
#include "platform/keyboard/layout.h"

namespace tw::labs::win {

class SystemKeyTranslation final : public KeyTranslation {
 public:
  explicit SystemKeyTranslation(platform::KeyboardLayout layout) : layout_(layout) {}
  std::uint16_t scan_to_vk(std::uint16_t scan) const override;
  std::optional<char16_t> first_unit(std::uint16_t vk, std::uint16_t scan) const override;

 private:
  platform::KeyboardLayout layout_;
};

// The legends of `layout` (build_system_legends over its translation).
Legends legends_for_layout(platform::KeyboardLayout layout);

}  // namespace tw::labs::win
