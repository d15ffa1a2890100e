#include "engine/state/lifecycle.h"

#include <algorithm>
#include <utility>

#include "core/config/i18n/active.h"
#include "core/config/i18n/language.h"
#include "core/os/location/locations.h"
#include "core/gesture/scopes/triggers.h"
#include "engine/state/label.h"
#include "engine/stats/stats_thread.h"

namespace tw::engine {

namespace {

ConfigWatch watch_for(const std::optional<std::filesystem::path>& path) {
  if (!path) return {};
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(*path, ec);
  if (ec) return {ConfigWatch::State::kTimeNotRead, {}};
  return {ConfigWatch::State::kTimeKnown, time};
}

bool any_left_chord_binding(const config::Config& config) {
  return std::ranges::any_of(config.scopes, [](const config::Scope& scope) {
    return std::ranges::any_of(scope.bindings, [](const config::Binding& binding) {
      return !binding.disabled && is_left_chord_pattern(binding.pattern);
    });
  });
}

}  // namespace

std::optional<Engine> new_engine(config::Config config,
                                 std::optional<std::filesystem::path> config_path,
                                 std::unique_ptr<Host> host, Clock& clock,
                                 const location::EnvLookup& env) {
  std::unique_ptr<Overlay> overlay =
      host->create_overlay(config.settings.trail.color_normal, config.settings.trail.width);
  if (!overlay) return std::nullopt;

  Engine engine;
  engine.clock = &clock;
  engine.shape_samples = location::switch_on(env, kShapeSamplesSwitch);
  if (config_path) {
    engine.stats_sender =
        start_stats_thread(location::side_file_path(*config_path, kStatsFileName));
  }
  engine.config_watch = watch_for(config_path);
  engine.config_path = std::move(config_path);
  engine.points.reserve(kPointCapacity);
  engine.monitors = host->monitor_rects();
  if (engine.monitors.empty()) engine.monitors.push_back(overlay->bounds());
  engine.overlay = std::move(overlay);
  engine.host = std::move(host);
  apply_config(engine, std::move(config));
  return engine;
}

void apply_config(Engine& engine, config::Config config) {
  if (std::exchange(engine.panel, std::nullopt)) engine.host->hide_panel();

  const std::vector<std::string> languages = engine.host->ui_languages();
  const i18n::Language language = i18n::select_language(config.settings.language, languages);
  if (i18n::index_of(language) != i18n::active_language_index()) {
    i18n::set_active_language(language);
    engine.host->refresh_tray_icon();
  }

  engine.trigger_buttons = trigger_buttons(config);
  engine.uses_left_chords = any_left_chord_binding(config);
  if (!engine.uses_left_chords) engine.left_chord.reset();
  engine.trigger_edges = trigger_edges(config);
  engine.binding_scopes = map_binding_scopes(config);

  engine.quantizer.steps.clear();
  engine.quantizer.anchor = {};
  engine.quantizer.cell =
      static_cast<double>(std::max<std::uint32_t>(config.settings.min_stroke_px, 1));

  engine.overlay->set_trail_color(config.settings.trail.color_normal);
  engine.overlay->set_trail_width(config.settings.trail.width);
  engine.overlay->set_label_font_size(config.settings.label.font_size);

  engine.config = std::move(config);
}

void reset(Engine& engine) {
  engine.overlay->clear_trail();
  engine.overlay->hide_label();
  engine.capture.reset();
  engine.label_text.reset();
  engine.target.reset();
}

void cancel_capture(Engine& engine) {
  engine.capture.reset();
  engine.overlay->clear_trail();
  if (engine.label_text && engine.label_deadline) reshow_label(engine);
  engine.target.reset();
  engine.edge_latch = true;
  engine.edge_dwell.reset();
}

}  // namespace tw::engine
