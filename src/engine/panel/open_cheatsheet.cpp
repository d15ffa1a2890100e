/*
 * Builds the gesture list for a target and hands it to the host. The active scopes of the target
 * supply the groups and, where possible, the title; no groups means a notice and no panel. The
 * panel opens at the cursor, while the gesture's own point, target and variables are stored with
 * it for the row chosen later.
 */
#include "engine/panel/open_cheatsheet.h"

#include <string>
#include <string_view>

#include "core/config/i18n/translate.h"
#include "core/gesture/scopes/active_scopes.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "engine/panel/cheatsheet_ops.h"

namespace tw::engine {

namespace {

std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

bool is_program(const std::optional<TargetWindow>& target) {
  return target && !target->desktop && target->program_path;
}

struct Title {
  std::string text;
  bool from_scope = false;
};

Title panel_title(const ActiveScopes& scopes, const std::optional<TargetWindow>& target) {
  // The title comes from the first scope if it is an app or special one with a name, then from the
  // program's file name, then from the preset's name.
  if (!scopes.empty() && (scopes.front()->kind == config::ScopeKind::kApp ||
                          scopes.front()->kind == config::ScopeKind::kSpecial)) {
    std::string name = cheatsheet::scope_display_name(*scopes.front());
    if (!name.empty()) return {std::move(name), true};
  }
  if (is_program(target)) {
    const std::string& path = *target->program_path;
    // Gives "edit.exe" for "C:\Tools\edit.exe". Without a separator find_last_of returns npos, and
    // adding 1 wraps to 0, so the whole path is kept.
    return {path.substr(path.find_last_of("\\/") + 1), false};
  }
  return {text_of("preset.action.tracewhirl.cheatsheet.name"), false};
}

// Groups of 3 and 5 entries give "[3, 5]", for the log.
std::string entry_counts(const std::vector<cheatsheet::CheatsheetGroup>& groups) {
  std::string out = "[";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(groups[i].entries.size());
  }
  return out + "]";
}

}  // namespace

void open_cheatsheet(Engine& engine, const std::optional<TargetWindow>& target,
                     const vars::Variables& variables, std::int32_t x, std::int32_t y) {
  const ActiveScopes scopes =
      active_scopes(engine.config, target && target->desktop,
                    target ? std::optional<std::string_view>(target->program_path) : std::nullopt);
  std::vector<cheatsheet::CheatsheetGroup> groups = cheatsheet::build_cheatsheet_groups(scopes);
  if (groups.empty()) {
    queue_notice(text_of("preset.cheatsheet.empty"), kCheatsheetEmptyNoticeMs);
    return;
  }
  Title title = panel_title(scopes, target);
  const ScreenPoint cursor = engine.host->cursor_pos();
  const MonitorArea area = engine.host->monitor_at_point(cursor.x, cursor.y);
  const cheatsheet::PanelMonitor monitor{area.work_area.x, area.work_area.y, area.work_area.width,
                                         area.work_area.height, static_cast<float>(area.scale)};
  // Counted now, because the groups are moved into the model below.
  const std::size_t group_count = groups.size();
  const std::string counts = entry_counts(groups);

  OpenPanel panel;
  panel.model =
      cheatsheet::new_panel(std::move(title.text), std::move(groups), cursor.x, cursor.y, monitor);
  panel.model.program_path = is_program(target) ? target->program_path : std::nullopt;
  panel.model.title_from_scope = title.from_scope;
  // The item under the cursor, if there is one, starts out selected without a pointer move.
  if (const auto item = cheatsheet::panel_hit(panel.model, cursor.x, cursor.y)) {
    panel.model.selection = item;
  }
  panel.ops = cheatsheet_panel_ops();
  panel.pointer_x = cursor.x;
  panel.pointer_y = cursor.y;
  panel.held_keys = engine.held_keys;
  panel.target = target;
  panel.variables = variables;
  panel.action_x = x;
  panel.action_y = y;

  log_line(logtext::win::kPanelShown, group_count, counts);
  // Stored before showing, so the host gets the model that lives in the engine; the local panel
  // has been moved from.
  engine.panel = std::move(panel);
  engine.host->show_panel(engine.panel->model);
}

}  // namespace tw::engine
