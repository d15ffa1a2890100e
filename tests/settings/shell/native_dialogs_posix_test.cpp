/*
 * Exercises the runner that native_dialogs returns down both of its routes: a zenity script found
 * through PATH, and the simulated desktop's own dialog when PATH holds no zenity. Each test makes
 * a fake environment whose PATH is one fresh temporary directory, so the script's presence there
 * decides the route. A pick comes back as a path and a cancelled dialog as an empty optional.
 */
#include "settings/shell/native_dialogs.h"

#include <sys/stat.h>

#include <fstream>
#include <variant>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/fake_env.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

namespace fs = std::filesystem;
using tw::testing::fake_env;

TEST(NativeDialogs, AskZenityAndTakeItsAnswer) {
  const tw::testing::TempDir dir;
  // A zenity that answers with its arguments' count and the last one.
  const fs::path zenity = dir / "zenity";
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // runs. A folder request passes two arguments ending in --directory, which prints
  // "/picked/2--directory"; the expected path has no trace of echo's newline.
  std::ofstream(zenity) << "#!/bin/sh\nfor a; do last=\"$a\"; done\necho \"/picked/$#$last\"\n";
  ::chmod(zenity.c_str(), 0755);
  const DialogRunner run = native_dialogs(fake_env({{"PATH", dir.path().string()}}));
  EXPECT_EQ(run({.kind = DialogKind::kFolder}), fs::path("/picked/2--directory"));

  // Truncating rewrites the same file and keeps its mode, so no second chmod is needed.
  std::ofstream(zenity, std::ios::trunc) << "#!/bin/sh\nexit 1\n";
  EXPECT_EQ(run({.kind = DialogKind::kOpenFile}), std::nullopt);  // cancelled
}

TEST(NativeDialogs, AskTheSystemsDialogWithoutZenity) {
  const tw::testing::TempDir dir;
  platform::sim::Desktop desk;
  const DialogRunner run = native_dialogs(fake_env({{"PATH", dir.path().string()}}));
  desk.answer_file_dialog("/picked/导出.json");
  EXPECT_EQ(run({.kind = DialogKind::kSaveFile,
                 .title = "Export",
                 .filters = {{"JSON config", {"json"}}},
                 .file_name = "tracewhirl-config.json"}),
            fs::path(u8"/picked/导出.json"));
  // The one queued answer went to the save request, so this one finds none.
  EXPECT_EQ(run({.kind = DialogKind::kFolder, .title = "Where"}), std::nullopt);  // cancelled

  const auto asked = desk.logs().file_dialogs;
  // These assertions stop the test before an index out of range or a std::get on the wrong
  // alternative.
  ASSERT_EQ(asked.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<platform::FileDialogFields>(asked[0]));
  ASSERT_TRUE(std::holds_alternative<platform::FileDialogFields>(asked[1]));
  const auto& save = std::get<platform::FileDialogFields>(asked[0]);
  EXPECT_EQ(save.kind, platform::FileDialogKind::kSave);
  EXPECT_EQ(save.owner, platform::Window{});
  EXPECT_EQ(save.title, u"Export");
  // The bare extension "json" reaches the system dialog as the pattern "*.json".
  EXPECT_EQ(save.file_types, (decltype(save.file_types){{u"JSON config", u"*.json"}}));
  EXPECT_EQ(save.file_name, u"tracewhirl-config.json");
  EXPECT_EQ(std::get<platform::FileDialogFields>(asked[1]).kind, platform::FileDialogKind::kFolder);
}

}  // namespace
}  // namespace tw::settings
