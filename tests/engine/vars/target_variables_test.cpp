/*
 * Checks which TW_ variables build_target_variables returns for an engine and a pointer position.
 * Each test builds an EngineRig, puts the target, a window title or the overlay bounds in place
 * directly, and compares the returned map. No input event is sent, so the result depends on that
 * prepared state and the two coordinates alone.
 */
#include "engine/vars/target_variables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/support/engine_rig.h"

namespace tw::engine {
namespace {

using ::testing::ElementsAre;
using testing::EngineRig;
using ::testing::Key;
using ::testing::Pair;

// With no target the program, process and window variables are left out rather than set to empty;
// ElementsAre fails on an additional key. A negative x is passed through with its sign.
TEST(TargetVariables, WithoutATargetOnlyThePointer) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  EXPECT_THAT(build_target_variables(*rig, -1280, 100),
              ElementsAre(Pair("TW_MOUSE_X", "-1280"), Pair("TW_MOUSE_Y", "100"),
                          Pair("TW_MOUSE_Y_FLIP", "980"), Pair("TW_TARGET_MODE", "UnderCursor")));
}

TEST(TargetVariables, DescribeTheTarget) {
  EngineRig rig;
  ASSERT_TRUE(rig.build());
  rig.host->titles[0x1F00A2] = "报告.docx - Word";
  // The window number finds the title in the fake host and is also written out in decimal:
  // 0x1F00A2 becomes 2031778.
  rig->target = TargetWindow{"OpusApp", "C:/Tools/run.exe", 0x1F00A2, 4242};
  const vars::Variables v = build_target_variables(*rig, 5, 6);
  EXPECT_THAT(v, ElementsAre(Pair("TW_APP_NAME", "run.exe"), Pair("TW_EXE", "C:/Tools/run.exe"),
                             Pair("TW_MOUSE_X", "5"), Pair("TW_MOUSE_Y", "6"),
                             Pair("TW_MOUSE_Y_FLIP", "1074"), Pair("TW_PID", "4242"),
                             Pair("TW_TARGET_MODE", "UnderCursor"), Pair("TW_WID", "2031778"),
                             Pair("TW_WIN_NAME", "报告.docx - Word")));
}

TEST(TargetVariables, ProgramNameAndMissingPath) {
  struct Case {
    std::optional<std::string> path;
    std::optional<std::string> app_name;
  };
  // The name is what follows the last separator of either kind, or the whole path when it has
  // none. Without a path, neither TW_EXE nor TW_APP_NAME exists.
  const Case cases[] = {
      {"C:\\Windows\\notepad.exe", "notepad.exe"},
      {"C:/Tools\\mixed/run.exe", "run.exe"},
      {"run.exe", "run.exe"},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.value_or("(none)"));
    EngineRig rig;
    ASSERT_TRUE(rig.build());
    rig->target = TargetWindow{"Progman", c.path, 1, 2, /*desktop=*/true};
    const vars::Variables v = build_target_variables(*rig, 0, 0);
    EXPECT_EQ(v.contains("TW_EXE"), c.path.has_value());
    if (c.app_name) {
      EXPECT_EQ(v.at("TW_APP_NAME"), *c.app_name);
    } else {
      EXPECT_FALSE(v.contains("TW_APP_NAME"));
    }
    EXPECT_THAT(v, ::testing::Contains(Key("TW_PID")));
    EXPECT_EQ(v.at("TW_WIN_NAME"), "");  // the host knows no title
  }
}

TEST(TargetVariables, FlipIgnoresTheOverlayOrigin) {
  EngineRig rig;
  ASSERT_TRUE(rig.build({}, std::nullopt, [](testing::FakeHost& h) {
    h.overlay_bounds = {0, -200, 1920, 1080};
  }));
  // The flip is the overlay height minus y: 1080 − 100 = 980, and below 1080 + 150 = 1230. Adding
  // the origin of −200 would give 780 and 1030.
  EXPECT_EQ(build_target_variables(*rig, 0, 100).at("TW_MOUSE_Y_FLIP"), "980");
  EXPECT_EQ(build_target_variables(*rig, 0, -150).at("TW_MOUSE_Y_FLIP"), "1230");
}

}  // namespace
}  // namespace tw::engine
