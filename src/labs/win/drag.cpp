#include "labs/win/drag.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/base/numeric/nearest.h"
#include "core/config/store/store.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "labs/runtime/flags.h"
#include "platform/input/input.h"
#include "platform/window/window.h"

namespace tw::labs::win {
namespace {

namespace p = platform;

constexpr std::int64_t kMoveThreshold = 2;

std::int32_t offset_axis(float v) {
  return std::isnan(v) ? 0 : numeric::nearest_i32(v);
}

void restore(PetDrag& drag, config::PetSettings& settings) {
  if (!drag.saved_position) return;
  settings.position = std::move(*drag.saved_position);
  settings.display = std::move(drag.saved_display);
  settings.offset = drag.saved_offset;
  drag.saved_position.reset();
}

void save_place(const std::filesystem::path& path, const config::PetSettings& settings) {
  auto config = store::read_config(path);
  if (!config) {
    log_line(logtext::labs::kPetPositionNotSaved, config.error().text());
    return;
  }
  config::PetSettings& stored = config->settings.labs.pet;
  if (!stored.enabled) return;
  stored.position = settings.position;
  stored.display = settings.display;
  stored.offset = settings.offset;
  if (auto written = store::write_config(path, *config); !written) {
    log_line(logtext::labs::kPetPositionNotSaved, written.error().text());
  }
}

void set_interactive(LabsWin& pet, bool interactive) {
  if (pet.rec.interactive == interactive) return;
  pet.rec.interactive = interactive;
  const std::uint32_t style = p::window_ex_style(pet.hwnd).value_or(0);
  (void)p::set_window_ex_style(
      pet.hwnd, interactive ? style & ~p::kWsExTransparent : style | p::kWsExTransparent);
}

}  // namespace

config::ScreenOffset pet_offset(ScreenPoint cursor, const LabsMonitor& monitor, float grab_x,
                                float grab_y) {
  const auto scale = static_cast<float>(monitor.scale);
  const float x = static_cast<float>(std::int64_t{cursor.x} - monitor.work_area.x) / scale - grab_x;
  const float y = static_cast<float>(std::int64_t{cursor.y} - monitor.work_area.y) / scale - grab_y;
  return {offset_axis(x), offset_axis(y)};
}

bool pet_interaction(LabsWin& pet, PetDrag& drag, WindowInbox& inbox, config::PetSettings& settings,
                     const std::optional<std::filesystem::path>& config_path,
                     const LabsMonitor& cursor_monitor, ScreenPoint cursor, Clock& clock) {
  const Clock::SteadyTime now = clock.steady_now();
  if (const auto press = std::exchange(inbox.press, std::nullopt)) {
    const bool refused = drag.saved_position || (settings.click_through && !drag.move_until);
    if (!refused) {
      drag.saved_position = settings.position;
      drag.saved_display = settings.display;
      drag.saved_offset = settings.offset;
      drag.press = {static_cast<std::int32_t>(std::int64_t{pet.rec.x} + press->x),
                    static_cast<std::int32_t>(std::int64_t{pet.rec.y} + press->y)};
      const auto scale = static_cast<float>(pet.rec.scale);
      drag.grab_x = static_cast<float>(press->x) / scale;
      drag.grab_y = static_cast<float>(press->y) / scale;
      drag.moved = false;
    }
  }

  if (labs_flags().pet_move_requested.exchange(false)) drag.move_until = now + kPetMoveWindow;

  bool finished_move = false;
  // Escape ends only a drag or a move window: without one the key is not read.
  const bool engaged = drag.saved_position || drag.move_until;
  if (engaged && (p::key_down(vk::kEscape) || (drag.move_until && now >= *drag.move_until))) {
    drag.move_until.reset();
    restore(drag, settings);
  } else if (drag.saved_position) {
    if (std::llabs(std::int64_t{cursor.x} - drag.press.x) > kMoveThreshold ||
        std::llabs(std::int64_t{cursor.y} - drag.press.y) > kMoveThreshold) {
      drag.moved = true;
    }
    if (drag.moved) {
      settings.position = "custom";
      if (settings.display != cursor_monitor.name) settings.display = cursor_monitor.name;
      settings.offset = pet_offset(cursor, cursor_monitor, drag.grab_x, drag.grab_y);
    }
    if (p::key_down(vk::kLButton)) {
      drag.move_until = now + kPetMoveWindow;
    } else {
      drag.move_until.reset();
      drag.saved_position.reset();
      finished_move = drag.moved;
    }
  }

  if (finished_move && config_path) save_place(*config_path, settings);

  const bool active = drag.saved_position.has_value();
  set_interactive(pet, !settings.click_through || drag.move_until.has_value() || active);
  return active || drag.move_until.has_value();
}

void cancel_pet_drag(LabsWin& pet, PetDrag& drag, WindowInbox& inbox,
                     config::PetSettings& settings) {
  inbox.press.reset();
  drag.move_until.reset();
  restore(drag, settings);
  set_interactive(pet, false);
  hide_labs_window(pet);
}

}  // namespace tw::labs::win
