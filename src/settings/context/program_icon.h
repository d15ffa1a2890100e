// The program's icon as the settings window shows it: the 32-pixel PNG of
// the program's icon set (src/app/icons, drawn by tools/icon_art), carried
// in the program. The Windows resources carry the whole set.
#pragma once

#include <cstdint>
#include <span>

namespace tw::settings {

inline constexpr int kWindowIconSide = 32;

// The PNG file's bytes; static storage.
std::span<const std::uint8_t> program_icon_png();

}  // namespace tw::settings
