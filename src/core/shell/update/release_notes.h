// The lines of a release's notes that the update notice shows.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::update {

// Removes markup from one line of notes.
using MarkupStripper = std::function<std::string(std::string_view)>;

// The first `n` lines of `lines` that are not empty once `strip` has run
// over them, stripped, in order.
std::vector<std::string> release_note_lines(std::span<const std::string> lines, std::size_t n,
                                            const MarkupStripper& strip);

}  // namespace tw::update
