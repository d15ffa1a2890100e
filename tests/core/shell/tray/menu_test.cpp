#include "core/shell/tray/menu.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/config/i18n/translate.h"

namespace tw::tray {
namespace {

using C = MenuCommand;

// A row as the test reads it: command (0 for a separator), text, check mark.
struct Row {
  int command;
  std::string text;
  bool checked = false;
  friend bool operator==(const Row&, const Row&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.command << " \"" << r.text << "\"" << (r.checked ? " checked" : "");
  }
};

std::vector<Row> rows_of(const MenuState& s) {
  std::vector<Row> out;
  for (const MenuRow& r : build_menu(s)) {
    out.push_back({r.command ? static_cast<int>(*r.command) : 0, r.text, r.checked});
  }
  return out;
}

Row cmd(C c, std::string_view key, bool checked = false) {
  return {static_cast<int>(c), i18n::translate(key), checked};
}
const Row kSep{0, ""};

TEST(TrayMenu, PlainStateShowsTheFixedRows) {
  EXPECT_EQ(rows_of({}), (std::vector<Row>{
                             cmd(C::kSettings, "tray.menu.settings"),
                             cmd(C::kTogglePause, "tray.menu.pause"),
                             kSep,
                             cmd(C::kAutostart, "tray.menu.autostart"),
                             cmd(C::kOpenFolder, "tray.menu.open_dir"),
                             kSep,
                             cmd(C::kRestart, "tray.menu.restart"),
                             cmd(C::kQuit, "tray.menu.quit"),
                         }));
}

TEST(TrayMenu, EveryOptionalRowInItsPlace) {
  MenuState s;
  s.update_version = "2.1.0";
  s.labs_running = true;
  s.labs_paused = true;
  s.pet_label = "Hide the pet";
  s.floater_feature_on = true;
  s.floater_shown = true;
  s.paused = true;
  s.autostart_on = true;
  EXPECT_EQ(rows_of(s), (std::vector<Row>{
                            {static_cast<int>(C::kAbout),
                             i18n::translate("update.available", {{"version", "2.1.0"}})},
                            kSep,
                            cmd(C::kSettings, "tray.menu.settings"),
                            cmd(C::kLabsPause, "labs.resume"),
                            {static_cast<int>(C::kPetHide), "Hide the pet"},
                            cmd(C::kPetMove, "labs.move"),
                            cmd(C::kFloater, "labs.floater_hide"),
                            cmd(C::kTogglePause, "tray.menu.resume"),
                            kSep,
                            cmd(C::kAutostart, "tray.menu.autostart", true),
                            cmd(C::kOpenFolder, "tray.menu.open_dir"),
                            kSep,
                            cmd(C::kRestart, "tray.menu.restart"),
                            cmd(C::kQuit, "tray.menu.quit"),
                        }));
}

TEST(TrayMenu, SwitchedTextsAndAHiddenPetHasNoMoveRow) {
  MenuState s;
  s.labs_running = true;
  s.pet_label = "Show the pet";
  s.pet_hidden = true;
  s.floater_feature_on = true;
  const std::vector<Row> rows = rows_of(s);
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[1], cmd(C::kLabsPause, "labs.pause"));
  EXPECT_EQ(rows[2], (Row{static_cast<int>(C::kPetHide), "Show the pet"}));
  EXPECT_EQ(rows[3], cmd(C::kFloater, "labs.floater_show"));
  EXPECT_EQ(rows[4], cmd(C::kTogglePause, "tray.menu.pause"));
}

// A row whose key has no text shows the key itself; neither Chinese, the
// fallback, nor English may leave one.
TEST(TrayMenu, NoRowShowsABareKeyInChineseOrEnglish) {
  MenuState s;
  s.update_version = "2.1.0";
  s.labs_running = true;
  s.floater_feature_on = true;
  s.pet_label = "pet";
  const auto bare_key = [](std::string_view t) {
    return t.find('.') != std::string_view::npos && !t.starts_with('.') && !t.ends_with('.') &&
           std::ranges::all_of(t, [](char c) {
             return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
           });
  };
  const std::uint8_t saved = i18n::active_language_index();
  for (i18n::Language lang : {i18n::Language::kZhCn, i18n::Language::kEnUs}) {
    i18n::set_active_language(lang);
    for (bool flipped : {false, true}) {
      s.paused = s.labs_paused = s.floater_shown = flipped;
      for (const MenuRow& r : build_menu(s)) {
        EXPECT_FALSE(bare_key(r.text)) << r.text;
      }
    }
  }
  i18n::set_active_language_index(saved);
}

}  // namespace
}  // namespace tw::tray
