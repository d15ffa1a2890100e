// The window a gesture is aimed at, as the host resolves it under the pointer
// or in the foreground. Shared by the engine, the Windows side and the
// platform-neutral models; how it is found belongs to the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tw {

struct TargetWindow {
  std::string window_class;                 // class name, UTF-8
  std::optional<std::string> program_path;  // image path of the owning process, when readable
  std::uint64_t window = 0;                 // the window handle
  std::uint32_t process_id = 0;
  bool desktop = false;       // the window is the desktop
  bool edge_gesture = false;  // set by the engine when a binding begins with an edge step

  friend bool operator==(const TargetWindow&, const TargetWindow&) = default;
};

}  // namespace tw
