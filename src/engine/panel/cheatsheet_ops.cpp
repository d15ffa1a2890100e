/*
 * Adapts the gesture list's free functions to the PanelOps interface. The model comes in with each
 * call, so the object itself holds nothing. Choosing a row leads through activate_row to
 * activate_panel_row, which offers the action to the built-in handler and passes on to the host
 * what that leaves.
 */
#include "engine/panel/cheatsheet_ops.h"

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "engine/builtin/builtin_seam.h"
#include "engine/state/engine.h"

namespace tw::engine {

namespace {

class CheatsheetOps final : public PanelOps {
 public:
  bool contains(const PanelModel& model, std::int32_t x, std::int32_t y) override {
    return cheatsheet::panel_contains(model, x, y);
  }
  std::optional<PanelItem> hit(const PanelModel& model, std::int32_t x, std::int32_t y) override {
    return cheatsheet::panel_hit(model, x, y);
  }
  bool hover(PanelModel& model, std::int32_t x, std::int32_t y) override {
    return cheatsheet::panel_hover(model, x, y);
  }
  bool scroll(PanelModel& model, std::int32_t delta) override {
    return cheatsheet::panel_scroll(model, delta);
  }
  void move_selection(PanelModel& model, std::int32_t delta) override {
    cheatsheet::panel_move_selection(model, delta);
  }
  void backspace(PanelModel& model) override { cheatsheet::panel_backspace(model); }
  void type_char(PanelModel& model, char c) override {
    // Where plain char is signed, the cast keeps high bytes positive: 0xE9 arrives as 233, not as
    // -23.
    cheatsheet::panel_type_char(model, static_cast<unsigned char>(c));
  }
  bool clear_query(PanelModel& model) override { return cheatsheet::panel_clear_query(model); }
  void click_item(PanelModel& model, PanelItem item) override {
    cheatsheet::panel_click_item(model, item);
  }
  std::optional<PanelItem> selection(const PanelModel& model) override { return model.selection; }
  void activate_row(Engine& engine, OpenPanel& panel, std::uint64_t row) override {
    activate_panel_row(engine, panel, row);
  }
};

}  // namespace

void activate_panel_row(Engine& engine, OpenPanel& panel, std::uint64_t row) {
  const cheatsheet::CheatsheetEntry* entry = cheatsheet::panel_entry(panel.model, row);
  // A row number without an entry runs nothing and leaves the panel's model and held keys as they
  // were.
  if (entry == nullptr) return;
  log_line(logtext::win::kPanelChosen, cheatsheet::entry_display_name(*entry));
  // An empty result means the built-in handler dealt with the whole action, and the host has
  // nothing to run.
  std::optional<config::Action> left = handle_builtin_action(
      engine, entry->action, panel.target, panel.variables, panel.action_x, panel.action_y);
  if (left) {
    engine.host->run_action(*left, panel.target, panel.variables, panel.action_x, panel.action_y);
  }
  // Cleared last, because the entry was looked up in this model and its action is read above.
  panel.model = {};
  panel.held_keys.clear();
}

std::shared_ptr<PanelOps> cheatsheet_panel_ops() {
  return std::make_shared<CheatsheetOps>();
}

}  // namespace tw::engine
