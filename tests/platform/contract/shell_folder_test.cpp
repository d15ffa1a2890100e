// The shell's folder windows, on the simulation and on the system.
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/shell/shell_folder.h"
#include "platform/window/window.h"

namespace tw::platform {
namespace {

// Asks for the folder of a plain popup window and of an empty handle. Both must give nullopt, so a
// caller can pass a window of another kind without sorting it out first.
TEST(ShellFolderContract, AWindowThatIsNoFolderWindowShowsNoFolder) {
  contract::Desktop desktop;
  auto w = create_window({.class_name = "TwContractShellFolder",
                          .style = kWsPopup,
                          .ex_style = kWsExToolWindow,
                          .rect = {20, 20, 220, 120},
                          .proc = default_window_proc});
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(shell_folder_path(*w), std::nullopt);
  EXPECT_EQ(shell_folder_path(Window{}), std::nullopt);
  // The class name is fixed, and the window does not outlive the test.
  EXPECT_TRUE(destroy_window(*w));
}

}  // namespace
}  // namespace tw::platform
