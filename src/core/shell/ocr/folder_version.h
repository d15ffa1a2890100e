// Which of a folder's version-named subfolders is the newest: names read
// as dot-separated numbers, compared part by part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::ocr {

// The name's parts split at ".", each an unsigned decimal; a part that does
// not read (empty, not digits, too large) counts as 0. "beta" is {0}.
std::vector<std::uint64_t> folder_version(std::string_view name);

// The index of the name with the greatest version (a longer version beats
// its own prefix; of equal ones the later wins); none for no names.
std::optional<std::size_t> newest_version(std::span<const std::string> names);

}  // namespace tw::ocr
