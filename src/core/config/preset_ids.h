// The ids of the built-in preset actions, in catalog order, for readers that
// only need to know whether an id exists. What each preset does lives with
// the preset catalog, which takes this list over.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tw::config {

inline constexpr std::size_t kPresetCount = 116;

// The position of the first id equal to `id` byte for byte, or nothing.
std::optional<std::size_t> find_preset_index(std::string_view id);

// All ids in catalog order; the views live for the process.
std::span<const std::string_view> preset_ids();

}  // namespace tw::config
