// Finding an installed program by its text, for the command line's first
// start; replaced by the settings backend's program resolution (src/settings)
// when it lands. Until then only running programs are found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::win {

// The full path of an installed program named by `program` (a path or a
// file name): the image of a running process with that file name.
std::optional<std::string> find_program(std::string_view program);

}  // namespace tw::win
