// The fixed wide-text fields of the tray icon (tip, balloon text and title)
// and how a text is cut to fit one (the "save as" dialog's name buffer is cut
// the same way). Converting UTF-8 to UTF-16 happens at the platform
// boundary, before this.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tw::tray {

// Field sizes in UTF-16 units, the terminating zero included.
inline constexpr std::size_t kTipUnits = 128;
inline constexpr std::size_t kBalloonTextUnits = 256;
inline constexpr std::size_t kBalloonTitleUnits = 64;

// The longest prefix of `text` that leaves room for the zero in a field of
// `field_units`; a surrogate pair is never split (a lone high surrogate would
// show as garbage).
[[nodiscard]] std::u16string_view fit_field(std::u16string_view text, std::size_t field_units);

// Writes fit_field(text, field.size()) into `field` and zero-terminates it;
// returns the units written before the zero. An empty field is left alone.
std::size_t copy_to_field(std::u16string_view text, std::span<char16_t> field);

}  // namespace tw::tray
