#include "core/action/vars/legacy_names.h"

#include <gtest/gtest.h>

namespace tw::vars {
namespace {

TEST(MigrateLegacyVariables, RewritesBothFormsToPercentReferences) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"{WG_TARGET_PID} %WG_MOUSE_Y%", "%TW_PID% %TW_MOUSE_Y%"},
      {"{WG_MOUSE_Y_FLIP}", "%TW_MOUSE_Y_FLIP%"},
      {"%WG_MOUSE_Y_FLIP%{WG_MOUSE_Y}", "%TW_MOUSE_Y_FLIP%%TW_MOUSE_Y%"},
      {"{WG_TARGET_PID}{WG_TARGET_EXE}{WG_TARGET_WID}{WG_MOUSE_X}{WG_MOUSE_Y_FLIP}{WG_MOUSE_Y}"
       "{WG_TARGET_APP_NAME}{WG_TARGET_WIN_NAME}{WG_TARGET_MODE}{WG_SELECTED_TEXT}"
       "{WG_CLIPBOARD_TEXT}",
       "%TW_PID%%TW_EXE%%TW_WID%%TW_MOUSE_X%%TW_MOUSE_Y_FLIP%%TW_MOUSE_Y%%TW_APP_NAME%"
       "%TW_WIN_NAME%%TW_TARGET_MODE%%TW_SELECTED_TEXT%%TW_CLIPBOARD_TEXT%"},
      // Only whole delimited names; other text, case and the new names stay.
      {"WG_TARGET_PID {WG_TARGET_PID %WG_TARGET_PID}",
       "WG_TARGET_PID {WG_TARGET_PID %WG_TARGET_PID}"},
      {"{wg_target_pid} %TW_PID% {WG_TARGET_PIDX}", "{wg_target_pid} %TW_PID% {WG_TARGET_PIDX}"},
      // Left-to-right, non-overlapping: the shared '%' serves the first match only.
      {"%WG_MOUSE_X%WG_MOUSE_X%", "%TW_MOUSE_X%WG_MOUSE_X%"},
      {"echo 中文 {WG_SELECTED_TEXT}", "echo 中文 %TW_SELECTED_TEXT%"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(migrate_legacy_variables(c.in), c.out);
  }
}

}  // namespace
}  // namespace tw::vars
