#include "labs/win/overlay.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "labs/runtime/events.h"
#include "labs/runtime/flags.h"
#include "labs/runtime/placement.h"
#include "labs/win/drag.h"
#include "labs/win/key_translation.h"
#include "labs/win/monitors.h"
#include "labs/win/present.h"
#include "labs/win/window.h"
#include "platform/clock/desktop_clock.h"
#include "platform/input/input.h"
#include "platform/keyboard/layout.h"
#include "platform/message/message.h"
#include "platform/ui_settings/ui_settings.h"

namespace tw::labs::win {
namespace {

namespace p = platform;
using std::chrono::milliseconds;
using SteadyTime = Clock::SteadyTime;

constexpr auto kMonitorRefresh = std::chrono::seconds(1);

void drain_messages() {
  p::Message m;
  while (p::peek_message(m)) p::dispatch_message(m);
}

}  // namespace

struct OverlayLoop::Impl {
  Impl(LabsStart& start, LabsRuntime runtime)
      : start_(start), clock_(*start.clock), rt_(std::move(runtime)) {}

  std::optional<milliseconds> pass();

  LabsFlags& flags() { return labs_flags(); }
  bool stopping() { return flags().labs_stop_requested.load(); }
  bool engine_paused() {
    return start_.ops.focus.engine_paused && start_.ops.focus.engine_paused();
  }
  bool held_back() { return flags().labs_paused || engine_paused() || flags().session_inactive; }
  // The wait until `at`, in whole milliseconds, at least 1.
  milliseconds until(SteadyTime at) {
    const auto left = std::chrono::ceil<milliseconds>(at - clock_.steady_now());
    return std::max(left, milliseconds(1));
  }

  void open();
  void hide_all();
  void reset_overlays();
  bool may_present(const FocusDecision& decided);
  void present(const FocusDecision& decided, const MonitorChoice& chosen, ScreenPoint cursor);
  void refresh_monitors(SteadyTime now);
  void follow_keyboard_layout();
  bool needs_cursor() const;

  LabsStart& start_;
  Clock& clock_;
  LabsRuntime rt_;
  std::shared_ptr<WindowInbox> inbox_ = std::make_shared<WindowInbox>();
  std::unique_ptr<LabsWin> keys_;
  std::unique_ptr<LabsWin> pet_;
  FocusTracker focus_;
  PetDrag drag_;
  std::vector<LabsMonitor> monitors_;
  SteadyTime next_refresh_{};
  SteadyTime next_frame_{};
  SteadyTime retry_allowed_at_{};
  std::optional<p::KeyboardLayout> layout_;
  bool shown_last_ = false;
  std::uint64_t last_presented_ = 0;
};

void OverlayLoop::Impl::open() {
  const WindowServices services{.control_window = start_.ops.control_window, .inbox = inbox_};
  if (rt_.settings.pet.enabled)
    pet_ = create_labs_window(LabsWindowKind::kPet, services, start_.fonts);
  if (rt_.settings.keyviz.enabled) {
    keys_ = create_labs_window(LabsWindowKind::kKeys, services, start_.fonts);
  }
  focus_ = start_focus_tracker(start_.ops.focus, clock_);
  monitors_ = labs_monitor_list();
  next_refresh_ = next_frame_ = clock_.steady_now();
}

// Verdict hide, or paused: nothing shows and nothing is kept.
void OverlayLoop::Impl::hide_all() {
  if (keys_) hide_labs_window(*keys_);
  if (pet_) cancel_pet_drag(*pet_, drag_, *inbox_, rt_.settings.pet);
  reset(rt_);
  shown_last_ = false;
}

// After a bump or a failed check: the chips go, the pet stays where it is.
void OverlayLoop::Impl::reset_overlays() {
  const std::uint64_t state = flags().labs_state.load();
  if (keys_) hide_labs_window(*keys_);
  reset(rt_);
  if (!pet_) return;
  if (!held_back() && !flags().pet_hidden && !stopping() && pet_->rec.shown) {
    represent_pet(*pet_, rt_.pictures->has_scene() ? rt_.pictures->pet_frame() : nullptr, state);
  } else {
    hide_labs_window(*pet_);
  }
}

void OverlayLoop::Impl::refresh_monitors(SteadyTime now) {
  const bool changed = flags().displays_changed.exchange(false);
  if (now < next_refresh_ && !changed) return;
  monitors_ = labs_monitor_list();
  next_refresh_ = now + kMonitorRefresh;
  if (const auto animate = p::client_area_animation()) rt_.reduced_motion = !*animate;
}

void OverlayLoop::Impl::follow_keyboard_layout() {
  const p::KeyboardLayout layout = p::thread_keyboard_layout(focus_.thread);
  if (layout_ == layout) return;
  layout_ = layout;
  Legends legends = legends_for_layout(layout);
  if (legends != rt_.system_legends) set_system_legends(rt_, std::move(legends));
}

// The pointer counts only for a "follow" placement and a press or drag of
// the pet; reading it is among the dearest calls of a still pass.
bool OverlayLoop::Impl::needs_cursor() const {
  return rt_.settings.keyviz.position == "follow" || rt_.settings.pet.position == "follow" ||
         inbox_->press || drag_.saved_position;
}

bool OverlayLoop::Impl::may_present(const FocusDecision& decided) {
  const std::uint64_t now_state = flags().labs_state.load();
  if (now_state != decided.state) return false;
  if (decided.verdict == Verdict::kActive &&
      (state_phase(now_state) != LabsPhase::kActive || now_state != rt_.active_generation)) {
    return false;
  }
  return focus_unchanged(focus_) && !held_back();
}

void OverlayLoop::Impl::present(const FocusDecision& decided, const MonitorChoice& chosen,
                                ScreenPoint cursor) {
  zones::Rect pet_area = chosen.pet->work_area;
  const config::KeyvizSettings& keyviz = rt_.settings.keyviz;
  const config::PetSettings& pet = rt_.settings.pet;
  if (keys_) {
    if (!rt_.keys_frame) {
      hide_labs_window(*keys_);
    } else {
      const SceneFrame& frame = *rt_.keys_frame;
      const auto scale = static_cast<float>(chosen.keys->scale);
      const ScreenPoint at = place_labs_window(chosen.keys->work_area, {frame.width, frame.height},
                                               keyviz.position, {}, cursor, scale);
      present_frame(*keys_, frame, at, rt_.keys_dirty, decided.state);
      keys_->rec.scale = chosen.keys->scale;
      if (keyviz.position == pet.position && chosen.keys->name == chosen.pet->name) {
        pet_area = pet_area_beside_keys(pet_area, frame.height, pet.position);
      }
    }
  }
  const SceneFrame* frame = rt_.pictures->has_scene() ? rt_.pictures->pet_frame() : nullptr;
  if (pet_ && !flags().pet_hidden && frame != nullptr) {
    const auto scale = static_cast<float>(chosen.pet->scale);
    pet_->rec.scale = chosen.pet->scale;
    if (focus_.desktop_foreground && (decided.state != last_presented_ || !shown_last_)) {
      pet_->rec.reassert_topmost = true;
    }
    const ScreenPoint at = place_labs_window(pet_area, {frame->width, frame->height}, pet.position,
                                             {pet.offset.x, pet.offset.y}, cursor, scale);
    present_frame(*pet_, *frame, at, rt_.pet_dirty, decided.state);
  }
}

std::optional<milliseconds> OverlayLoop::Impl::pass() {
  if (start_.passes != nullptr) start_.passes->fetch_add(1);
  drain_messages();
  if (auto newest = start_.channel->take()) {
    (void)apply_settings(rt_, *newest);
    next_frame_ = clock_.steady_now();
  }
  poll_foreground(focus_);
  if (shown_last_ && state_phase(flags().labs_state.load()) != LabsPhase::kActive &&
      flags().labs_state.load() != last_presented_) {
    reset_overlays();
    shown_last_ = false;
  }
  LabsEventQueue* queue = made_labs_event_queue();
  const std::size_t pending = queue != nullptr ? queue->pending() : 0;
  const FocusDecision decided = focus_verdict(focus_, rt_.settings.excluded_apps, pending > 0);
  if (decided.verdict == Verdict::kHide || held_back()) {
    hide_all();
    return kLabsFrame;
  }
  SteadyTime now = clock_.steady_now();
  if (now < next_frame_ && shown_last_ && decided.state == last_presented_) {
    return until(next_frame_);
  }
  next_frame_ = now + kLabsFrame;
  refresh_monitors(now);
  follow_keyboard_layout();

  const p::PointI pointer = needs_cursor() ? p::cursor_pos() : p::PointI{};
  const ScreenPoint cursor{pointer.x, pointer.y};
  const MonitorChoice chosen =
      choose_monitors(monitors_, cursor, rt_.settings.pet.display, rt_.settings.keyviz.position);
  if (pet_) {
    if (flags().pet_hidden) {
      cancel_pet_drag(*pet_, drag_, *inbox_, rt_.settings.pet);
      rt_.moving = false;
    } else {
      rt_.moving = pet_interaction(*pet_, drag_, *inbox_, rt_.settings.pet, start_.config_path,
                                   *chosen.cursor, cursor, clock_);
    }
  }
  const auto keys_scale = static_cast<float>(chosen.keys->scale);
  const auto pet_scale = static_cast<float>(chosen.pet->scale);
  if (decided.verdict == Verdict::kActive) {
    process_events(rt_, labs_event_queue(), decided.state, keys_scale, pet_scale, pending);
  } else {
    idle_frame(rt_, labs_event_queue(), pet_scale, decided.verdict == Verdict::kSecure);
  }
  drain_messages();

  if (!may_present(decided)) {
    flags().bump_state();
    reset_overlays();
    shown_last_ = false;
    // Once at once per frame: a stream of focus events cannot spin.
    now = clock_.steady_now();
    if (now < retry_allowed_at_) return until(retry_allowed_at_);
    retry_allowed_at_ = now + kLabsFrame;
    return std::nullopt;
  }
  present(decided, chosen, cursor);
  shown_last_ = true;
  last_presented_ = decided.state;
  return kLabsFrame;
}

OverlayLoop::OverlayLoop(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OverlayLoop::~OverlayLoop() = default;

Result<std::unique_ptr<OverlayLoop>> OverlayLoop::open(LabsStart& start) {
  if (start.clock == nullptr) start.clock = &p::desktop_clock();
  auto pictures = start.ops.make_pictures ? start.ops.make_pictures()
                                          : fail(ErrorCode::kInternal, "no labs drawing");
  if (!pictures) return std::unexpected(std::move(pictures.error()));
  auto runtime = new_runtime(start.settings, *start.clock, std::move(*pictures));
  if (!runtime) return std::unexpected(std::move(runtime.error()));
  auto impl = std::make_unique<Impl>(start, std::move(*runtime));
  impl->open();
  return std::unique_ptr<OverlayLoop>(new OverlayLoop(std::move(impl)));
}

std::optional<milliseconds> OverlayLoop::pass() {
  return impl_->pass();
}

void labs_overlay_main(LabsStart start) {
  try {
    auto loop = OverlayLoop::open(start);
    if (!loop) log_line(logtext::labs::kLabsThreadEnded, loop.error().text());
    const auto stopping = [] { return labs_flags().labs_stop_requested.load(); };
    while (loop && !stopping()) {
      const std::optional<milliseconds> wait = (*loop)->pass();
      if (wait && !stopping()) (void)p::wait_message(static_cast<std::uint32_t>(wait->count()));
    }
  } catch (const std::exception& e) {
    log_line(logtext::labs::kLabsThreadEnded, e.what());
  } catch (...) {
    log_line(logtext::labs::kLabsThreadEnded, "unknown exception");
  }
  if (start.channel) start.channel->close();
}

}  // namespace tw::labs::win
