// The shell's folder windows: the file-system folder that the one with a
// given top-level window shows in its visible tab. Any thread; COM is set
// up for the call and taken down after it.
#pragma once

#include <optional>
#include <string>

#include "platform/types/types.h"

namespace tw::platform {

// The path of the folder `top` shows; none when `top` is no folder window
// of the shell, its visible view shows a folder without a file-system path
// (or none shows), or the shell's window collection cannot be had.
std::optional<std::string> shell_folder_path(Window top);

}  // namespace tw::platform
