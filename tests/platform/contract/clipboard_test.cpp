#include "platform/clipboard/clipboard.h"

#include <gtest/gtest.h>

#include "platform/contract/support/shell_desktop.h"

namespace tw::platform {
namespace {

TEST(ContractClipboard, TextRoundTripsAndEachCopyMovesTheSequence) {
  contract::ShellDesktop desktop;
  const std::uint32_t before = clipboard_sequence_number();
  set_clipboard_text("Trace — 轨迹 🌀");
  const std::uint32_t after = clipboard_sequence_number();
  EXPECT_NE(after, before);
  EXPECT_EQ(clipboard_text(), "Trace — 轨迹 🌀");
  // Reading changes nothing.
  EXPECT_EQ(clipboard_sequence_number(), after);
  set_clipboard_text("");
  EXPECT_NE(clipboard_sequence_number(), after);
  EXPECT_EQ(clipboard_text(), "");
}

}  // namespace
}  // namespace tw::platform
