// What the shell cases of the contract suite do as the user would, on the
// desktop they run on: on Linux a simulated desktop with a private
// simulation folder; on Windows the system's own (under Wine, the test
// runner's desktop with its taskbar).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform::contract {

class ShellDesktop {
 public:
  ShellDesktop();
  ~ShellDesktop();
  ShellDesktop(const ShellDesktop&) = delete;
  ShellDesktop& operator=(const ShellDesktop&) = delete;

  // Why this desktop has no taskbar with a tray, nor menus (for GTEST_SKIP:
  // Wine without a display); none when it has.
  std::optional<std::string> shell_missing() const;
  // The user picks item `id` in the next popup menu of `owner`, `downs`
  // presses of the down arrow from the top; with `id` 0 the menu is closed.
  void pick_in_next_menu(Window owner, std::uint32_t id, int downs);
  // The user clicks tray icon `id` of `window` with the left button.
  [[nodiscard]] Result<void> click_tray_icon(Window window, std::uint32_t id);
  // A private folder for the bridge's channel (unused by the system's).
  std::filesystem::path bridge_folder() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw::platform::contract
