#include "core/shell/tray/menu.h"

#include <utility>

#include "core/config/i18n/translate.h"

namespace tw::tray {
namespace {

MenuRow item(MenuCommand command, std::string text, bool checked = false) {
  return MenuRow{command, std::move(text), checked};
}

MenuRow separator() {
  return MenuRow{};
}

}  // namespace

std::vector<MenuRow> build_menu(const MenuState& s) {
  using i18n::translate;
  std::vector<MenuRow> rows;
  if (s.update_version) {
    rows.push_back(
        item(MenuCommand::kAbout, translate("update.available", {{"version", *s.update_version}})));
    rows.push_back(separator());
  }
  rows.push_back(item(MenuCommand::kSettings, translate("tray.menu.settings")));
  if (s.labs_running) {
    rows.push_back(
        item(MenuCommand::kLabsPause, translate(s.labs_paused ? "labs.resume" : "labs.pause")));
  }
  if (s.pet_label) {
    rows.push_back(item(MenuCommand::kPetHide, *s.pet_label));
    if (!s.pet_hidden) rows.push_back(item(MenuCommand::kPetMove, translate("labs.move")));
  }
  if (s.floater_feature_on) {
    rows.push_back(item(MenuCommand::kFloater,
                        translate(s.floater_shown ? "labs.floater_hide" : "labs.floater_show")));
  }
  rows.push_back(item(MenuCommand::kTogglePause,
                      translate(s.paused ? "tray.menu.resume" : "tray.menu.pause")));
  rows.push_back(separator());
  rows.push_back(item(MenuCommand::kAutostart, translate("tray.menu.autostart"), s.autostart_on));
  rows.push_back(item(MenuCommand::kOpenFolder, translate("tray.menu.open_dir")));
  rows.push_back(separator());
  rows.push_back(item(MenuCommand::kRestart, translate("tray.menu.restart")));
  rows.push_back(item(MenuCommand::kQuit, translate("tray.menu.quit")));
  return rows;
}

}  // namespace tw::tray
