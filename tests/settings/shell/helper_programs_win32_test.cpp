// Windows' browser choice reads the registry's App Paths: a registered
// Chromium-based browser gets an app window, else the default browser
// opens the page.
#include <fstream>

#include <gtest/gtest.h>

#include "core/os/files/path_text.h"
#include "platform/registry/registry.h"
#include "settings/shell/helper_programs.h"
#include "support/fake_env.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

namespace p = tw::platform;
using tw::testing::fake_env;

constexpr std::string_view kEdgeKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";

TEST(HelperProgramsWin32, ChoosesARegisteredBrowserElseTheDefaultOne) {
  // A fresh prefix registers neither Edge nor Chrome.
  EXPECT_EQ(page_browser(fake_env({})), PageBrowser{});
  EXPECT_EQ(page_browser(fake_env({{"TRACEWHIRL_NO_BROWSER", "1"}})), std::nullopt);
  EXPECT_EQ(page_browser(fake_env({{"TRACEWHIRL_BROWSER", "no-such-browser"}})), std::nullopt);

  const tw::testing::TempDir dir;
  const std::filesystem::path edge = dir / "msedge.exe";
  std::ofstream(edge) << "MZ";
  auto key =
      p::reg_create_key(p::RootKey::kCurrentUser, kEdgeKey, p::kKeyQueryValue | p::kKeySetValue);
  ASSERT_TRUE(key.has_value());
  // Stored with quotes, as installers at times do.
  ASSERT_TRUE(p::reg_set_value(*key, "", p::reg_sz("\"" + files::path_text(edge) + "\"")));
  const auto chosen = page_browser(fake_env({}));
  (void)p::reg_delete_value(*key, "");
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->app, edge);
}

}  // namespace
}  // namespace tw::settings
