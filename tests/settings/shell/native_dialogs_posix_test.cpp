#include "settings/shell/native_dialogs.h"

#include <sys/stat.h>

#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_env.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using tw::testing::fake_env;

TEST(NativeDialogs, AskZenityAndTakeItsAnswer) {
  const tw::testing::TempDir dir;
  // A zenity that answers with its arguments' count and the last one.
  const fs::path zenity = dir / "zenity";
  std::ofstream(zenity) << "#!/bin/sh\nfor a; do last=\"$a\"; done\necho \"/picked/$#$last\"\n";
  ::chmod(zenity.c_str(), 0755);
  const DialogRunner run = native_dialogs(fake_env({{"PATH", dir.path().string()}}));
  EXPECT_EQ(run({.kind = DialogKind::kFolder}), fs::path("/picked/2--directory"));

  std::ofstream(zenity, std::ios::trunc) << "#!/bin/sh\nexit 1\n";
  EXPECT_EQ(run({.kind = DialogKind::kOpenFile}), std::nullopt);  // cancelled
}

TEST(NativeDialogs, CancelWithALogLineWithoutZenity) {
  const tw::testing::TempDir dir;
  const DialogRunner run = native_dialogs(fake_env({{"PATH", dir.path().string()}}));
  tw::testing::LogCapture log;
  EXPECT_EQ(run({.kind = DialogKind::kSaveFile, .title = "Export"}), std::nullopt);
  EXPECT_THAT(log.take(), HasSubstr("no dialog program (zenity) is installed; \"Export\""));
}

}  // namespace
}  // namespace tw::settings
