// A recording host for engine tests: each operation is logged with its
// arguments in the shared CallLog, answers come from the public fields
// (set them before the engine asks), and actions, replays and shape samples
// are kept as values. `create_overlay` makes FakeOverlays on the same log,
// or none while `overlay_fails` is set.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/host/host.h"
#include "engine/support/call_log.h"
#include "engine/support/fake_overlay.h"

namespace tw::engine::testing {

class FakeHost final : public Host {
 public:
  struct ActionRun {
    std::optional<config::Action> action;
    std::optional<TargetWindow> target;
    vars::Variables variables;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::optional<config::MouseButton> released_button;  // set by run_action_releasing_button
  };

  explicit FakeHost(std::shared_ptr<CallLog> log = std::make_shared<CallLog>())
      : log_(std::move(log)) {}

  // ---- Scripted answers ----
  std::vector<zones::Rect> monitors = {{0, 0, 1920, 1080}};
  std::optional<TargetWindow> window_under;
  bool own_or_shell = false;
  bool settings_window = false;
  std::map<std::uint64_t, std::string> titles;
  std::optional<TargetWindow> fullscreen;
  std::optional<TargetWindow> foreground;
  ScreenPoint anchor_offset{0, -40};  // hint_anchor gives the point moved by this
  MonitorArea monitor_area{{0, 0, 1920, 1040}, 1.0};
  bool overlay_fails = false;
  zones::Rect overlay_bounds{0, 0, 1920, 1080};
  std::optional<LocalDateTime> local = LocalDateTime{2025, 3, 7, 9, 5, 2};
  ScreenPoint cursor{100, 200};
  std::vector<std::uint16_t> modifiers;
  std::vector<std::uint16_t> released;
  std::vector<std::string> languages = {"en-US"};

  // ---- Recorded values ----
  std::vector<ActionRun> actions;
  std::optional<PanelModel> shown_panel;  // the last show_panel's
  std::vector<std::vector<std::int32_t>> shape_samples;
  int overlays_made = 0;

  CallLog& log() { return *log_; }
  const std::shared_ptr<CallLog>& shared_log() const { return log_; }

  std::vector<zones::Rect> monitor_rects() override {
    log_->add("monitor_rects()");
    return monitors;
  }
  std::optional<TargetWindow> window_at_point(std::int32_t x, std::int32_t y) override {
    log_->add(fmt::format("window_at_point({},{})", x, y));
    return window_under;
  }
  bool is_own_or_shell_window(const TargetWindow& target) override {
    log_->add(fmt::format("is_own_or_shell_window({})", target.window_class));
    return own_or_shell;
  }
  bool is_settings_window(const TargetWindow& target) override {
    log_->add(fmt::format("is_settings_window({})", target.window_class));
    return settings_window;
  }
  std::string window_title(std::uint64_t window) override {
    log_->add(fmt::format("window_title({})", window));
    auto it = titles.find(window);
    return it == titles.end() ? std::string() : it->second;
  }
  std::optional<TargetWindow> fullscreen_foreground_window() override {
    log_->add("fullscreen_foreground_window()");
    return fullscreen;
  }
  void replay_button(config::MouseButton button, ButtonReplay replay) override {
    log_->add(fmt::format("replay_button({},{})", std::to_underlying(button),
                          replay == ButtonReplay::kClick));
  }
  void run_action(const config::Action& action, const std::optional<TargetWindow>& target,
                  const vars::Variables& variables, std::int32_t x, std::int32_t y) override {
    log_->add(fmt::format("run_action({},{})", x, y));
    actions.push_back({action, target, variables, x, y, std::nullopt});
  }
  void run_action_releasing_button(const std::optional<config::Action>& action,
                                   const std::optional<TargetWindow>& target,
                                   const vars::Variables& variables, std::int32_t x, std::int32_t y,
                                   config::MouseButton button) override {
    log_->add(
        fmt::format("run_action_releasing_button({},{},{})", x, y, std::to_underlying(button)));
    actions.push_back({action, target, variables, x, y, button});
  }
  ScreenPoint hint_anchor(std::int32_t x, std::int32_t y) override {
    log_->add(fmt::format("hint_anchor({},{})", x, y));
    return {x + anchor_offset.x, y + anchor_offset.y};
  }
  MonitorArea monitor_at_point(std::int32_t x, std::int32_t y) override {
    log_->add(fmt::format("monitor_at_point({},{})", x, y));
    return monitor_area;
  }
  void show_panel(const PanelModel& model) override {
    log_->add("show_panel()");
    shown_panel = model;
  }
  void hide_panel() override { log_->add("hide_panel()"); }
  std::unique_ptr<Overlay> create_overlay(std::string_view trail_color,
                                          double trail_width) override {
    log_->add(fmt::format("create_overlay({},{})", trail_color, trail_width));
    if (overlay_fails) return nullptr;
    return std::make_unique<FakeOverlay>(log_, ++overlays_made, overlay_bounds);
  }
  void submit_shape_samples(std::vector<std::int32_t> samples) override {
    log_->add(fmt::format("submit_shape_samples({})", samples.size()));
    shape_samples.push_back(std::move(samples));
  }
  std::optional<LocalDateTime> local_time() override {
    log_->add("local_time()");
    return local;
  }
  std::optional<TargetWindow> foreground_window() override {
    log_->add("foreground_window()");
    return foreground;
  }
  ScreenPoint cursor_pos() override {
    log_->add("cursor_pos()");
    return cursor;
  }
  std::vector<std::uint16_t> pressed_modifiers() override {
    log_->add("pressed_modifiers()");
    return modifiers;
  }
  std::vector<std::uint16_t> release_modifiers() override {
    log_->add("release_modifiers()");
    return std::exchange(released, {});
  }
  std::vector<std::string> ui_languages() override {
    log_->add("ui_languages()");
    return languages;
  }
  void refresh_tray_icon() override { log_->add("refresh_tray_icon()"); }
  void trim_working_set() override { log_->add("trim_working_set()"); }
  void start_effect(std::uint8_t effect, std::int32_t x, std::int32_t y) override {
    log_->add(fmt::format("start_effect({},{},{})", effect, x, y));
  }

 private:
  std::shared_ptr<CallLog> log_;
};

}  // namespace tw::engine::testing
