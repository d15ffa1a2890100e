/*
 * Fills a new map from the engine's target, host and overlay. Without a target the window entries
 * are absent, not empty, while the pointer entries are always set.
 */
#include "engine/vars/target_variables.h"
#include "core/gesture/scopes/exe_match.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace tw::engine {

namespace {

std::string decimal(std::int64_t value) {
  return fmt::format_int(value).str();
}

}  // namespace

vars::Variables build_target_variables(Engine& engine, std::int32_t x, std::int32_t y) {
  vars::Variables out;
  if (const std::optional<TargetWindow>& target = engine.target) {
    out["TW_PID"] = decimal(target->process_id);
    // TW_EXE and TW_APP_NAME appear together or not at all.
    if (target->program_path) {
      out["TW_EXE"] = *target->program_path;
      out["TW_APP_NAME"] = std::string(exe_file_name(*target->program_path));
    }
    out["TW_WID"] = fmt::format_int(target->window).str();
    out["TW_WIN_NAME"] = engine.host->window_title(target->window);
  }
  out["TW_MOUSE_X"] = decimal(x);
  out["TW_MOUSE_Y"] = decimal(y);
  const zones::Rect bounds = engine.overlay->bounds();
  // Widened before subtracting: height 1080 and y 300 give 780, and a far negative y cannot
  // overflow 32 bits.
  out["TW_MOUSE_Y_FLIP"] = decimal(std::int64_t{bounds.height} - y);
  out["TW_TARGET_MODE"] = "UnderCursor";
  return out;
}

}  // namespace tw::engine
